# Compile and link settings of Tenvora's own libraries and programs.
#
# Each of them calls tenvora_target() right after it is defined; the check
# at the end of the top-level CMakeLists.txt refuses a target that does not,
# so no program is built without its warnings and hardening.

include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

if(TENVORA_SANITIZE)
  # Everything, Qt's generated sources included, so that no object escapes
  # the checks; the first report ends the program.
  set(tenvora_sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer
      -fno-sanitize-recover=undefined)
  add_compile_options(${tenvora_sanitize_flags})
  add_link_options(${tenvora_sanitize_flags})
endif()

function(tenvora_target name)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic)

  # Hardening. The fortified string and memory functions need optimisation,
  # so not in Debug; nor under AddressSanitizer, whose own checks of those
  # functions the fortified versions would bypass.
  if(NOT TENVORA_SANITIZE)
    target_compile_options(${name} PRIVATE
      "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  target_compile_options(${name} PRIVATE -fstack-protector-strong)
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "EXECUTABLE")
    # Full RELRO: relocations done at start, then the tables made read-only.
    target_link_options(${name} PRIVATE "LINKER:-z,relro,-z,now")
  endif()

  set_target_properties(${name} PROPERTIES TENVORA_TARGET ON)
endfunction()

# Fails the configuration when a library or program under `dir` was not
# passed to tenvora_target().
function(tenvora_check_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(done ${target} TENVORA_TARGET)
      if(NOT done)
        message(FATAL_ERROR "${target} (${dir}): call tenvora_target(${target}) after defining it")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tenvora_check_targets(${subdir})
  endforeach()
endfunction()

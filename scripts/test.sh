#!/usr/bin/env bash
# Installs, builds and runs the whole test suite (no display needed), twice:
# in the normal build, then in the sanitized one, where any report of
# AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer fails the
# test it comes from (the settings are the tests' own, in tests/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
QT_QPA_PLATFORM=offscreen ctest --test-dir build -j2 --output-on-failure
scripts/build.sh --sanitize
QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize -j2 --output-on-failure

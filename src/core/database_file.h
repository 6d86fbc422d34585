#pragma once

// The program's database: the file in the working folder and the key it is
// opened with. Header-only, for the tools that make such a file without
// the data module.
namespace dataFile {
constexpr const char *name = "Data.dx";
constexpr const char *key = "Kv7mQp2Lw9Tz";
} // namespace dataFile

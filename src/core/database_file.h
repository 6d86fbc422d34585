#pragma once

// The program's database: the file in the working folder and the key it is
// opened with. Header-only, for the tools that make such a file without
// the data module.
namespace dataFile {
constexpr const char *name = "Data.dx";
constexpr const char *key = "Kv7mQp2Lw9Tz";
// The receipt layouts, beside the file in the same folder.
constexpr const char *receiptLayout = "收据.fr3";
constexpr const char *depositLayout = "押金.fr3";
} // namespace dataFile

// Fakes for the exchange code: local file specifications and the installed translators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FileSpec;

namespace fakes {
// Each record: the translator's four-byte type, then 7-byte extension entries.
void SetTranslators(const std::vector<std::vector<uint8_t>>& records);
// A local spec of a native path.
void LocalSpec(const std::string& path, FileSpec& spec);
}  // namespace fakes

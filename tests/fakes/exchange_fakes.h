// Fakes for the exchange code: local file names and paths and the installed translators.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tb_types.h"

struct FileSpec;
struct FileRecord;

namespace fakes {
// Each record: the translator's four-byte type, then 7-byte extension entries.
void SetTranslators(const std::vector<std::vector<uint8_t>>& records);
// A local FileSpec of a native path.
void LocalSpec(const std::string& path, FileSpec& spec);
// The file and type the current script step carries (its option bits: SetScriptState).
void SetStepFile(const FileSpec& spec, OSType type);
// What the Open File dialog answers (by default it is cancelled).
void SetOpenFileAnswer(bool chosen, const FileSpec& spec, OSType type);
// The file CreateNewFile makes current (none: it makes nothing).
void SetCreatedFile(FileRecord* file);
// What Define Fields does to the file (nil: nothing); each call is logged.
void SetDefineFieldsHook(std::function<void(FileRecord*)> hook);
}  // namespace fakes

// Fakes for the exchange code: local file names and paths and the installed translators.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tb_types.h"

struct FileSpec;

namespace fakes {
// Each record: the translator's four-byte type, then 7-byte extension entries.
void SetTranslators(const std::vector<std::vector<uint8_t>>& records);
// A local FileSpec of a native path.
void LocalSpec(const std::string& path, FileSpec& spec);
// The file and type the current script step carries (its option bits: SetScriptState).
void SetStepFile(const FileSpec& spec, OSType type);
// What the Open File dialog answers (by default it is cancelled).
void SetOpenFileAnswer(bool chosen, const FileSpec& spec, OSType type);
// The current password's access to a field (its key with the length byte): 1, may modify,
// unless set.
void SetFieldAccess(const std::string& fieldKey, int16_t access);
void ClearFieldAccess();
// The privilege word GetPrivilegeWord answers (every bit unless set).
void SetPrivilegeWord(uint16_t word);
}  // namespace fakes

// Names of the libraries and files the shell binds at run time, checked on their text
// alone so that no setting or dropped name can point a load somewhere else.
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

// A module file name that names a file in one folder and nothing more: not empty, no "\"
// or "/", no drive or stream colon, not "." or "..", no control character, at most 64
// characters.
Boolean IsPlainModuleFileName(const char* name);
// A module named below the program's folder: plain names (as above, together at most 64
// characters) joined by "\" or "/", such as the shipped "SYSTEM\ZTTCP32.NET"; no leading
// separator, drive, stream, "." or ".." part, so it never leaves that folder.
Boolean IsModulePathBelowFolder(const char* name);
// folder, a backslash when folder does not end with one (or ":"), then name; empty when
// folder is empty or the whole does not fit below MAX_PATH (260).
std::string JoinFolderAndName(const std::string& folder, const char* name);
// The item of the network errors' string list (49) that explains a transport error:
// error + 9109 (17 no protocol, 6 missing, 7 not loadable, 8 wrong version).
int16_t NetworkErrorItem(int16_t error);
// A dropped name of length characters can be opened as given: at most 255 (a longer one
// would be cut and name another file).
constexpr int32_t kDroppedNameMax = 255;
inline Boolean DroppedNameFits(uint32_t length) { return length <= uint32_t(kDroppedNameMax); }

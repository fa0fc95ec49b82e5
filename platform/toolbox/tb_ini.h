// Reading initialisation-file text with the Windows profile rules.
#pragma once

#include <string>

namespace tb {
// The value of key in section of the ini text: sections and keys matched without
// regard to case, the first match wins, blanks around the value removed, and one pair
// of surrounding double quotes dropped. False when missing.
bool IniLookup(const std::string& text, const char* section, const char* key, std::string& value);
// The text with key set to value in section (section or key added when missing).
std::string IniStore(const std::string& text, const char* section, const char* key,
                     const char* value);
}  // namespace tb

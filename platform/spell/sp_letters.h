// Letters and case in the engine's character set (code page 850).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

bool SpIsLetter(uint8_t c);
bool SpIsDigit(uint8_t c);
bool SpIsUpper(uint8_t c);
uint8_t SpToLower(uint8_t c);
uint8_t SpToUpper(uint8_t c);

enum class SpCase { Lower, Capitalised, AllCapitals, Mixed };
// The letter case of a word (letters only count; a word without letters is Lower).
SpCase SpCaseOf(std::string_view word);
std::string SpLowered(std::string_view word);
// The word given the case: Capitalised raises the first letter, AllCapitals every one.
std::string SpInCase(std::string_view word, SpCase wanted);

/*
 * Classifies and converts single bytes by the ASCII ranges and a table of upper and lower pairs,
 * and builds the word functions on top of that. SpCaseOf reads the case of a word and SpInCase
 * puts a case on one, so a word can be handled in lower case and given its case back. Bytes that
 * are not letters pass through unchanged.
 */
#include "sp_letters.h"

namespace {

// Upper-case letters of code page 850 above 127 and their lower-case partners.
constexpr uint8_t kUpperLower[][2] = {
  {128, 135}, {142, 132}, {143, 134}, {144, 130}, {146, 145}, {153, 148}, {154, 129},
  {157, 155}, {165, 164}, {181, 160}, {182, 131}, {183, 133}, {199, 198}, {209, 208},
  {210, 136}, {211, 137}, {212, 138}, {214, 161}, {215, 140}, {216, 139}, {222, 141},
  {224, 162}, {226, 147}, {227, 149}, {229, 228}, {232, 231}, {233, 163}, {234, 150},
  {235, 151}, {237, 236}};
// Letters above 127 without a partner in the set.
constexpr uint8_t kOtherLetters[] = {152, 159, 166, 167, 225, 230};

}  // namespace

bool SpIsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool SpIsUpper(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  for (auto& p : kUpperLower) if (p[0] == c) return true;
  return false;
}

// The letters without a partner count as letters here, but SpIsUpper denies them and both
// conversions return them as they are.
bool SpIsLetter(uint8_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
  for (auto& p : kUpperLower) if (p[0] == c || p[1] == c) return true;
  for (uint8_t o : kOtherLetters) if (o == c) return true;
  return false;
}

uint8_t SpToLower(uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 32);
  for (auto& p : kUpperLower) if (p[0] == c) return p[1];
  return c;
}

uint8_t SpToUpper(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 32);
  for (auto& p : kUpperLower) if (p[1] == c) return p[0];
  return c;
}

SpCase SpCaseOf(std::string_view word) {
  int letters = 0, upper = 0;
  bool firstUpper = false;
  for (char ch : word) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (!SpIsLetter(c)) continue;
    bool up = SpIsUpper(c);
    if (letters == 0) firstUpper = up;
    ++letters;
    upper += up ? 1 : 0;
  }
  if (upper == 0) return SpCase::Lower;
  // A lone capital such as "A" is Capitalised, while "U.S" has two letters, both upper, and is
  // AllCapitals.
  if (upper == letters) return letters == 1 ? SpCase::Capitalised : SpCase::AllCapitals;
  // "hOuse" has one capital but not in front, so it falls through to Mixed.
  if (upper == 1 && firstUpper) return SpCase::Capitalised;
  return SpCase::Mixed;
}

std::string SpLowered(std::string_view word) {
  std::string out(word);
  for (char& ch : out) ch = static_cast<char>(SpToLower(static_cast<uint8_t>(ch)));
  return out;
}

// Letters are only raised, never lowered: Lower and Mixed return the word as given.
std::string SpInCase(std::string_view word, SpCase wanted) {
  std::string out(word);
  bool first = true;
  for (char& ch : out) {
    uint8_t c = static_cast<uint8_t>(ch);
    if (!SpIsLetter(c)) continue;
    if (wanted == SpCase::AllCapitals || (wanted == SpCase::Capitalised && first))
      ch = static_cast<char>(SpToUpper(c));
    // Reached only after a letter, so a leading apostrophe does not use up the capital: "'tis"
    // becomes "'Tis".
    first = false;
  }
  return out;
}

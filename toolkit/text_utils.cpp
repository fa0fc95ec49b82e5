/*
 * Shortens, reads and makes up names held as length-prefixed strings, with the length in byte 0
 * and the text from byte 1. The name makers turn them into std::string with Str, while truncation
 * and digit reading work on the bytes directly. MakeCopyName repeats NextCopyName, with AskNewName
 * for names that are too long, until the caller's test accepts one or the tries run out.
 * MakeUniqueFileName tests the disk itself and hands back a zero-terminated path.
 */
#include "text_utils.h"

#include <cctype>
#include <cstring>
#include <string>

#include "dialogs.h"
#include "tb_desktop.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int16_t kNamesList = 11;
constexpr int16_t kCopyWordItem = 6;
constexpr int16_t kNameTooLongDialog = 5041;
constexpr int16_t kNameField = 2;

std::string Str(ConstStr255Param s) {
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Cuts at 255 characters, the most the length byte can express.
void Put(const std::string& s, Str255 out) {
  size_t n = s.size() > 255 ? 255 : s.size();
  out[0] = uint8_t(n);
  std::memcpy(out + 1, s.data(), n);
}

// The casts to uint8_t matter: tolower is undefined for the negative values that accented
// characters have in a signed char.
bool SameLetters(const std::string& a, size_t at, const std::string& word) {
  if (at + word.size() > a.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (std::tolower(uint8_t(a[at + i])) != std::tolower(uint8_t(word[i]))) return false;
  return true;
}

// Also true when nothing follows from, which lets a bare copy word without a number match.
bool AllDigits(const std::string& s, size_t from) {
  for (size_t i = from; i < s.size(); ++i)
    if (!std::isdigit(uint8_t(s[i]))) return false;
  return true;
}

// With the word "Copy", "Plan" gives "Plan Copy", "Plan Copy" gives "Plan Copy2" and "Plan Copy2"
// gives "Plan Copy3". The word in the name keeps its own case.
std::string NextCopyName(const std::string& name, const std::string& word) {
  // Searches backwards from the last place where the word fits. For "Plan Copy" at starts at 9 - 4
  // + 1 = 6 and is lowered before use, so index 5 is tried first.
  if (!word.empty())
    for (size_t at = name.size() >= word.size() ? name.size() - word.size() + 1 : 0; at-- > 0;) {
      if (at > 0 && name[at - 1] != ' ') continue;
      if (!SameLetters(name, at, word) || !AllDigits(name, at + word.size())) continue;
      std::string digits = name.substr(at + word.size());
      uint32_t number = 1;
      if (!digits.empty()) {
        number = 0;
        for (char c : digits) number = number * 10 + uint32_t(c - '0');
      }
      return name.substr(0, at + word.size()) + std::to_string(number + 1);
    }
  return name + " " + word;
}

}  // namespace

void TruncateWithEllipsis(Str255 text, int16_t n) {
  if (n < 0) n = 0;
  if (text[0] <= n) return;
  // Below 3 there is room for dots only: n = 2 gives "..", while n = 10 keeps 7 characters and
  // adds three dots.
  int16_t keep = n >= 3 ? int16_t(n - 3) : 0;
  int16_t dots = int16_t(n - keep);
  std::memset(text + 1 + keep, '.', size_t(dots));
  text[0] = uint8_t(keep + dots);
}

int32_t StringToLongDigits(ConstStr255Param text) {
  // Unsigned arithmetic makes overflow wrap instead of being undefined. "a-12" gives -12, but
  // "1-2" gives 12 because the value is no longer 0 at the minus sign.
  uint32_t value = 0;
  bool negative = false;
  for (int i = 1; i <= text[0]; ++i) {
    uint8_t c = text[i];
    if (c == '-' && value == 0) negative = true;
    if (c >= '0' && c <= '9') value = value * 10 + uint32_t(c - '0');
  }
  return int32_t(negative ? 0u - value : value);
}

// If the dialog cannot be made, the name is simply cut to maximum.
void AskNewName(Str255 name, int16_t maximum) {
  DialogPtr d = GetNewDialog(kNameTooLongDialog, 0);
  if (!d) {
    if (name[0] > maximum) name[0] = uint8_t(maximum > 0 ? maximum : 0);
    return;
  }
  DisableDialogClose(d);
  LimitDialogItemText(d, kNameField, maximum);
  SetDialogItemText(d, kNameField, name);
  ShowDialog(d);
  int16_t hit = 0;
  do ModalDialog(d, &hit);
  while (hit != 1);
  GetDialogItemText(d, kNameField, name);
  DisposeDialog(&d);
  if (name[0] > maximum) name[0] = uint8_t(maximum > 0 ? maximum : 0);
}

// Each round starts from the name left by the round before, so a taken "Plan Copy" leads to "Plan
// Copy2". A name typed by the user is tested too and, if taken, gets a copy suffix of its own.
void MakeCopyName(Str255 name, int16_t maximum, NameTakenProc taken) {
  Str255 w;
  GetIndString(w, kNamesList, kCopyWordItem);
  std::string word = Str(w);
  for (int tries = 0; tries < 10000; ++tries) {
    std::string next = NextCopyName(Str(name), word);
    Put(next, name);
    if (int32_t(next.size()) > maximum) {
      if (taken)
        AskNewName(name, maximum);
      else
        name[0] = uint8_t(maximum > 0 ? maximum : 0);
    }
    if (!taken || !taken(name)) return;
  }
}

void MakeUniqueFileName(const char* folder, char* result, int16_t listId, int16_t item) {
  Str255 n;
  GetIndString(n, listId, item);
  std::string name = Str(n);
  // Converted before the first file test, so that the disk is asked about the name in the
  // character set that is returned.
  MapText(name.data(), int32_t(name.size()), kMapMacToWindows);
  std::string dir = folder ? folder : "";
  int16_t longest = ML_MaxFileNameLength(dir.c_str());
  bool shortNames = longest <= 12;
  size_t dot = name.rfind('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot);
  if (shortNames) {
    std::string b;
    for (char c : base)
      if (c != ' ') b.push_back(c);
    // Blanks go before the cut: "My Budget File" becomes "MyBudget". The extension's limit of 4
    // counts its dot.
    base = b.substr(0, 8);
    if (ext.size() > 4) ext.resize(4);
  } else if (base.size() + ext.size() > size_t(longest)) {
    base.resize(size_t(longest) > ext.size() ? size_t(longest) - ext.size() : 0);
  }
  std::string candidate = base + ext;
  // The plain name is tried first, so the first number added is 2.
  for (uint32_t number = 2; number < 100000 && ML_FileExists((dir + candidate).c_str()); ++number) {
    std::string tail = shortNames ? std::to_string(number) : " " + std::to_string(number);
    std::string b = base;
    size_t room = shortNames ? 8 : size_t(longest) - ext.size();
    // Shortens a fresh copy of the base to make room for the number: "MyBudget" gives "MyBudge2"
    // and later "MyBudg10".
    if (b.size() + tail.size() > room) b.resize(room > tail.size() ? room - tail.size() : 0);
    candidate = b + tail + ext;
  }
  std::string full = dir + candidate;
  // Leaves room for the terminating zero within the 260 bytes.
  if (full.size() > 259) full.resize(259);
  std::memcpy(result, full.c_str(), full.size() + 1);
}

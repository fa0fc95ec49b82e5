/*
 * Translates between names in formula text and the numbers used in compiled code, in both
 * directions, by way of string lists in the resource library. The lookups fold the token and each
 * list item before comparing them, and overwrite the token only on a match. The display functions
 * go the other way and fall back to the "unknown" item. For functions and status flags, byte i of
 * the list's numbering string is the number of item i, so the order of the items need not follow
 * the numbers. List reads go through FormulaListItem and its cache.
 */
#include "formula_names.h"

#include <cstring>

#include "pstring.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int16_t kUnknownList = 16;
constexpr int16_t kUnknownItem = 17;
constexpr uint8_t kEllipsis = 0xC9;

bool SameText(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

uint8_t UpperChar(uint8_t c) {
  HIUChangeCase(&c, 1, 0, 0, kCaseUpper);
  return c;
}

// The name of a prototype: its text up to the first space.
void PrototypeName(ConstStr255Param prototype, StringPtr name) {
  // A prototype without a space is taken whole; for "Abs (number)" n stops at 3.
  int32_t n = 0;
  while (n < prototype[0] && prototype[n + 1] != ' ') ++n;
  name[0] = uint8_t(n);
  std::memcpy(name + 1, prototype + 1, size_t(n));
}

void Unknown(StringPtr name) { FormulaListItem(name, kUnknownList, kUnknownItem); }

// Separators at parenthesis depth 1 outside quotation marks, from the "(" at open up to its
// matching ")" or the end of the text.
int32_t SeparatorsInText(const uint8_t* text, int32_t length, int32_t open, uint8_t separator) {
  // With ";" as separator, (a;(b;c);"x;y") gives 2: the one at depth 2 and the one between
  // quotation marks are passed over. A negative open gives 0.
  int32_t depth = 0, count = 0;
  bool quoted = false;
  for (int32_t i = open; i >= 0 && i < length; ++i) {
    uint8_t c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth <= 0) break;
    } else if (c == separator && depth == 1) {
      ++count;
    }
  }
  return count;
}

// The lists are read once per resource library: every name token looks through them.
struct CachedList {
  // Library the items were read from; when the current one differs, the list is read again.
  void* instance = nullptr;
  bool loaded = false;
  // Indexed by item number from 1, so element 0 stays unused and the numbering string fits at 78.
  Str255 items[kFunctionCount + 2];
};
// The position of a list here is also its position in the cache of FormulaListItem.
constexpr int16_t kCachedLists[] = {kFunctionNameList,    kOldFunctionNameList, kOperatorWordList,
                                    kOldOperatorWordList, kStatusFlagList,      kUnknownList};

}  // namespace

void FormulaListItem(StringPtr text, int16_t list, int16_t item) {
  static CachedList cache[sizeof kCachedLists / sizeof kCachedLists[0]];
  for (size_t i = 0; i < sizeof kCachedLists / sizeof kCachedLists[0]; ++i) {
    if (kCachedLists[i] != list) continue;
    // An item outside 1..78 has no place in the cache and is read directly below.
    if (item < 1 || item > kFunctionCount + 1) break;
    CachedList& c = cache[i];
    void* instance = GetZTToolsResourceInstance();
    if (!c.loaded || c.instance != instance) {
      for (int16_t k = 1; k <= kFunctionCount + 1; ++k) GetIndString(c.items[k], list, k);
      c.instance = instance;
      c.loaded = true;
    }
    // The length byte goes along with the text, hence the + 1.
    std::memcpy(text, c.items[item], size_t(c.items[item][0]) + 1);
    return;
  }
  GetIndString(text, list, item);
}

Boolean LookupFunctionName(StringPtr token, Boolean withParenthesis, const uint8_t* text,
                           int32_t textLength, int32_t parenPosition, int16_t nameList,
                           uint8_t listSeparator) {
  Str255 folded;
  PStrCopy(token, folded);
  FoldNameForCompare(folded);
  // The comparisons below read folded[1], which means nothing in an empty name.
  if (folded[0] == 0) return false;
  Str255 numbering;
  FormulaListItem(numbering, nameList, kFunctionCount + 1);
  for (int16_t i = 1; i <= kFunctionCount; ++i) {
    Str255 prototype;
    FormulaListItem(prototype, nameList, i);
    if (prototype[0] == 0) continue;
    uint8_t first = UpperChar(prototype[1]);
    if (first > folded[1]) break;  // the list is sorted by name
    if (first != folded[1]) continue;
    Str255 name;
    PrototypeName(prototype, name);
    FoldNameForCompare(name);
    bool parenthesis = false, variable = false;
    int32_t separators = 0, bracket = 0;
    // Counts what follows the name. Separators in square brackets are left out: "F (a [, b])"
    // counts 0 and "F (a, b...)" counts 1 and is variable.
    for (int32_t k = name[0] + 1; k <= prototype[0]; ++k) {
      uint8_t c = prototype[k];
      if (c == '[')
        ++bracket;
      else if (c == ']')
        --bracket;
      else if (bracket > 0)
        continue;
      else if (c == '(')
        parenthesis = true;
      else if (c == ',' || c == ';')
        ++separators;
      else if (c == '.' || c == kEllipsis)
        variable = true;
    }
    // The parenthesis must agree too, so a name used without "(" never matches a prototype that
    // has one.
    if (!SameText(name, folded) || parenthesis != bool(withParenthesis)) continue;
    // An item needs a number from 0 to 76, which keeps the opcodes within 29..105.
    if (i > numbering[0] || numbering[i] > kFunctionCount - 1) continue;
    if (variable && parenthesis) {
      // A prototype with 1 separator called with four arguments takes the 3 found in the text.
      int32_t inText = SeparatorsInText(text, textLength, parenPosition, listSeparator);
      if (inText > separators) separators = inText;
    }
    // The length byte decides whether the final 10 belongs to the token; it is written in either
    // case, so the token needs room for four bytes.
    token[0] = variable ? 3 : 2;
    token[1] = uint8_t(29 + numbering[i]);
    token[2] = uint8_t(separators > 255 ? 255 : separators);
    token[3] = 10;
    return true;
  }
  return false;
}

Boolean LookupStatusFlag(StringPtr token) {
  Str255 folded;
  PStrCopy(token, folded);
  FoldNameForCompare(folded);
  Str255 numbering;
  FormulaListItem(numbering, kStatusFlagList, kStatusFlagCount + 1);
  // Items beyond the end of the numbering string have no number and are not tried.
  for (int16_t i = 1; i <= kStatusFlagCount && i <= numbering[0]; ++i) {
    Str255 flag;
    FormulaListItem(flag, kStatusFlagList, i);
    FoldNameForCompare(flag);
    if (flag[0] != 0 && SameText(flag, folded)) {
      token[0] = 1;
      token[1] = numbering[i];
      return true;
    }
  }
  return false;
}

int16_t OperatorWordNumber(ConstStr255Param word, int16_t wordList) {
  Str255 folded;
  PStrCopy(word, folded);
  FoldNameForCompare(folded);
  for (int16_t n = 1; n <= 4; ++n) {
    Str255 item;
    // Word 1 is item 7 and word 4 is item 10.
    FormulaListItem(item, wordList, int16_t(n + 6));
    FoldNameForCompare(item);
    if (item[0] != 0 && SameText(item, folded)) return n;
  }
  return 0;
}

void FunctionNameOfOpcode(uint8_t opcode, StringPtr name) {
  Str255 numbering;
  FormulaListItem(numbering, kFunctionNameList, kFunctionCount + 1);
  if (opcode >= 29) {
    for (int16_t i = 1; i <= kFunctionCount && i <= numbering[0]; ++i) {
      // Reverses the 29 + number of LookupFunctionName: opcode 29 looks for number 0.
      if (numbering[i] != opcode - 29) continue;
      Str255 prototype;
      FormulaListItem(prototype, kFunctionNameList, i);
      // The number was found but its item has no text, so the name shown is the unknown one.
      if (prototype[0] == 0) break;
      PrototypeName(prototype, name);
      return;
    }
  }
  Unknown(name);
}

void StatusFlagName(uint8_t flag, StringPtr name) {
  Str255 numbering;
  FormulaListItem(numbering, kStatusFlagList, kStatusFlagCount + 1);
  for (int16_t i = 1; i <= kStatusFlagCount && i <= numbering[0]; ++i) {
    if (numbering[i] != flag) continue;
    FormulaListItem(name, kStatusFlagList, i);
    if (name[0] != 0) return;
    break;
  }
  Unknown(name);
}

void OperatorWordName(uint8_t word, StringPtr name) {
  name[0] = 0;
  if (word >= 1 && word <= 4) FormulaListItem(name, kOperatorWordList, int16_t(word + 6));
  // Still empty when word is outside 1..4 or the list item itself is empty.
  if (name[0] == 0) Unknown(name);
}

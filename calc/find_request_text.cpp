// Checking and translating the text of a find criterion, term by term through the engine's
// parser.
#include <cstring>

#include "engine.h"
#include "eng_intl.h"
#include "find_requests.h"
#include "pstring.h"
#include "text_values.h"

namespace {

// Handed to the parser as its data pointer, so each CheckTerm call sees the same record; error
// stays 0 until a term is refused.
struct TermCheck {
  uint8_t fieldType;
  const uint8_t* formats;
  int16_t error;
};

// first and last are 1-based and inclusive: 3 to 5 copies three characters. A reversed range, or
// one reaching outside text, gives an empty term.
void TermText(ConstStr255Param text, int16_t first, int16_t last, StringPtr term) {
  int n = last >= first ? last - first + 1 : 0;
  if (first < 1 || first + n - 1 > text[0]) n = 0;
  term[0] = uint8_t(n);
  if (n > 0) std::memcpy(term + 1, text + first, size_t(n));
}

// An invalid term leaves its own error in check and returns 5; other terms return 1 or 4,
// depending on the status of the conversion for the field type.
int16_t CheckTerm(ConstStr255Param text, int16_t first, int16_t last, uint8_t, void* data) {
  auto* check = static_cast<TermCheck*>(data);
  Str255 term;
  TermText(text, first, last, term);
  auto invalid = [&](int16_t error) {
    check->error = error;
    return int16_t(5);
  };
  switch (check->fieldType) {
    case 2: {
      Str255 numeric;
      uint8_t status = Intl_NumStrToNRec(term, numeric, check->formats);
      if (status <= 1) return 1;
      if (status == 2) return 4;
      return numeric[0] != 0 ? int16_t(1) : invalid(kInvalidNumberTerm);
    }
    case 3: {
      // A term starting with two slashes skips date parsing: it passes alone or followed by a
      // space, while "//5" is refused as an invalid request.
      if (term[0] >= 2 && term[1] == '/' && term[2] == '/')
        return term[0] == 2 || term[3] == ' ' ? int16_t(1) : invalid(kInvalidRequest);
      IntlDateRec d;
      uint8_t status = Intl_DateStrToDRec(term, &d, check->formats, 1);
      if (status <= 1 || status == 3) return 1;
      if (status == 2) return 4;
      return invalid(kInvalidDateTerm);
    }
    case 4: {
      IntlTimeRec t;
      uint8_t status = Intl_TimeStrToTRec(term, &t, check->formats);
      if (status <= 2) return 1;
      if (status == 3) return 4;
      return invalid(kInvalidTimeTerm);
    }
    default:
      FoldNameForCompare(term);
      return term[0] == 0 ? int16_t(4) : int16_t(1);
  }
}

// The parser walks the original text while the edits go into copy; offset is how far copy has
// grown or shrunk so far.
struct Translation {
  uint8_t fieldType;
  const uint8_t* from;
  const uint8_t* to;
  int16_t offset;
  Str255 copy;
};

int16_t TranslateTerm(ConstStr255Param text, int16_t first, int16_t last, uint8_t, void* data) {
  auto* t = static_cast<Translation*>(data);
  if (t->fieldType != 3) return 1;
  Str255 term;
  TermText(text, first, last, term);
  if (term[0] == 0 || (term[0] >= 2 && term[1] == '/' && term[2] == '/')) return 1;
  int32_t days = 0;
  if (!DateTextToDays(term, &days, t->from)) return 1;
  Str255 rewritten;
  Intl_IntToStr(3, days, t->to, rewritten);
  // With terms at 1 and 10, rewriting the first from 6 to 8 characters makes offset 2, so the
  // second is replaced at 12 in copy.
  int at = first + t->offset;
  int oldLength = term[0];
  // The result must fit a Pascal string; a term whose replacement would pass 255 characters keeps
  // its old text.
  if (t->copy[0] - oldLength + rewritten[0] > 255) return 1;
  // Delete the old term, insert the new one.
  std::memmove(t->copy + at + rewritten[0], t->copy + at + oldLength, size_t(t->copy[0] - (at + oldLength - 1)));
  std::memcpy(t->copy + at, rewritten + 1, rewritten[0]);
  t->copy[0] = uint8_t(t->copy[0] - oldLength + rewritten[0]);
  t->offset = int16_t(t->offset + rewritten[0] - oldLength);
  return 1;
}

int16_t NoteDuplicates(ConstStr255Param, int16_t, int16_t, uint8_t op, void* data) {
  if (op == '!') *static_cast<Boolean*>(data) = true;
  return 1;
}

}  // namespace

ErrorNumber CheckFindRequestText(uint8_t fieldType, const uint8_t* formats, ConstStr255Param text) {
  TermCheck check{fieldType, formats, 0};
  int16_t r = LocalParseFindRequest(text, fieldType == 1, &check, CheckTerm);
  // A term's own error is more specific than the parser's result, so it wins; a bare 5 becomes
  // kInvalidRequest.
  if (check.error != 0) return check.error;
  return r == 5 ? kInvalidRequest : 0;
}

void TranslateFindRequestText(uint8_t fieldType, const uint8_t* fromFormats, const uint8_t* toFormats,
                              StringPtr text) {
  Translation t{fieldType, fromFormats, toFormats, 0, {0}};
  PStrCopy(text, t.copy);
  LocalParseFindRequest(text, fieldType == 1, &t, TranslateTerm);
  // text is overwritten only after the parse, because the term positions refer to its unedited
  // form.
  PStrCopy(t.copy, text);
}

Boolean RequestHasDuplicatesOperator(ConstStr255Param text, uint8_t fieldType) {
  Boolean found = false;
  LocalParseFindRequest(text, fieldType == 1, &found, NoteDuplicates);
  return found;
}

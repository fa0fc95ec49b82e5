// The text functions: pieces of texts by bytes and by words, case, search and replace, and
// the conversions between text and numbers, dates and times.
#include <cstring>
#include <string>
#include <vector>

#include "eng_intl.h"
#include "evaluator_internal.h"
#include "number_utils.h"
#include "tb_memory.h"
#include "tb_text.h"
#include "text_values.h"

using namespace calc_status;
namespace ck = calc_kind;

namespace {

// Converts the stack entry to text in place, then returns a copy of its bytes, so later
// conversions on the stack cannot change what the caller holds. The handle is read only when the
// length is not zero.
std::string TextOf(EvalContext* c, CalcValue* entry) {
  CalcToText(&c->stack, entry);
  int32_t n = CalcTextLength(entry);
  return n ? std::string(*entry->payload.handle, size_t(n)) : std::string();
}

// The fraction is dropped by IntegerPartToLong, so a count of 2.9 acts as 2.
int32_t WholeOf(EvalContext* c, CalcValue* entry) { return IntegerPartToLong(NumberOf(c, entry)); }

int32_t Max0(int32_t x) { return x < 0 ? 0 : x; }

// A count at or past the length keeps the whole text, and a negative one becomes 0 and gives an
// empty text. "hello" with 2 is resized to "he".
void LeftHandler(EvalContext* c, uint8_t) {
  std::string text = TextOf(c, &Argument(c, 1, 2));
  int32_t k = Max0(WholeOf(c, &Argument(c, 2, 2)));
  if (size_t(k) < text.size()) text.resize(size_t(k));
  FinishWithText(c, 2, text.data(), int32_t(text.size()));
}

void RightHandler(EvalContext* c, uint8_t) {
  std::string text = TextOf(c, &Argument(c, 1, 2));
  int32_t k = Max0(WholeOf(c, &Argument(c, 2, 2)));
  // The tail is kept by erasing the front: "hello" with 2 erases 5 - 2 = 3 bytes and leaves "lo",
  // and a count of 0 erases everything.
  if (size_t(k) < text.size()) text.erase(0, text.size() - size_t(k));
  FinishWithText(c, 2, text.data(), int32_t(text.size()));
}

void MiddleHandler(EvalContext* c, uint8_t) {
  std::string text = TextOf(c, &Argument(c, 1, 3));
  int32_t length = int32_t(text.size());
  int32_t start = WholeOf(c, &Argument(c, 2, 3));
  // Positions count from 1 and become offsets from 0; a start of 0 or less acts as 1. The smallest
  // int32_t is handled apart because subtracting 1 from it would overflow.
  int32_t s = Max0(start == int32_t(0x80000000) ? 0 : start - 1);
  int32_t k = Max0(WholeOf(c, &Argument(c, 3, 3)));
  // Limits the count to the bytes left after s: "hello", 2, 3 gives s = 1, 4 bytes left and n = 3,
  // so "ell". With a start past the end the bytes left become 0, and no pointer beyond the text is
  // formed.
  int32_t n = k < Max0(length - s) ? k : Max0(length - s);
  FinishWithText(c, 3, n ? text.data() + s : "", n);
}

void ReplaceHandler(EvalContext* c, uint8_t) {
  std::string text = TextOf(c, &Argument(c, 1, 4));
  int32_t length = int32_t(text.size());
  int32_t start = WholeOf(c, &Argument(c, 2, 4));
  int32_t size = WholeOf(c, &Argument(c, 3, 4));
  std::string replacement = TextOf(c, &Argument(c, 4, 4));
  int32_t s = Max0(start == int32_t(0x80000000) ? 0 : start - 1);
  // A start past the end is pulled back to the end, so the replacement is appended; a size of 0 or
  // less removes nothing and only inserts. "abcdef", 3, 2, "X" gives s = 2, k = 2 and "abXef".
  if (s > length) s = length;
  int32_t k = Max0(size < length - s ? size : length - s);
  // The resulting length is worked out in 64 bits before the text is built. A result over the
  // limit sets the stack error and leaves without finishing the call.
  if (int64_t(length) - k + int64_t(replacement.size()) > kMaxCalcText) {
    c->stack.error = 1;
    return;
  }
  text.replace(size_t(s), size_t(k), replacement);
  FinishWithText(c, 4, text.data(), int32_t(text.size()));
}

void LengthHandler(EvalContext* c, uint8_t) {
  CalcValue& x = CalcTop(&c->stack);
  int32_t n = int32_t(TextOf(c, &x).size());
  // Read before SetCalcNumber overwrites the entry: without alwaysEvaluate the argument's status
  // passes on to the result.
  uint8_t status = c->stack.alwaysEvaluate ? kValue : x.status;
  SetCalcNumber(&x, n, ck::kNumber, status);
}

// Changes the top entry itself rather than a copy. Unless an error occurred, the status is set
// anew from the resulting length, so an empty text ends as kEmpty.
void ChangeCase(EvalContext* c, int16_t mode) {
  CalcValue& x = CalcTop(&c->stack);
  ChangeCaseOfEntry(&c->stack, &x, mode);
  x.kind = ck::kText;
  if (!c->stack.error) x.status = CalcTextLength(&x) > 0 ? kValue : kEmpty;
}
void UpperHandler(EvalContext* c, uint8_t) { ChangeCase(c, kCaseUpper); }
void LowerHandler(EvalContext* c, uint8_t) { ChangeCase(c, kCaseLower); }
void ProperHandler(EvalContext* c, uint8_t) { ChangeCase(c, kCaseWords); }

void TrimHandler(EvalContext* c, uint8_t) {
  std::string text = TextOf(c, &CalcTop(&c->stack));
  // Only space bytes are trimmed, and those between words stay: "  a b " has its first other byte
  // at 2 and its last at 4, so 3 bytes remain, "a b". A text of spaces alone has no such byte and
  // becomes empty.
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
  } else {
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  }
  FinishWithText(c, 1, text.data(), int32_t(text.size()));
}

Boolean HasHighBit(const std::string& text) {
  for (unsigned char ch : text)
    if (ch >= 0x80) return true;
  return false;
}

void ExactHandler(EvalContext* c, uint8_t) {
  CalcValue& a = Argument(c, 1, 2);
  CalcValue& b = Argument(c, 2, 2);
  Boolean same = false;
  // Only a pair of containers is compared as containers; if just one is, both go through the text
  // comparison, which respects case.
  if (a.kind == ck::kContainer && b.kind == ck::kContainer) {
    same = CompareContainerEntries(&a, &b) == 0;
  } else {
    // The code sets are taken before TextOf, which converts the entries in place. Equal bytes from
    // 0x80 up can stand for different characters in different sets, so such texts match only when
    // the sets agree.
    int16_t setA = a.codeSet, setB = b.codeSet;
    std::string ta = TextOf(c, &a), tb = TextOf(c, &b);
    same = ta == tb && (setA == setB || !HasHighBit(ta));
  }
  FinishWithNumber(c, 2, same ? 1 : 0, ck::kNumber);
}

// Starts of the non-overlapping matches of search in text.
std::vector<int32_t> Matches(const std::string& text, const std::string& search, int32_t from,
                             int32_t end) {
  std::vector<int32_t> found;
  // An empty search text has to leave here: find would return the same position each time and the
  // loop would never advance.
  if (search.empty()) return found;
  // A match counts only if it ends at or before end. The position jumps over each match found, so
  // "aa" in "aaaa" gives 0 and 2, not 1.
  for (size_t at = size_t(from); at + search.size() <= size_t(end);) {
    at = text.find(search, at);
    if (at == std::string::npos || at + search.size() > size_t(end)) break;
    found.push_back(int32_t(at));
    at += search.size();
  }
  return found;
}

// Raises the entry itself to upper case before copying it. Position and pattern count pass both
// texts through here, which makes them ignore case, unlike SubstituteHandler.
std::string UpperTextOf(EvalContext* c, CalcValue* entry) {
  ChangeCaseOfEntry(&c->stack, entry, kCaseUpper);
  return TextOf(c, entry);
}

void PositionHandler(EvalContext* c, uint8_t) {
  std::string text = UpperTextOf(c, &Argument(c, 1, 4));
  std::string search = UpperTextOf(c, &Argument(c, 2, 4));
  int32_t start = WholeOf(c, &Argument(c, 3, 4));
  int32_t occ = WholeOf(c, &Argument(c, 4, 4));
  int32_t length = int32_t(text.size()), n = int32_t(search.size());
  int32_t s = Max0(start == int32_t(0x80000000) ? 0 : start - 1);
  if (s > length) s = length;
  int32_t answer = 0;
  // When a test fails the answer stays 0, the result for no match. The smallest int32_t is refused
  // because -occ below would overflow.
  if (length > 0 && n > 0 && occ != 0 && occ != int32_t(0x80000000) && !(occ > 0 && s + n > length)) {
    if (occ > 0) {
      std::vector<int32_t> found = Matches(text, search, s, length);
      // "abcabc", "bc", start 1, occurrence 2: the matches are at 1 and 4, so the answer is 5.
      if (size_t(occ) <= found.size()) answer = found[size_t(occ - 1)] + 1;
    } else {
      // Going backward, a match may start at s at the latest, so the searched part ends at s + n.
      // "abcabc", "bc", start 4, occurrence -1 gives s = 3 and end = 5; only offset 1 fits, and
      // index 1 - 1 = 0 answers 2.
      int32_t end = s + n < length ? s + n : length;
      std::vector<int32_t> found = Matches(text, search, 0, end);
      int32_t count = int32_t(found.size());
      if (-occ <= count) answer = found[size_t(count + occ)] + 1;
    }
  }
  FinishWithNumber(c, 4, answer, ck::kNumber);
}

void PatternCountHandler(EvalContext* c, uint8_t) {
  std::string text = UpperTextOf(c, &Argument(c, 1, 2));
  std::string search = UpperTextOf(c, &Argument(c, 2, 2));
  int32_t count = 0;
  if (!text.empty() && !search.empty() && search.size() <= text.size())
    count = int32_t(Matches(text, search, 0, int32_t(text.size())).size());
  FinishWithNumber(c, 2, count, ck::kNumber);
  // Replaces the status left by FinishWithNumber, so a count of 0 is a value too.
  CalcTop(&c->stack).status = kValue;
}

void SubstituteHandler(EvalContext* c, uint8_t) {
  std::string text = TextOf(c, &Argument(c, 1, 3));
  std::string search = TextOf(c, &Argument(c, 2, 3));
  std::string replacement = TextOf(c, &Argument(c, 3, 3));
  if (!text.empty() && !search.empty()) {
    std::string out;
    size_t at = 0;
    // The search moves through the source text only, so inserted text is not searched again: "a"
    // replaced by "aa" in "aba" gives "aabaa".
    for (size_t hit; (hit = text.find(search, at)) != std::string::npos; at = hit + search.size()) {
      out.append(text, at, hit - at);
      out += replacement;
      if (out.size() > size_t(kMaxCalcText)) {
        c->stack.error = 1;
        return;
      }
    }
    out.append(text, at, std::string::npos);
    text.swap(out);
  }
  FinishWithText(c, 3, text.data(), int32_t(text.size()));
}

// --- the word rule -------------------------------------------------------------------------

Boolean IsWordByte(uint8_t ch) {
  if (ch >= '0' && ch <= '9') return true;
  // A byte is taken as a letter when its upper and lower forms differ, so the engine's case
  // conversion decides; 0xA7 is accepted whatever that says.
  uint8_t upper = ch, lower = ch;
  HIUChangeCase(&upper, 1, 0, 0, kCaseUpper);
  HIUChangeCase(&lower, 1, 0, 0, kCaseLower);
  return upper != lower || ch == 0xA7;
}

struct Word {
  int32_t start, end;
};

std::vector<Word> WordsOf(const std::string& text, int16_t codeSet) {
  std::vector<Word> words;
  int32_t length = int32_t(text.size());
  for (int32_t at = 0; at < length;) {
    int32_t offsets[2];
    HIUFindWordEx(text.data(), length, at, true, codeSet, offsets);
    // Forces a step of at least one byte, without which the loop might not end.
    if (offsets[1] <= at) offsets[1] = at + 1;
    // The first byte of a run decides for the whole run, so runs that begin with a space or
    // punctuation are dropped.
    if (IsWordByte(uint8_t(text[size_t(at)]))) words.push_back({at, offsets[1]});
    at = offsets[1];
  }
  return words;
}

// from: LeftWords, RightWords, MiddleWords or WordCount; count in and out.
std::string ExtractWords(int16_t codeSet, Boolean cut, uint8_t from, const std::string& text,
                         int32_t startWord, int32_t* count) {
  if (*count < 1 || text.empty()) {
    *count = 0;
    return std::string();
  }
  std::vector<Word> words = WordsOf(text, codeSet);
  int32_t total = int32_t(words.size());
  // Both are word indexes and both are included, so last below first means no words.
  int32_t first = 0, last = -1;
  if (from == 81) {  // RightWords: backward from the last word
    int32_t n = *count < total ? *count : total;
    // Five words and a count of 2 give first = 3 and last = 4.
    first = total - n;
    last = total - 1;
  } else {
    // Only this opcode uses startWord. Five words, start 2 and count 2 give first = 1 and last =
    // 2; a start past the last word gives n = 0 and so no words.
    if (from == 63) first = (startWord < 1 ? 1 : startWord) - 1;
    if (first > total) first = total;
    int32_t n = *count < total - first ? *count : total - first;
    last = first + n - 1;
  }
  *count = last >= first ? last - first + 1 : 0;
  // Only the reported count is capped; last is already fixed, so the text cut out is not
  // shortened.
  if (*count > 64000) *count = 64000;
  if (!cut || *count == 0) return std::string();
  // One slice runs from the first word's start to the last word's end, so the separators between
  // the words stay as they were.
  int32_t s = words[size_t(first)].start, e = words[size_t(last)].end;
  return text.substr(size_t(s), size_t(e - s));
}

void WordsHandler(EvalContext* c, uint8_t opcode) {
  // The opcode sets the number of arguments and is then handed to ExtractWords as from, so 63 and
  // 81 must mean the same there and in TextFunctionHandler.
  int16_t n = opcode == 63 ? 3 : 2;
  CalcValue& first = Argument(c, 1, n);
  std::string text = TextOf(c, &first);
  int16_t codeSet = first.codeSet;
  int32_t startWord = 1, count = 0;
  if (opcode == 63) {
    startWord = WholeOf(c, &Argument(c, 2, 3));
    count = WholeOf(c, &Argument(c, 3, 3));
  } else {
    count = WholeOf(c, &Argument(c, 2, 2));
  }
  std::string words = ExtractWords(codeSet, true, opcode, text, startWord, &count);
  FinishWithText(c, n, words.data(), int32_t(words.size()));
}

void WordCountHandler(EvalContext* c, uint8_t) {
  CalcValue& x = CalcTop(&c->stack);
  int32_t count = 64000;
  // The 64000 passed in is the number of words wanted, and the words found come back in its place;
  // with cut false no text is built.
  ExtractWords(x.codeSet, false, 104, TextOf(c, &x), 1, &count);
  uint8_t status = (c->stack.alwaysEvaluate || count > 0) ? kValue : x.status;
  SetCalcNumber(&x, count, ck::kNumber, status);
}

// --- conversions -------------------------------------------------------------------------

void NumToTextHandler(EvalContext* c, uint8_t) { CalcToText(&c->stack, &CalcTop(&c->stack)); }
void TextToNumHandler(EvalContext* c, uint8_t) { CalcToNumber(&c->stack, &CalcTop(&c->stack)); }

void TextToDateOrTime(EvalContext* c, uint8_t kind) {
  CalcValue& x = CalcTop(&c->stack);
  std::string text = TextOf(c, &x);
  Str255 s;
  // A Str255 holds 255 bytes after its length byte, so a longer text is cut to fit.
  s[0] = uint8_t(text.size() > 255 ? 255 : text.size());
  std::memcpy(s + 1, text.data(), s[0]);
  // The formats of the file that owns the value come first; the calculation's own file serves a
  // value without an owner.
  const uint8_t* formats = FormatsForFile(x.owner ? x.owner : c->file);
  int32_t value = 0;
  Boolean ok = kind == ck::kDate ? DateTextToDays(s, &value, formats)
                                 : TimeTextToSeconds(s, &value, formats);
  if (ok) {
    SetCalcNumber(&x, value, kind, kValue);
  } else {
    SetCalcNumber(&x, 0, 0, kEmpty);
  }
}
void TextToDateHandler(EvalContext* c, uint8_t) { TextToDateOrTime(c, ck::kDate); }
void TextToTimeHandler(EvalContext* c, uint8_t) { TextToDateOrTime(c, ck::kTime); }

void DateOrTimeToText(EvalContext* c, int16_t kind) {
  CalcValue& x = CalcTop(&c->stack);
  double v = NumberOf(c, &x);
  // An empty or invalid entry stays as NumberOf left it, so it is not written out as the date or
  // time of its number.
  if (x.status == kEmpty || x.status == kInvalid) return;
  Str255 text = {0};
  Intl_IntToStr(kind, IntegerPartToLong(v), FormatsForFile(x.owner ? x.owner : c->file), text);
  SetCalcText(&c->stack, &x, text + 1, text[0], kValue);
}
void DateToTextHandler(EvalContext* c, uint8_t) { DateOrTimeToText(c, ck::kDate); }
void TimeToTextHandler(EvalContext* c, uint8_t) { DateOrTimeToText(c, ck::kTime); }

}  // namespace

// Opcodes outside the table give nullptr, which the caller has to test before calling.
CalcHandler TextFunctionHandler(uint8_t opcode) {
  switch (opcode) {
    case 37: return DateToTextHandler;
    case 43: return ExactHandler;
    case 55: return LeftHandler;
    case 56: return WordsHandler;
    case 57: return LengthHandler;
    case 60: return LowerHandler;
    case 62: return MiddleHandler;
    case 63: return WordsHandler;
    case 70: return NumToTextHandler;
    case 71: return PatternCountHandler;
    case 74: return PositionHandler;
    case 75: return ProperHandler;
    case 79: return ReplaceHandler;
    case 80: return RightHandler;
    case 81: return WordsHandler;
    case 90: return SubstituteHandler;
    case 93: return TextToDateHandler;
    case 94: return TextToNumHandler;
    case 95: return TextToTimeHandler;
    case 97: return TimeToTextHandler;
    case 99: return TrimHandler;
    case 101: return UpperHandler;
    case 104: return WordCountHandler;
    default: return nullptr;
  }
}

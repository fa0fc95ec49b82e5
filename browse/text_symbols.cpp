/*
 * Expands the doubled symbol characters and "<<...>>" merge fields of a styled-text record.
 * ExpandTextSymbols scans forward: FindSymbolPair finds the next pair, the branch for its
 * character works out a text, and ReplaceSymbolText swaps it in and moves the position past it, so
 * inserted text is not scanned again. In names mode the brackets stay and the text between them is
 * converted between encoded keys and field names. The file-wide gStyle serves both value
 * formatting and the negative colour, so it has to be filled before the first replacement.
 */
#include "text_symbols.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "colors.h"
#include "draw_primitives.h"
#include "draw_options.h"
#include "field_value_text.h"
#include "file_record.h"
#include "intl_formats.h"
#include "layout_renderer.h"
#include "layout_text.h"
#include "letter_hex.h"
#include "object_records.h"
#include "record_cursors.h"
#include "renderer_state.h"
#include "structure_catalog.h"
#include "tb_resources.h"
#include "tb_text.h"
#include "tb_time.h"
#include "display_formats.h"

namespace {

constexpr int16_t kSymbolList = 100;
constexpr int16_t kDateSymbol = 1, kTimeSymbol = 2, kUserSymbol = 3, kPageSymbol = 4,
                  kRecordSymbol = 5;
constexpr int32_t kMergeFieldMax = 255;
constexpr int32_t kMergeKeyMax = 16;  // the key's length byte and at most 15 bytes
constexpr uint8_t kDateKind = 3, kTimeKind = 4;

// The characters of the five symbols, as the resource library has them.
struct SymbolSet {
  unsigned char date = 0, time = 0, user = 0, page = 0, record = 0;
};

unsigned char SymbolCharacter(int16_t item) {
  Str255 text;
  GetIndString(text, kSymbolList, item);
  // The list item has to hold the character twice, as it stands in a text: "xx" gives x, while
  // "xy" or a shorter string gives 0, which means no such symbol.
  return text[0] >= 2 && text[1] == text[2] ? text[1] : 0;
}

SymbolSet LoadSymbols() {
  SymbolSet s;
  s.date = SymbolCharacter(kDateSymbol);
  s.time = SymbolCharacter(kTimeSymbol);
  s.user = SymbolCharacter(kUserSymbol);
  s.page = SymbolCharacter(kPageSymbol);
  s.record = SymbolCharacter(kRecordSymbol);
  return s;
}

std::string Str(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// The record's text and its length.
const unsigned char* TextOf(QTEHandle record, int32_t* length) {
  // The returned pointer aims into the text's handle, so it holds good until the record is next
  // changed; callers fetch it again on each pass.
  Handle text = QTEGetText(record);
  *length = text ? QTEGetTextLen(record) : 0;
  return text ? reinterpret_cast<const unsigned char*>(*text) : nullptr;
}

// The next position from start where a character of the set is followed by itself; -1 at the end.
int32_t FindSymbolPair(QTEHandle record, int32_t start, const std::vector<unsigned char>& set) {
  int32_t length = 0;
  const unsigned char* t = TextOf(record, &length);
  for (int32_t i = std::max<int32_t>(0, start); i + 1 < length; ++i)
    if (t[i] == t[i + 1] && std::find(set.begin(), set.end(), t[i]) != set.end()) return i;
  return -1;
}

// The end of a merge field starting at start ("<<"): the index after its ">>", or -1.
int32_t MergeFieldEnd(QTEHandle record, int32_t start) {
  int32_t length = 0;
  const unsigned char* t = TextOf(record, &length);
  // The search starts right after the opening brackets, so "<<>>" is found as an empty field. For
  // "<<AB>>" at 10 the answer is 16.
  for (int32_t j = start + 2; j + 1 < length; ++j)
    if (t[j] == '>' && t[j + 1] == '>') return j + 2;
  return -1;
}

// A well-formed field reference key decoded from the merge field's text.
bool DecodeMergeKey(ConstStr255Param text, StringPtr key) {
  if (!DecodeLetterHex(key, text, kMergeKeyMax)) return false;
  // The decoded bytes are the key with its length byte, whose first byte is one more than its
  // second.
  if (key[0] < 3 || key[1] != key[0] - 1 || key[1] != key[2] + 1) return false;
  // The ranges overlap, hence memmove; key[0] bytes are exactly the key's length byte and its
  // contents.
  std::memmove(key, key + 1, key[0]);  // now the key itself, length byte first
  return true;
}

// The letters of a key, its length byte included.
void EncodeMergeKey(ConstStr255Param key, StringPtr text) {
  Str255 whole;
  // The length byte is encoded as data, so the count is one higher: a 5-byte key is wrapped as 6
  // bytes. The key may have at most 254 bytes for that count to fit.
  whole[0] = uint8_t(key[0] + 1);
  std::memcpy(whole + 1, key, size_t(key[0]) + 1);
  EncodeLetterHex(text, whole);
}

std::string NumberText(int32_t n) {
  Str255 s;
  NumToString(n, s);
  return Str(s);
}

std::string RecordNumberText(int32_t number) { return number == 0 ? "" : NumberText(number); }

std::string DateTimeText(FileRecord* file, uint8_t kind, uint32_t now, const unsigned char* style) {
  // Without the file's formats the text is empty, and the symbol is then removed.
  if (!file || !file->formatsInUse) return "";
  Str255 shown;
  SecondsToDateTimeText(kind, now, file->formatsInUse, shown);
  // The text is formatted in place: shown is both the value and the result.
  FormatValueText(file, file, shown, style, kind, true, false);
  return Str(shown);
}

// The drawn text object's style record (text, number, date and time formats); zeros when it
// has none stored, which the formatter reads as the style's defaults.
void ReadSymbolStyle(unsigned char* style) {
  std::memset(style, 0, kTextStyleLongSize);
  if (Renderer.object.objectType == kTextObject)
    ReadObjectStyle(style, &Renderer.object, CurrentLayoutSlot());
}

// The expansion's style record.
unsigned char gStyle[kTextStyleLongSize];

}  // namespace

Boolean ReplaceSymbolText(QTEHandle record, int32_t* position, Boolean negative,
                          const unsigned char* replacement, int32_t length, int32_t symbolLength) {
  int32_t size = 0;
  const unsigned char* t = TextOf(record, &size);
  int32_t start = *position, end = start + symbolLength;
  if (!t || start < 0 || end > size) return false;
  // An empty value alone on its line takes the line's return with it, so no blank line remains: in
  // "A\r##\rB" with the symbol at 2, the end moves from 4 to 5 and "A\rB" is left. A symbol on the
  // last line has no return after it and leaves that line empty.
  if (length == 0 && (start == 0 || t[start - 1] == '\r') && end < size && t[end] == '\r') ++end;
  // The replacement takes the symbol's style, never that of a value inserted just before.
  QTESetSelect(record, start, end);
  QTETextStyle style = {};
  // The style is read while the symbol is still there, then set at the caret that the deletion
  // leaves, so that the insertion picks it up.
  QTEGetStyle(record, start, &style, nullptr, nullptr);
  if (negative) ColorRefToRGBColor(ColourRef(NegativeColourOf(gStyle)), &style.color);
  QTEDelete(record);
  QTESetStyle(record, kQTEDoAll, &style, 0);
  // On failure the symbol is already deleted and the position has not moved; ExpandTextSymbols
  // stops scanning then.
  if (QTEInsert(record, replacement, length, nullptr) != noErr) return false;
  *position = start + length;
  return true;
}

void ExpandTextSymbols(FileRecord* file, QTEHandle record, Boolean showNames, Boolean keyMode) {
  if (!record) return;
  // Both modes are saved and switched off so that the separate replacements are not each laid out
  // and drawn.
  Boolean calcAlways = QTEGetCalcAlways(record), editDraw = QTEGetEditDraw(record);
  QTESetCalcAlways(record, 0);
  QTESetEditDraw(record, 0);
  bool printing = DrawOption(kDrawPrinting);
  // Printing takes the renderer's time instead of the clock. One value of now serves all the date
  // and time symbols of this text.
  uint32_t now = Renderer.printTime;
  if (!printing) GetDateTime(&now);
  SymbolSet s = LoadSymbols();
  ReadSymbolStyle(gStyle);
  std::vector<unsigned char> set = {'<'};
  if (!showNames) {
    // Symbols that came back as 0 are left out, or two zero bytes in the text would match them.
    for (unsigned char c : {s.date, s.time, s.user, s.page, s.record})
      if (c) set.push_back(c);
  }
  int32_t position = 0;
  for (;;) {
    position = FindSymbolPair(record, position, set);
    if (position < 0) break;
    int32_t size = 0;
    const unsigned char* t = TextOf(record, &size);
    unsigned char c = t[position];
    std::string replacement;
    bool negative = false;
    int32_t symbolLength = 2;
    if (c == '<') {
      int32_t end = MergeFieldEnd(record, position);
      // The four bracket characters are taken off the length; a field longer than 255 would not
      // fit the length byte of text.
      int32_t inner = end < 0 ? 0 : end - 4 - position;
      if (end < 0 || inner < 1 || inner > kMergeFieldMax) {
        // Not a usable field: just the "<<" is stepped over, so pairs after it are still found.
        position += 2;
        continue;
      }
      Str255 text, key;
      text[0] = uint8_t(inner);
      std::memcpy(text + 1, t + position + 2, size_t(inner));
      if (showNames) {
        Str255 shown;
        // With keyMode stored keys become field names, without it names become keys. Text that
        // does not decode or names no field is left as it stands.
        if (keyMode) {
          if (!DecodeMergeKey(text, key)) {
            position = end;
            continue;
          }
          FieldDisplayNameWithRepetition(file, key, shown);
        } else {
          FileRecord* related = nullptr;
          Str255 name, relationship, fieldKey;
          std::memcpy(name, text, size_t(text[0]) + 1);
          if (!FindFieldByName(file, name, &related, relationship, fieldKey)) {
            position = end;
            continue;
          }
          MakeFieldRefKey(relationship, fieldKey, 1, key);
          EncodeMergeKey(key, shown);
        }
        // The brackets stay: only the text between them is replaced.
        int32_t inside = position + 2;
        // The position comes back just after the new text, so 2 more steps over the closing
        // brackets.
        if (!ReplaceSymbolText(record, &inside, false, shown + 1, shown[0], inner)) break;
        position = inside + 2;
        continue;
      }
      if (!DecodeMergeKey(text, key)) {
        position = end;
        continue;
      }
      FieldRef ref = {};
      Boolean found = FieldRefFromKey(file, key, &ref);
      RecordCursor* cursor = DrawCursor;
      // A field reached through the same relationship as the row being drawn is read from the
      // row's cursor; others, and fields with an empty relationship id, use DrawCursor. The
      // comparison takes in the length byte, so an id that merely begins alike does not match.
      if (Renderer.rowCursor && ref.relationshipId[0] > 0 &&
          std::memcmp(ref.relationshipId, Renderer.rowRelationship,
                      size_t(ref.relationshipId[0]) + 1) == 0)
        cursor = Renderer.rowCursor;
      DrawnValue value;
      ReadFormattedFieldValue(&ref, found, cursor, gStyle, &value);
      // A value of type 5 leaves the replacement empty, so the merge field is removed.
      if (value.type != 5) replacement.assign(value.text.begin(), value.text.end());
      negative = value.negative;
      symbolLength = end - position;
    } else if (c == s.page) {
      // There is a real page number just while printing; otherwise sample data shows "1" and the
      // rest "?".
      replacement = printing                          ? NumberText(Renderer.pageNumber)
                    : DrawOption(kDrawSampleData) ? "1"
                                                      : "?";
    } else if (c == s.record) {
      // The row's cursor comes before the printed record's number, so a symbol inside a row shows
      // that row's record. On a blank record, or for number 0, the symbol vanishes.
      if (Renderer.rowCursor)
        replacement = RecordNumberText(GetCursorRecordNumber(Renderer.rowCursor));
      else if (printing)
        replacement = RecordNumberText(Renderer.printRecordNumber);
      else if (!DrawOption(kDrawBlankRecord) && DrawCursor)
        replacement = RecordNumberText(GetCursorRecordNumber(DrawCursor));
    } else if (c == s.time) {
      replacement = DateTimeText(file, kTimeKind, now, gStyle);
    } else if (c == s.date) {
      replacement = DateTimeText(file, kDateKind, now, gStyle);
    } else if (c == s.user) {
      replacement = Str(UserName);
    }
    // A failure breaks out of the loop instead of returning, so the saved modes are still put back
    // below.
    if (!ReplaceSymbolText(record, &position, negative,
                           reinterpret_cast<const unsigned char*>(replacement.data()),
                           int32_t(replacement.size()), symbolLength))
      break;
  }
  QTESetCalcAlways(record, calcAlways);
  // The text is laid out once here, before drawing is given back its old setting.
  QTECalText(record);
  QTESetEditDraw(record, editDraw);
}

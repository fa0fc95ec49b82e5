/*
 * Builds, loads and saves the format record held in gDefaultFormat. LoadDefaultFormat reads a
 * file's stored record straight into that global and falls back on InitDefaultFormat, which
 * assembles one from the interface font and the system's number, date and time conventions.
 * StoreDefaultFormat goes the other way and merges chosen byte ranges of the global into the
 * stored record. Loading and storing treat the record as flat bytes, so the numeric offsets here
 * must agree with the layout of DefaultFormat. The pen and fill bytes also live in the file's
 * layout state and are copied there after a load or a store that touches them.
 */
#include "default_format.h"

#include <cstring>

#include "engine_keys.h"
#include "file_record.h"
#include "intl_formats.h"
#include "layout_services.h"
#include "layout_window_state.h"
#include "pstring.h"
#include "selection_format.h"
#include "stored_record_access.h"
#include "tb_styles.h"
#include "text_format_font.h"

DefaultFormat gDefaultFormat;

namespace {

constexpr uint8_t kDefaultFormatKind = 24;
constexpr int16_t kSystemFont = 1;
constexpr int16_t kBooleanWordsList = 9;  // 1 "No", 2 "Yes"
// Offset and length in bytes within DefaultFormat. A change to that record's layout has to be
// carried over to these and to the ranges in StoreDefaultFormat.
constexpr int kPenAndFill = 412, kPenAndFillSize = 12;

const ColorValue kBlack = {0, 0, 0, 0};
const ColorValue kWhite = {255, 255, 255, 0};
const ColorValue kRed = {255, 0, 0, 0};

unsigned char* Bytes(DefaultFormat* f) { return reinterpret_cast<unsigned char*>(f); }

// A Str255 into a field of room bytes (length byte included), cut to fit.
void CopyText(ConstStr255Param text, uint8_t* field, int room) {
  // One byte of room goes to the length, so a 10-character text in an 8-byte field is cut to 7.
  // Bytes behind a shorter text are not touched; they are zero here because InitDefaultFormat
  // clears the record first.
  int n = text[0] < room - 1 ? text[0] : room - 1;
  field[0] = uint8_t(n);
  std::memcpy(field + 1, text + 1, size_t(n));
}

void CopyPenAndFill(FileRecord* file, const unsigned char* format) {
  std::memcpy(LayoutStateOf(file)->penAndFill, format + kPenAndFill, kPenAndFillSize);
}

void InitNumberFormat(NumberFormat* number, const uint8_t* block) {
  number->flags = kNumberAsEntered;
  if (CurrencyFlags() & 0x10) number->flags |= kNumberCurrencyFirst;
  CopyText(CurrencySymbol(), number->currency, sizeof number->currency);
  number->thousands = block[kFormatThousandsSeparator];
  number->decimal = block[kFormatDecimalSeparator];
  number->negativeColour = kRed;
  number->digits = 2;
  Str255 word;
  // The list has the word for false first, so the true text takes item 2 and the false text item
  // 1.
  GetStrListItem(word, kBooleanWordsList, 2);
  CopyText(word, number->trueText, sizeof number->trueText);
  GetStrListItem(word, kBooleanWordsList, 1);
  CopyText(word, number->falseText, sizeof number->falseText);
}

void InitDateFormat(DateFormat* date, const uint8_t* block, const IntlFormatRecord* record) {
  date->kind = 0;
  date->monthLead = block[kFormatMonthLeadingZero] ? 1 : 0;
  date->dayLead = block[kFormatDayLeadingZero] ? 1 : 0;
  date->separator = block[kFormatDateSeparator];
  // Slot 0 of the long date's codes is always empty; its four components follow.
  for (int i = 0; i < 4; ++i) date->components[i] = record->longDateElements[i + 1];
  // Five separators go with four components, one more than the components. The 8 is the room of
  // one separator, length byte included.
  for (int i = 0; i < 5; ++i) CopyText(record->longDateSeparators[i], date->separators[i], 8);
}

void InitTimeFormat(TimeFormat* time, const uint8_t* block) {
  time->flags = kTimeHoursMinutesSeconds | kTimeAsEntered;
  // The system block flags the twelve-hour clock while the record flags the twenty-four-hour one,
  // hence the inverted test.
  if (!block[kFormatTwelveHourClock]) time->flags |= kTimeTwentyFourHour;
  time->hourLead = 0;
  time->minuteLead = 1;
  time->separator = block[kFormatTimeSeparator];
  CopyText(block + kFormatMorningSuffix, time->morningText, sizeof time->morningText);
  CopyText(block + kFormatAfternoonSuffix, time->eveningText, sizeof time->eveningText);
  CopyText(block + kFormatTwentyFourSuffix, time->twentyFourText, sizeof time->twentyFourText);
}

}  // namespace

// Replaces gDefaultFormat whether or not store is set; store only decides if the record is also
// written to the file.
void InitDefaultFormat(FileRecord* file, Boolean store) {
  DefaultFormat f;
  // Members not set below, such as borderFlags, stay zero, and the record is later written out as
  // raw bytes.
  std::memset(&f, 0, sizeof f);
  const InterfaceFonts* fonts = GetInterfaceFonts();
  f.text.font = FileFontIndex(fonts->textFont, file);
  f.text.size = fonts->textSize;
  f.text.flags = kAlignLeft | kSingleSpacing;
  f.text.colour = kBlack;
  UseTextFormatFont(file, &f.text);
  ParaStyle para;
  std::memset(&para, 0, sizeof para);
  para.lineSpacing = 0x00010000;
  std::memcpy(f.paraStyle, &para, sizeof para);
  const uint8_t* block = SystemFormatBlock();
  InitNumberFormat(&f.number, block);
  InitDateFormat(&f.date, block, SystemFormatRecord());
  InitTimeFormat(&f.time, block);
  f.graphic = 5;  // reduce, keep proportions, centred
  f.pen = {kSolidPattern, 1, kBlack};
  f.fill = {kTransparentPattern, 0, kWhite};
  f.baseline = {7, 1, kBlack};
  f.alternateFill = {kTransparentPattern, 0, kWhite};
  f.repetitions = 1;
  gDefaultFormat = f;
  if (store) {
    KindKey key;
    MakeKindKey(key, kDefaultFormatKind);
    DbPutDefaultFormat(file->settingsWriteStore, key, Bytes(&gDefaultFormat));
  }
  FileFontIndex(kSystemFont, file);
}

void LoadDefaultFormat(FileRecord* file) {
  ClearSelectionFormat();
  KindKey key;
  MakeKindKey(key, kDefaultFormatKind);
  // This points at the global itself, so a successful read fills gDefaultFormat directly, and
  // after InitDefaultFormat the same pointer shows the new defaults to the final copy.
  unsigned char* format = Bytes(&gDefaultFormat);
  bool found = DbGetDefaultFormat(file->settingsStore, key, format);
  // Whichever way a missing record is replaced, it is also put into the write store.
  // StoreDefaultFormat depends on that, since it returns early when it finds no record there.
  if (!found && FileIsGuest(file)) {
    found = DbGetDefaultFormat(file->mainFile, key, format);
    if (found) DbPutDefaultFormat(file->settingsWriteStore, key, format);
  }
  if (!found) InitDefaultFormat(file, true);
  CopyPenAndFill(file, format);
}

void StoreDefaultFormat(const FormatAttributeSet* set, FileRecord* file) {
  KindKey key;
  MakeKindKey(key, kDefaultFormatKind);
  // Start from the memory form so that a short stored record reads as the rest of it.
  DefaultFormat stored = gDefaultFormat;
  unsigned char* buffer = Bytes(&stored);
  if (!DbGetDefaultFormat(file->settingsWriteStore, key, buffer)) return;
  const unsigned char* from = Bytes(&gDefaultFormat);
  // Both ends are included, so copy(412, 429) moves 18 bytes, and they keep their offset in the
  // target.
  auto copy = [&](int first, int last) {
    std::memcpy(buffer + first, from + first, size_t(last - first + 1));
  };
  bool penAndFill = false;
  if (AttributeInSet(set, kFieldFormatAttribute)) copy(446, 459);
  // Groups may share bytes: 412 to 423 belong to this group and to portal setup, and 452 also lies
  // within the field format's 446 to 459. As each copy reads the same unchanged global, neither
  // the order nor a repeat matters.
  if (AttributeInSet(set, kLinesAndFillsAttribute)) {
    copy(412, 429);
    copy(452, 452);
    penAndFill = true;
  }
  if (AttributeInSet(set, kPortalSetupAttribute)) {
    copy(412, 423);
    copy(430, 445);
    penAndFill = true;
  }
  if (AttributeInSet(set, kTextFormatAttribute)) copy(0, 17);
  if (AttributeInSet(set, kNumberFormatAttribute)) copy(290, 325);
  if (AttributeInSet(set, kDateFormatAttribute)) copy(326, 375);
  if (AttributeInSet(set, kTimeFormatAttribute)) copy(376, 409);
  if (AttributeInSet(set, kGraphicFormatAttribute)) copy(410, 411);
  if (AttributeInSet(set, kParagraphAttribute)) copy(18, 289);
  // The window's copy is renewed only when one of the two groups holding pen and fill was in the
  // set, and the status panel is drawn after it so that it shows the new values.
  if (penAndFill) {
    CopyPenAndFill(file, from);
    if (file->mode == kLayoutMode) DrawStatusFormatPanel(file);
  }
  DbPutDefaultFormat(file->settingsWriteStore, key, buffer);
}

// International formats: the system's date, time and number formats read from the Windows
// locale, each file's stored copy (FileFormatBlock, IntlFormatRecord), the index-language
// list and the checks of typed dates, times and numbers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct TbMenu;
typedef TbMenu* MenuHandle;
typedef struct HWND__* DialogPtr;

// FileFormatBlock: a length byte (49) and 49 bytes; passed whole to the engine's Intl_
// routines.
constexpr int kFileFormatBlockSize = 50;
constexpr int kFormatIndexLanguage = 1;  // offsets in the block
constexpr int kFormatListSeparator = 2;
constexpr int kFormatThousandsSeparator = 3;
constexpr int kFormatDecimalSeparator = 4;
constexpr int kFormatDateOrder = 5;  // 0 month day year, 1 day month year, 2 year month day
constexpr int kFormatDateSeparator = 6;
constexpr int kFormatTimeSeparator = 7;
constexpr int kFormatMorningSuffix = 8;      // Str5
constexpr int kFormatAfternoonSuffix = 14;   // Str5
constexpr int kFormatTwentyFourSuffix = 20;  // Str9
constexpr int kFormatMonthLeadingZero = 30;
constexpr int kFormatDayLeadingZero = 31;
constexpr int kFormatFourDigitYears = 32;
constexpr int kFormatHourLeadingZero = 33;
constexpr int kFormatTwelveHourClock = 34;
constexpr int kFormatCodeSet = 36;
constexpr int kFormatTrueLetters = 38;   // Str5
constexpr int kFormatFalseLetters = 44;  // Str5

// IntlFormatRecord (606 bytes); abbreviationLength is stored big-endian.
#pragma pack(push, 1)
struct IntlFormatRecord {
  uint16_t abbreviationLength;
  uint8_t dayNames[7][16];     // Sunday .. Saturday, Str15
  uint8_t monthNames[12][16];  // January .. December, Str15
  // Eight Str31 names 32 bytes apart; the eighth at most 30 characters, as its last byte is
  // the first element code.
  uint8_t quarterNames[8 * 32 - 1];
  uint8_t longDateElements[5];  // slot 0 always 0; 1 day, 3 day name, 4 month, 6 month name, 8 year
  uint8_t longDateSeparators[5][8];  // Str7
};
#pragma pack(pop)
static_assert(sizeof(IntlFormatRecord) == 606, "IntlFormatRecord is 606 bytes");
static_assert(offsetof(IntlFormatRecord, longDateElements) == 561, "element codes at 561");

// The system's formats, read again from the Windows locale.
void LoadSystemFormats();
// After the Windows settings changed: the system's formats read again, then each open file
// whose formats are set up chooses again between its own and the system's.
void ReloadSystemFormats();
const uint8_t* SystemFormatBlock();
const IntlFormatRecord* SystemFormatRecord();
// System-only settings: currency symbol (Str3), flags (0x80 leading zero, 0x20 negative
// currency by sign, 0x10 currency symbol first), metric measures.
const uint8_t* CurrencySymbol();
uint8_t CurrencyFlags();
Boolean MetricMeasures();

// The long-date element codes and separators of a Windows long-date picture.
void ParseLongDate(ConstStr255Param picture, uint8_t* elements, uint8_t (*separators)[8]);
// The 24-hour suffix rule: the hour text's tail after its digits, made empty or taken from
// equal morning and afternoon suffixes. Works on block bytes 8, 14 and 20.
void ApplyTwentyFourSuffix(ConstStr255Param hourText, uint8_t* block);

// The file's own format block, or the system's block for nil or a file not set up. Never nil.
const uint8_t* FileFormatBlockOf(const FileRecord* file);
// The file's stored block (not the one in use): the system's for nil or a file whose block is
// not loaded.
const uint8_t* StoredFormatBlockOf(const FileRecord* file);
// True when number (kind 2), date (3) or time (4) texts are written differently in the two
// blocks; false for other kinds.
Boolean FormatsDifferForKind(const uint8_t* a, const uint8_t* b, int16_t kind);
// When a file's window is made: the stored block (or, when there is none, the system's,
// then written to the file); 804 for a read-only file without one, else 0. A file opened here
// for the first time gives its own language to the fields whose index language reads as the
// one most of them use. The record is read (or written from the system's) the same way, then
// the window chooses its formats (and may ask the user in modes 0 and 4).
int16_t SetUpFileFormats(FileRecord* file, uint8_t mode);
// The file's IntlFormatRecord in memory order (the system's when it has none).
void ReadFileFormats(FileRecord* file, IntlFormatRecord* record);
// Forgets the file's copies when it closes.
void ReleaseFileFormats(FileRecord* file);

// Typed text of kind 2 number, 3 date, 4 time: 0, or 502, 500, 501 when it does not read. A
// valid date written another way is rewritten in the block's form.
int16_t CheckDateTimeText(int16_t kind, StringPtr text, const uint8_t* formats);
// A number (kind 2), date (3) or time (4) text as entered in one file's stored formats,
// rewritten in another's (nil files: the system's); nothing for empty text or formats that
// write the kind alike. In Find mode the request's dates are rewritten term by term. A text
// that does not read as its kind is left as it is.
void XlatTextBetweenFiles(FileRecord* from, FileRecord* to, StringPtr text, int16_t kind,
                          Boolean findMode);
// A moment in seconds as a day number (kind 3) or seconds of the day (4); 0 for others.
void SecondsToValue(int16_t kind, uint32_t seconds, int32_t* value);
void SecondsToDateTimeText(int16_t kind, uint32_t seconds, const uint8_t* formats, StringPtr text);
// The current date (kind 3) or time (4) as text in the formats; empty for others.
void CurrentDateTimeText(int16_t kind, const uint8_t* formats, StringPtr text);

// The index-language list (resource list 10046 item 1): country codes and menu items.
int16_t NormaliseLanguage(int16_t code);
int16_t LanguageMenuItem(int16_t code);
int16_t LanguageOfMenuItem(int16_t item);
// True when some country code's index language is the menu item (not a separator).
Boolean IsLanguageItem(int16_t item);
int16_t NormaliseLanguageThroughMenu(int16_t code);
// The index-language pop-up (menu 10046): the language names in menu order with the item of
// languageCode checked; false when the menu cannot be made. The pop-up's dialog item shows
// it; the menu is the caller's until DisposeIndexLanguagePopup.
Boolean BuildIndexLanguagePopup(int16_t item, DialogPtr dialog, MenuHandle* menu,
                                int16_t languageCode);
void DisposeIndexLanguagePopup(MenuHandle* menu);
// The country code of a Windows language id (0 English when not known).
int16_t CountryOfWindowsLanguage(uint16_t languageId);

// Words and default fonts, loaded once at start-up by InitLocaleStrings: each word at most 7
// characters; the text font falls back to "Helvetica", then to the second font, whose number
// is 1 when its name is empty or unknown.
struct LocaleStrings {
  unsigned char noWord[8];
  unsigned char yesWord[8];
  unsigned char falseLetters[8];
  unsigned char trueLetters[8];
  unsigned char openQuote;
  unsigned char closeQuote;
  int16_t textFont;
  int16_t textFontSize;
  int16_t secondFont;
  int16_t secondFontSize;
};
void InitLocaleStrings();
const LocaleStrings* GetLocaleStrings();

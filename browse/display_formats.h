// The text a field object shows for a number, date or time value: the stored text turned
// into the display text by the object's number, date or time format and the international
// formats of the value's file and of the display's file. The renderer, merge fields,
// copying records as text, exporting and the format dialogs' samples all come here.
//
// Files may be nil: the system's formats are used then. A text that does not read as a
// number, date or time in the value's file's formats is shown unchanged; nothing is
// reported. Results never run past the Str255 (cut at 255 characters).
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_types.h"

struct FileRecord;

// Field types the formatters act on; other types are left as they are.
constexpr int16_t kNumberValue = 2;
constexpr int16_t kDateValue = 3;
constexpr int16_t kTimeValue = 4;

// NumberFormat flags (the as-entered and currency-first flags are format_records.h's).
constexpr uint16_t kNumberThousands = 0x0002;
constexpr uint16_t kNumberNotation = 0x0004;  // currency, or percentage with kNumberPercent
constexpr uint16_t kNumberFixedDecimals = 0x0008;
constexpr uint16_t kNumberPercent = 0x0010;
constexpr uint16_t kNumberBoolean = 0x0020;
constexpr uint16_t kNumberNegativeFirst = 0x0400;  // negative form before the notation
constexpr uint16_t kNumberNegativeColour = 0x1000;
constexpr uint16_t kNumberBlankWhenZero = 0x2000;

// DateFormat kinds.
constexpr uint8_t kDateAsEntered = 0;
constexpr uint8_t kDateCustom = 1;
constexpr uint8_t kDateNumeric = 2;
constexpr uint8_t kDateLongAbbreviated = 3;  // no weekday, month abbreviated
constexpr uint8_t kDateLong = 4;             // no weekday
constexpr uint8_t kDateLongWeekday = 5;         // weekday and month abbreviated

// TimeFormat flags beyond format_records.h's.
constexpr uint16_t kTimeHours = 0x01, kTimeMinutes = 0x02, kTimeSeconds = 0x04;
constexpr uint16_t kTimeSuffixFirst = 0x20;    // the 24-hour suffix goes in front
constexpr uint16_t kTimeAmPmFirst = 0x40;      // the AM/PM text goes in front

// Padding of one-digit numbers in date and time formats.
constexpr uint8_t kPadZero = 1, kPadBlank = 2;

// The formatters replace text by its display text. findMode is the drawing pass's Find
// flag, handed to the as-entered translation (find requests are rebuilt then).
// True when the value is negative and the format asks for the negative colour.
Boolean FormatNumberText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                         const NumberFormat* format, Boolean findMode);
void FormatDateText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                    const DateFormat* format, Boolean findMode);
void FormatTimeText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                    const TimeFormat* format, Boolean findMode);

// style: a field style record (kFieldStyleSize bytes, memory order), or nil for the
// as-entered forms. fieldType 2 number, 3 date, 4 time; other types are left as they are.
// Without useFormat each format's as-entered choice is forced. True when the caller is to
// draw the text in the number format's negative colour.
Boolean FormatValueText(FileRecord* valueFile, FileRecord* displayFile, StringPtr text,
                        const uint8_t* style, int16_t fieldType, Boolean useFormat,
                        Boolean findMode);

// A sample value for the format dialogs: text (type 1, list 500; the longer items with
// textItems), number (501, the file's decimal separator), date (502) or time (503); the
// item is the sum of name's characters modulo 4, plus 1.
void SampleValueForFormat(int16_t valueType, ConstStr255Param name, StringPtr text,
                          FileRecord* file, Boolean textItems);

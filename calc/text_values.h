// Field texts read as the evaluator's numbers, dates and times with a file's formats, and
// values written back as text by their result type. The engine's Intl_ routines do the
// reading; the calling rule (which of their results count as read) is kept here.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// formats: a FileFormatBlock, handed whole to the engine.
// The file's own date, time and number formats, or the system's for nil.
const uint8_t* FormatsForFile(const FileRecord* file);

// A date text (one- and two-digit years in the 1900s): true with its day number (day 1 is
// 1 January of year 1) when the date reads in the file's form or another valid form; false
// for an impossible date, trailing characters or no date, days left unchanged.
Boolean DateTextToDays(ConstStr255Param text, int32_t* days, const uint8_t* formats);
// A time text: true with its seconds for a time in any valid form, hours of 24 and more (a
// duration) included; false when minutes or seconds reach 60 or there is no time, seconds
// left unchanged.
Boolean TimeTextToSeconds(ConstStr255Param text, int32_t* seconds, const uint8_t* formats);
// The number the file's number format finds in a text; false with 0 when it holds no digits.
Boolean TextToNumberConst(ConstStr255Param text, double* value, const uint8_t* formats);
// Types 1 (text) and 2 (number): the number text; 3 (date) and 4 (time): the integer part
// as a date or time text in the file's form; any other type leaves text as it is.
void NumberToTextByType(double value, int16_t type, StringPtr text, const uint8_t* formats);

// The small texts of the field-definition report's entries, apart from the stores they are
// read from: the type column, the summary's suffix, the serial number's template and the
// parts of a lookup and of a range.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr uint8_t kSummaryAverage = 2, kSummaryDeviation = 6, kSummaryFraction = 7;

// Column 2: the type name, for calculations, summaries and globals in parentheses after the
// kind's name ("Calculation (Number)").
void FieldTypeText(uint8_t kind, uint8_t type, Str255 text);
// The item of the summary suffixes that follows a summary with its option set: " (by
// population)" for the deviation, else the one at the summary's type; 0 for none.
int16_t SummarySuffixItem(uint8_t summaryKind);
// The serial number's template names the current value and the increment; a template that
// names no second parameter has its last "^0" made "^1", so that the increment is printed.
void SerialTemplate(Str255 text);
// The field copied and the relationship of a 13-byte lookup (each at most 5 characters).
void LookupComponents(const unsigned char* lookup, Str255 sourceField, Str255 relationshipId);
// The lower and upper bounds of a 129-byte range (each at most 63 characters).
void RangeBounds(const unsigned char* range, Str255 lower, Str255 upper);

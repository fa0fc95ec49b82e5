// Summary fields: a summary's value over a window's found set (whole, by group of a break
// field of the sort order, or running up to a record), cached below {9} of the found-set
// store until the found set, the order or a summarised value changes.
//
// Cache: {9}{0}{field key} whole found set; {9}{group path}{field key} a group (the path the
// order tree gives the group); {9}{255}{summary field key}{record id} running values and their
// checkpoints. Totals are cached under the summarised field's key, every other type under the
// summary field's. The text "?" means not computed.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Summary types.
constexpr uint8_t kSummaryTotal = 1;
constexpr uint8_t kSummaryAverage = 2;
constexpr uint8_t kSummaryCount = 3;
constexpr uint8_t kSummaryMinimum = 4;
constexpr uint8_t kSummaryMaximum = 5;
constexpr uint8_t kSummaryDeviation = 6;
constexpr uint8_t kSummaryFraction = 7;

// Modes of ComputeSummary.
constexpr uint8_t kSummaryNormal = 0;
constexpr uint8_t kSummaryTakeUnknown = 1;
constexpr uint8_t kSummaryCachedOnly = 2;
constexpr uint8_t kSummaryKeepCursor = 3;
constexpr uint8_t kSummaryAtLevel = 4;

// Program-wide: when clear nothing is computed and values read "?"; with StopOnUncomputable a
// "?" result clears SummariesAllowed for the rest of the pass (printing sets them).
extern Boolean SummariesAllowed;
extern Boolean StopOnUncomputable;

// What a layout part is to the summaries drawn in it. The layouts are above the calculation
// engine, so the program installs their answer: the kind of part partIndex of the file's
// current layout, with a sub-summary's break field key (at most 15 bytes after its length
// byte); kNoSummaryPart when the index names no part of a loaded part list.
constexpr uint8_t kNoSummaryPart = 0;
constexpr uint8_t kBodySummaryPart = 1;
constexpr uint8_t kSubSummaryPart = 2;
constexpr uint8_t kOtherSummaryPart = 3;
typedef uint8_t (*SummaryPartAnswer)(FileRecord* file, int16_t partIndex, unsigned char* breakField);
// nil removes it: every part index then counts as no part.
void SetSummaryPartAnswer(SummaryPartAnswer answer);
// The level a part gives: a sub-summary its break field's place in the sort order
// (kNotInSortOrder when the field is not in it), the body and no part -1 (per record), any
// other part 0 (the whole found set).
int16_t SummaryLevelOfPart(FileRecord* file, int16_t partIndex);

// True when the user cancelled. partOrLevel: the index of the layout part being drawn (-1
// none), its level as SummaryLevelOfPart gives it; with mode 4 the sort level itself.
// treeCursor: the caller's order-tree slot at the record (sorted found sets); in a summary
// sort it is first moved onto recordId, except in modes 3 and 4. While the file prints or
// counts pages (its printJob word set) the walk shows no progress dialog; Escape still stops
// it.
Boolean ComputeSummary(FileRecord* file, const unsigned char* recordId, const unsigned char* summaryField,
                       int16_t partOrLevel, StringPtr value, uint8_t mode, uint8_t resultType,
                       uint8_t treeCursor);
void InvalidateSummaries(FileRecord* file);
void InvalidateSortedSummaries(FileRecord* file);
void InvalidateFieldSummaries(FileRecord* file, const unsigned char* fieldKey);

// The formulas the summaries use, for their tests: standard deviations of n values with sum
// and sum of squares (a variance rounding makes negative counts as 0).
double PopulationDeviation(long double n, long double sum, long double sumOfSquares);
double SampleDeviation(long double n, long double sum, long double sumOfSquares);

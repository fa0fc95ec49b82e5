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

// True when the user cancelled. partOrLevel: -1 per record (or no part), 0 the whole found
// set; with mode 4 the sort level of the group. treeCursor: the caller's order-tree slot at
// the record (sorted found sets).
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

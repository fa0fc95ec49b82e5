// Find requests and found sets: the checks and translation of criterion text, the record-list
// algebra, and Perform Find over a window's request list.
//
// Requests ({6}{5} of the found-set store): one record per request, in key order; below it one
// record per filled field (key: the FieldRefKey, data: the criterion text); a kind-0 record
// marks an omit request. Found set ({7}): one empty record per found record id.
// Scratch lists ({254}{n} of the temporary store): 1 the request's matches, 2 the criterion's,
// 3 a related criterion's in the related file, 4 one related value's, 5 and 6 the scan store
// and its result.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

constexpr ErrorNumber kInvalidDateTerm = 500;
constexpr ErrorNumber kInvalidTimeTerm = 501;
constexpr ErrorNumber kInvalidNumberTerm = 502;
constexpr ErrorNumber kInvalidRequest = 508;
constexpr ErrorNumber kNoCriteria = 400;
constexpr int16_t kFindProgressDialog = 284;

// formats: a file's format block.
ErrorNumber CheckFindRequestText(uint8_t fieldType, const uint8_t* formats, ConstStr255Param text);
// Rewrites the date terms of a date criterion from one file's date format to another's.
void TranslateFindRequestText(uint8_t fieldType, const uint8_t* fromFormats, const uint8_t* toFormats,
                              StringPtr text);
Boolean RequestHasDuplicatesOperator(ConstStr255Param text, uint8_t fieldType);

// 0 done (the found set may be empty), 1 cancelled, 400 no request had a criterion or one
// could not be evaluated.
ErrorNumber PerformFindRequests(FileRecord* file, FileNumber requests, FileNumber results);
// list := list ∩ other; true when list is not empty.
Boolean IntersectRecordLists(FileNumber list, FileNumber other);
void UnionRecordLists(FileNumber into, FileNumber from);
void SubtractRecordList(FileNumber from, FileNumber list);
// The criterion in the long-value cursor's text judged record by record (fields the index
// cannot serve): 1 some matched, 0 none, 5 the field cannot be scanned, 6 cancelled, or an
// engine result.
uint8_t ScanRecordsForCriterion(FileRecord* file, ConstStr255Param criterion,
                                const unsigned char* fieldRefKey, FileNumber target);

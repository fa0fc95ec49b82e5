// The contents of a new labels or envelope layout (dialog 5290): one text with merge fields,
// inserted at the selection and kept within the label's lines.
#pragma once

#include <cstdint>
#include <string>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kLabelContentsDialog = 5290;
constexpr int16_t kContentsRelationship = 3, kContentsFields = 4, kContentsFirstCaption = 5,
                  kContentsLastCaption = 10, kContentsClear = 11, kContentsText = 12,
                  kContentsInsertField = 13;
// A text reaching this many characters takes no more insertions.
constexpr int32_t kContentsTextLimit = 32760;
// "There is only room for ^0 lines of text on this layout. ..."
constexpr int16_t kTooManyLabelLines = 3402;

// "<<" name ">>": a merge field of the text.
std::string MergeFieldText(ConstStr255Param name);
// Replaces characters start..end of text (CR line ends) by insertion, unless the text would
// reach kContentsTextLimit characters; start and end then both lie after the insertion.
// False when nothing was inserted.
bool InsertContentsText(std::string* text, int32_t* start, int32_t* end, const std::string& insertion);
// Cuts text after its maximumLines-th line, that line's CR included; true when it was cut.
bool CutContentsToLines(std::string* text, int16_t maximumLines);

// The contents dialog of a new labels or envelope layout: on OK the text, at most
// maximumLines lines, is left as the merge text below kind 254. False on Cancel.
Boolean LabelContentsDialog(FileRecord* file, int16_t maximumLines);

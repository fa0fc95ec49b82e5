// The fields a new layout's build places, in order, as field reference keys (relationship,
// field key, repetition 1).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tb_types.h"

struct FileRecord;

// The level below the window's write-settings store where the New Layout dialogs leave
// their results for the build (the chosen fields, the label record, the merge text).
constexpr uint8_t kNewLayoutHandOverKind = 254;
// The field order dialog's working level beside it.
constexpr uint8_t kFieldOrderWorkKind = 255;

// Field view orders of the file record.
constexpr uint8_t kCreationOrder = 0, kNameOrder = 1, kTypeOrder = 2, kCustomOrder = 3;

// Every field of the file in the view order.
std::vector<std::string> FieldsInViewOrder(FileRecord* file, uint8_t order);
// The fields whose keys follow fieldKey, in key order (those defined since it was taken).
std::vector<std::string> FieldsDefinedAfter(FileRecord* file, ConstStr255Param fieldKey);
// The chosen-field list of the hand-over level, in key order.
std::vector<std::string> ChosenFields(FileRecord* file);
// Deletes the hand-over level of the write-settings store.
void DeleteHandOverLevel(FileRecord* file);

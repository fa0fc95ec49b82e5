// The Specify Field dialog (5013): which field a field object shows, or which field a merge
// field names, from the layout's file or a related one, with the offer of a label.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kSpecifyFieldDialog = 5013;
constexpr int16_t kSpecifyFieldList = 3, kSpecifyFieldCreateLabel = 4, kSpecifyFieldRelationship = 5;

// Shows the dialog with the field key names preselected (key: a field reference key, room
// for a Str255). createLabel on entry: the check box is offered, marked by the window's
// create-label preference; on exit it holds the box's state. Without allowRelationships
// the relationship is dropped. True when OK was clicked with a field chosen: key then names
// it with repetition 1. A list that cannot be made reports error 2 and gives false.
Boolean SpecifyFieldDialog(FileRecord* file, StringPtr key, Boolean* createLabel, Boolean allowRelationships);
// The dialog for the field object at index, and its answer: the field given (and a label),
// or, cancelled, a new or just duplicated object removed and nothing left to undo.
void SpecifyFieldForObject(FileRecord* file, int16_t index);
// The dialog for a merge field: text (room for a Str255) becomes "<<" name ">>".
Boolean ChooseMergeField(FileRecord* file, StringPtr text);

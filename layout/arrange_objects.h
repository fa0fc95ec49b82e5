// The arrange commands: groups, locks, the stacking order (the array order, index 0 at the
// back) and alignment of the selected objects of the window's current layout.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// Undo "Group". group 1: the selection becomes one group at the front (a selection that is
// exactly one group stays as it is); a locked object makes the whole group locked; nothing
// when the two markers cannot be added. group 0: the selected unlocked groups lose their
// markers (a button asks first), their members staying selected.
void GroupSelectedObjects(FileRecord* file, Boolean group);
// Undo "Lock": every selected object locked or unlocked.
void LockSelectedObjects(FileRecord* file, Boolean lock);
// Undo "Reorder" unless noUndo: the selected objects, in blocks of adjacent selected ones
// (groups whole), towards the front or the back, all the way or past the next overlapping
// object.
void ReorderSelectedObjects(FileRecord* file, Boolean toFront, Boolean oneStep, Boolean noUndo);
// Undo "Align": the unlocked selected objects aligned to the locked ones (or, without any,
// to all of them) or distributed, by the window's two alignment modes.
void AlignSelectedObjects(FileRecord* file);

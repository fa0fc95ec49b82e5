// The selection of a window's current layout (the selected bit of its objects and the
// window's selected count) and the edits of whole selections: delete, duplicate, move,
// resize, keeping the selection on the layout, and the building blocks Undo reuses.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// The offset of the next Duplicate: the grid spacing after a selection by type, plus every
// move since.
struct DuplicateOffsetRecord {
  int16_t h, v;
  Boolean reset;
};
extern DuplicateOffsetRecord DuplicateOffset;

// Selects (select set) or deselects objects by type from the front: with a mask of 0 every
// object, else those outside every group whose type's bit is set (the group markers' bits are
// ignored); the others are deselected. The object at skipIndex (a group's end marker: the
// whole group) is left alone. Handles are drawn or erased with draw.
void SelectObjectsByType(FileRecord* file, int16_t skipIndex, Boolean select, Boolean draw,
                         uint16_t typeMask);
// Counted from the selected bits; 0 when the objects cannot be had.
int16_t CountSelectedObjects(FileRecord* file);
// With exactly one object selected its record and index (true); false otherwise.
Boolean GetSingleSelectedObject(FileRecord* file, LayoutObject* object, int16_t* index);
// For a context menu opened from the keyboard: the centre of the front-most selected
// object in the whole window's coordinates, the window scrolled first when the centre is
// out of view; false (0, 0) with nothing selected.
Boolean SelectionContextPoint(FileRecord* file, Point* point);
// The union of the selected objects' rectangles; with all 0 only of those whose locked bit
// equals locked. (0, 0, 0, 0) for none.
void SelectionBounds(FileRecord* file, Rect* bounds, Boolean all, Boolean locked);
// Grows into by r taken with its corners in order; the first rectangle (any false) is taken
// as it is, and any becomes true.
void UnionBounds(Rect* into, const Rect& r, bool* any);
// Deselects everything (ending an edit, deselecting the part as asked).
void ClearLayoutSelection(FileRecord* file, Boolean endEdit, Boolean deselectPart);
// The selection changed: kept on the layout (checkPlacement), shown in the Size palette, the
// format shown recomputed (reloadFormat).
void SelectionChanged(FileRecord* file, Boolean reloadFormat, Boolean checkPlacement);

// Undo kind 4: every unlocked selected object is deleted; locked ones stay selected.
void DeleteSelectedObjects(FileRecord* file);
// Undo kind 3: copies of the selected objects, offset by DuplicateOffset (the grid spacing
// unless repeatOffset), become the selection.
void DuplicateSelectedObjects(FileRecord* file, Boolean repeatOffset);
// Undo kind 10 (unless continuing the previous move): the unlocked selected objects move;
// taken back silently when the layout cannot hold them.
void MoveSelectedObjects(FileRecord* file, int16_t dh, int16_t dv, Boolean continuePrevious);
// Undo kind 9: the selected objects mapped from oldRect to newRect (a line mirrored on one
// axis changes direction; fields and portals keep their repetitions and rows).
void ResizeSelectedObjects(FileRecord* file, const Rect* oldRect, const Rect* newRect,
                           int16_t handle, Boolean minimumSizes);
// Moves the unlocked selected objects; nothing is recorded.
void OffsetSelectedObjects(FileRecord* file, int16_t dh, int16_t dv);
// True when bounds lie on the layout, or could be placed there (the selection moved with
// them). Otherwise false, and with undoWhenRefused the last action is undone and Undo
// cleared.
Boolean KeepSelectionOnLayout(FileRecord* file, Rect* bounds, Boolean mayPlace, Boolean undoWhenRefused);

// One object each, following the window's undo kind and direction.
void MarkObjectDeleted(FileRecord* file, LayoutObject* object, Boolean draw);
void OffsetObjectByDirection(FileRecord* file, LayoutObject* object, int16_t dh, int16_t dv);
void LockObjectByDirection(FileRecord* file, LayoutObject* object, Boolean draw);
// Undo and Redo of creations, deletions and locking: every changed object passed on.
void UndoObjectChanges(FileRecord* file);

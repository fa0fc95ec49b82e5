// Operations on the objects of a horizontal band of the window's current layout, used when
// parts change height or are deleted and when fields are placed down the body.
#pragma once

#include <cstdint>

struct FileRecord;

// Moves vertically by dv every object not deleted whose top lies in [top, bottom), and every
// entry of a group whose end marker's top lies there; a group whose end marker lies outside
// is left whole. Moved objects are marked changed.
void ShiftObjectsInBand(FileRecord* file, int16_t top, int16_t bottom, int16_t dv);
// Marks the same objects deleted and changed (deselected, the selected count lowered).
void DeleteObjectsInBand(FileRecord* file, int16_t top, int16_t bottom);
// The largest bottom of the objects not deleted whose top lies above y; 0 when none (or the
// objects cannot be had).
int16_t LowestObjectBottomAbove(FileRecord* file, int16_t y);

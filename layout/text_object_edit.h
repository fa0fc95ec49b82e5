// A text object edited in place on the layout: the shared editing record loaded with its
// text at the window's zoom, the object growing with what is typed (sideways, or only
// downwards when it has a fixed width), and at the end the text stored and the rectangle
// fitted to it. Also the scan that marks text with tabs, merge fields or symbols.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// textOptions bits kept here (kTextWraps is the fixed width, kTextMultiLine the reflow's).
constexpr uint16_t kTextHasTab = 0x0004;
constexpr uint16_t kTextEditPending = 0x0020;  // cleared when an edit ends
// The locked-object error.
constexpr int16_t kLockedObjectsError = 3406;

// Starts editing the text object at index (nothing for another type; 3406 for a locked
// one, reported). fixedWidth gives the object a fixed width. 0 otherwise.
int16_t BeginTextObjectEdit(FileRecord* file, int16_t index, int16_t fixedWidth);
// Ends the layout text edit: the text stored, the rectangle fitted, the object selected when
// asked (not inside a group); an empty object with no frame and no fill is removed.
void EndTextObjectEdit(FileRecord* file, Boolean selectObject);
// The editing record's view rectangle (layout focus pixels) and the edited index; false
// when no layout text is edited.
Boolean ActiveTextObjectRect(Rect* rect, int16_t* index);
// The index of the object being edited, -1 none.
int16_t EditedTextObjectIndex();
// Sets kTextHasTab and kTextHasMergeFields from text; a text that gains merge fields or
// symbols gets the DefaultFormat's number, date and time formats in style (its 138 bytes).
void ScanTextSymbols(FileRecord* file, uint16_t* options, const unsigned char* text, int32_t length,
                     unsigned char* style);
// Whether the object at index lies inside a group (objects: the locked array).
Boolean IsInsideGroup(int16_t index, Handle objects);
// A key typed while a layout text object is edited (keyCode: the key itself, 0 when not
// known): Enter ends the edit with the object selected, every other key goes to the text
// (the Escape key itself types nothing). False when no layout text is edited.
Boolean TextObjectKeyDown(FileRecord* file, int16_t key, uint16_t modifiers, uint8_t keyCode = 0);

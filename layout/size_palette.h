// The Size palette: the left, top, right, bottom, width and height of the front window's
// selection in its unit, measured from the paper's edges, each of which can be typed over to
// move or resize the selection (or, with a part selected, the part's bottom and height).
// SizePaletteShowRect and SizePaletteShowPoint are declared with the drag trackers' services
// (layout_mode_passes.h); DrawSizePalette, SizePaletteMouseDown and SizePaletteKey with the
// shell's (pending_services.h).
#pragma once

#include <cstdint>
#include <string>

#include "tb_events.h"
#include "tb_ports.h"
#include "tb_types.h"

struct FileRecord;

// Items: 0 left, 1 top, 2 right, 3 bottom, 4 width, 5 height (1, 3 and 5 vertical).
constexpr int16_t kSizeItemCount = 6;
constexpr int16_t kSizeLeft = 0, kSizeTop = 1, kSizeRight = 2, kSizeBottom = 3, kSizeWidth = 4,
                  kSizeHeight = 5;

struct SizePaletteState {
  uint8_t editedItem;
  Rect itemRects[kSizeItemCount];
  int16_t values[kSizeItemCount];    // layout units
  Fixed shownValues[kSizeItemCount]; // in the unit, as shown
  // The value being typed: its text and selection, while editing is set.
  Boolean editing;
  std::string entry;
  int16_t selStart, selEnd;
};

// None while the palette is hidden.
extern SizePaletteState* SizePalette;
extern FileRecord* SizePaletteFile;
// The palette window's port; nil while it has no window (nothing is drawn then).
extern GrafPtr SizePalettePort;

// Shows the palette for file's selection, or hides it (an entry being typed is abandoned).
// False when the state could not be made.
Boolean ToggleSizePalette(FileRecord* file, Boolean show);
Boolean SizePaletteIsBlank();
void ClearSizePalette();
// Stores the six values and shows each in the unit; boxes whose shown value changed are
// redrawn. An entry being typed is abandoned first.
void SetSizePaletteValues(const Rect* rect, int16_t width, int16_t height);

// Starts typing into item: its value as text, all of it selected when asked.
void BeginSizeEntryEdit(int16_t item, Boolean selectAll);
// Takes item's typed value, applies it, and moves the entry to next.
void CommitSizePaletteEntry(int16_t item, int16_t next, Boolean selectAll);
// Moves the selection by the differences, or resizes it from bounds to resized.
void ApplySizePaletteChange(FileRecord* file, Boolean resize, const Rect* bounds,
                            const Rect* resized, int16_t dh, int16_t dv);
// A press in the palette (point in its own coordinates) and a typed key.
void SizePaletteClick(Point point, uint16_t modifiers);
void SizePaletteMouseDown(const EventRecord* event);
void SizePaletteKey(int16_t key, uint16_t modifiers);
void DrawSizePalette();

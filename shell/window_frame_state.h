// What a document window keeps beside its file record for its frame: the scroll bars and
// the grow box, the zoom to return to from 100 %, the layout tool, the last scroll values
// and the book's number entry. One per window slot, cleared when the scroll bars are made.
#pragma once

#include <cstdint>

#include "scroll_rules.h"
#include "tb_types.h"

struct FileRecord;

struct WindowFrameState {
  void* horizontalBar;  // control id 1
  void* verticalBar;    // control id 2, with the 32-bit "BigCtl" block
  void* growBox;        // of the class "ZTDB3GROW"
  uint8_t horizontalPresent, verticalPresent;
  int16_t rememberedZoom;  // the zoom box returns here from 100
  Boolean zoomChanged;
  int16_t tool;  // 1 the pointer
  Boolean toolLocked;
  int16_t lastHorizontal;  // the last scroll values, for the deltas of the next scroll
  int32_t lastVertical;
  int16_t lastWidth, lastHeight;  // the client size the bars were last laid out for
  Boolean enteringNumber;         // the book's number box takes keys
  int16_t scrollLock;             // while above 0 a scroll only invalidates what it uncovers
  unsigned char numberText[kBookNumberDigits + 1];  // length byte and up to 8 digits
};

// Nil for a file outside the file table.
WindowFrameState* FrameStateOf(const FileRecord* file);
// A new window's state: no bars yet, 100 %, the pointer tool.
void ResetFrameState(const FileRecord* file);

// Whether a scroll draws what it uncovers at once: not while painting is postponed (a
// script runs, a paint is under way, the window's drawing is suspended) or scrolls are
// locked; then the uncovered part waits in the update region.
Boolean ScrollDrawsAtOnce(const FileRecord* file);

// View option bit 27: the zoom controls ignore the mouse.
constexpr uint32_t kViewZoomLocked = 1u << 27;
// The window's view option bits (its window settings); 0 for a file outside the table.
uint32_t FrameViewOptions(const FileRecord* file);
void SetFrameViewOption(const FileRecord* file, uint32_t bit, Boolean on);

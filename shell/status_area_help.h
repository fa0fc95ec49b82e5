// The help lookup of the status area: which element a point is on, its help context (the
// mode's, 170 Browse, 171 Layout, 172 Find, 173 Preview) and its help kind from HLPX 1100.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tb_types.h"

struct FileRecord;

constexpr int16_t kStatusHelpResource = 1100;
constexpr size_t kStatusHelpBytes = 37;

struct StatusHelpState {
  uint8_t mode;
  Boolean statusShown;
  Boolean paused;         // a script is paused in the window
  Boolean cancelAllowed;  // ... and may be cancelled
};

struct StatusHelp {
  uint16_t context;
  uint8_t kind;  // 0 none, 1 status area, 2 zoom controls, 3 status switch, 4 mode pop-up,
                 // 5 part-label switch
  Rect rect;     // the element, or the union of its pair
};

// Searches regions 0 to 35 (and Layout mode's tool buttons) for point; false when it lies
// on none or the help bytes are not all there.
Boolean StatusHelpAt(const StatusHelpState& state, const Rect regions[], const uint8_t* kinds,
                     size_t kindCount, Point point, StatusHelp* help);

// The same for a window, over the regions as last laid out and the resource library's bytes
// (Windows only, with the status area's drawing).
Boolean StatusAreaHelp(FileRecord* file, Point point, uint16_t* context, uint8_t* kind, Rect* rect);

// Storage of the toolbox layer's record of one window. The program allocates it (its
// tables of document windows) and hands it over when a window is made; it reads only
// the fields below, through the toolbox layer's window routines. The port comes first,
// so a window's record is its drawing port.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tb_ports.h"
#include "tb_types.h"

// Window kinds of the kind word.
constexpr int16_t kWindowKindFree = 0;
constexpr int16_t kWindowKindList = 2;
constexpr int16_t kWindowKindDocument = 8;
constexpr int16_t kWindowKindFloating = 9;
constexpr int16_t kWindowKindFloatingTool = 10;

constexpr int32_t kWindowRecordSize = 320;

struct WindowRecord {
  GrafPort port;          // the window's port; port.dc is its device context
  void* window;           // the Windows window handle; nil until the window exists
  void* invalidRegion;    // region waiting to be painted
  uint8_t regionPending;  // 1 while invalidRegion holds a pending region
  uint8_t visible;        // 1 while the window is shown
  int16_t kind;           // kWindowKind*
  intptr_t refCon;        // the owner's reference value (a document window: its file record)
  uint16_t eraseSuppressed;  // non-zero: the next paint does not erase; cleared after it
  uint8_t toolboxPrivate[kWindowRecordSize - sizeof(GrafPort) - 3 * sizeof(void*) - 6];
};

static_assert(sizeof(WindowRecord) == kWindowRecordSize, "window record storage size");
static_assert(offsetof(WindowRecord, port) == 0, "a window's record is its port");

// Storage of the toolbox layer's record of one window. The program allocates it (its
// tables of document windows) and hands it over when a window is made; it reads only
// the fields below, through the toolbox layer's window routines.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Window kinds of the kind word.
constexpr int16_t kWindowKindFree = 0;
constexpr int16_t kWindowKindList = 2;
constexpr int16_t kWindowKindDocument = 8;
constexpr int16_t kWindowKindFloating = 9;
constexpr int16_t kWindowKindFloatingTool = 10;

constexpr int32_t kWindowRecordSize = 320;

struct WindowRecord {
  void* window;           // the Windows window handle; nil until the window exists
  void* portDC;           // device context of the window's port
  void* invalidRegion;    // region waiting to be painted
  uint8_t regionPending;  // 1 while invalidRegion holds a pending region
  uint8_t visible;        // 1 while the window is shown
  int16_t kind;           // kWindowKind*
  intptr_t refCon;        // the owner's reference value (a document window: its file record)
  uint8_t toolboxPrivate[kWindowRecordSize - 20];
};

static_assert(sizeof(WindowRecord) == kWindowRecordSize, "window record storage size");

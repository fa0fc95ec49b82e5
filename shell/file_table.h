// The file and window tables and the current file. (Only what is used so far is
// declared here; a FileRecord holds further fields.)
#pragma once

#include <cstdint>

#include "tb_types.h"
#include "tb_windows.h"

constexpr int8_t kFreeFileSlot = int8_t(0x80);

// Modes of a document window.
constexpr uint8_t kBrowseMode = 0;
constexpr uint8_t kFindMode = 1;
constexpr uint8_t kLayoutMode = 2;
constexpr uint8_t kPreviewMode = 3;

struct FileRecord {
  int8_t mainFileNumber;  // kFreeFileSlot when the slot is free
  uint8_t mode;
  WindowRecord* window;
  GrafPtr secondaryPort;  // when set, drawing for the file goes here
  int16_t zoom;           // percent, 100 = actual size
  uint8_t focusArea;      // area last focused, 0 = none
  Point scrollPosition;
  Rect areaRect;
};

extern FileRecord* CurrentFile;
// The current file's window, kept twice: as the current window and as the current
// document port.
extern WindowRecord* CurrentWindow;
extern WindowRecord* CurrentDocumentPort;

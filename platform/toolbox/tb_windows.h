// The toolbox layer's window record: a port first, so a window's record is its port.
#pragma once

#include "tb_ports.h"

constexpr int16_t kFreeWindowKind = 0;
constexpr int16_t kListWindowKind = 2;
constexpr int16_t kDocumentWindowKind = 8;

struct WindowRecord {
  GrafPort port;
  void* window;    // the Windows window handle
  int32_t refCon;  // for a document window its FileRecord
  int16_t kind;
  Boolean visible;
};

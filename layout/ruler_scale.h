// The graphic rulers' scale: which bands a window shows, the step and origin of its unit at
// the window's zoom, where each unit and tick falls and how long it is, and the numbers
// written at the units. No drawing here (rulers.h draws what this lays out).
#pragma once

#include <cstdint>
#include <vector>

#include "ruler_unit_values.h"
#include "tb_types.h"

struct FileRecord;

struct RulerInfo {
  int16_t stepH, stepV;          // screen pixels per unit
  Fixed stepHFixed, stepVFixed;  // the same in 16.16
  int16_t subdivisions;          // ticks per unit: 8 inches, 4 centimetres, 10 pixels
  uint8_t unit;                  // MeasurementUnit
  uint8_t flags;                 // ruler flags (window_content.h)
  Rect area;                     // GetRulerAreaRect
  Fixed originH, originV;        // where the scale's zero lies
  Rect textBand;
  FileRecord* file;
};

// The window's unit (MeasurementUnitOf, SetMeasurementUnit) is kept with the unit values.

// The bands the window shows in its mode: 1 the text ruler, 2 horizontal, 4 vertical.
void RulersShown(FileRecord* file, uint8_t* flags);
// For CurrentFile's zoom (the rulers are drawn for the current window).
void GetRulerInfo(FileRecord* file, uint8_t flags, RulerInfo* info);

// Where the layout's zero (the layout focus's origin) lies in the ruler area's coordinates.
Point RulerLayoutZero(FileRecord* file);

// The unit a pixel of the axis lies in (truncating), and the pixel unit n starts at.
int32_t RulerUnitAt(const RulerInfo& info, int32_t pixel, Boolean vertical);
int32_t RulerUnitPosition(const RulerInfo& info, int32_t n, Boolean vertical);

// The bands a tick length is measured for.
enum class RulerVariant : uint8_t { kGraphic, kUnderTextRuler, kTextScale };
// Tick k of a unit (0 the unit's own).
int16_t RulerTickLength(const RulerInfo& info, int16_t k, RulerVariant variant);
// The number written at unit n: times 100 in pixels, times the unzoom factor below 100 %.
int32_t RulerNumberValue(const RulerInfo& info, int32_t n);

struct RulerTick {
  int32_t position;  // along the axis, ruler-area coordinates
  int16_t k;         // 0 the unit's own tick
  int16_t length;
  int32_t unit;      // the unit whose tick it is (subdivisions lie before it)
};
// Every tick of units first .. last of one band: the unit's own tick, then its subdivisions
// k = 1 .. subdivisions - 1 at k steps of the rounded step before it.
void LayOutRulerTicks(const RulerInfo& info, Boolean vertical, int32_t first, int32_t last,
                      RulerVariant variant, std::vector<RulerTick>* ticks);
// The first and last unit a band draws: from the area's start to its end (plus the layout's
// fixed margin where it has one) and two more.
void RulerUnitRange(const RulerInfo& info, Boolean vertical, int32_t* first, int32_t* last);

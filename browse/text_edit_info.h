// The edit session's display settings handed to the editing record: its background, what
// it edits, the insets between the frame and the text and whether it has a scroll bar.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_qte.h"
#include "tb_types.h"

// Kinds the engine is told: a plain text, a layout text object, a field.
constexpr int16_t kTextInfoPlain = 0, kTextInfoTextObject = 1, kTextInfoField = 2;
// The background put behind a transparent text whose colour is nearest to white, so that
// the text being typed stays visible.
constexpr RGBColor kAlternativeTextBackground{0x3333, 0x3333, 0x3333};

struct TextInfoSettings {
  int16_t pattern;
  RGBColor background;
  int16_t kind;
};

// What the session's pattern and colour and the edited object's text format (nil: none)
// give: a transparent background under a text nearest to white becomes the solid
// alternative; the kind is 0 when plain, else the session's.
TextInfoSettings TextInfoFor(int16_t pattern, ColorValue background, const TextFormat* format,
                             uint8_t editKind, Boolean plain);
// Passes the session's settings to the active text record (ActiveTextEdit), drawing it
// when drawNow is set. format is the edited object's text format (nil: none).
void SetActiveEditInfo(const TextFormat* format, Boolean plain, Boolean drawNow);

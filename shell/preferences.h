// Program preferences read from HALVARD.INI. (Only what is used so far is declared.)
#pragma once

#include <cstdint>

// Bit 0 ("Lock Tools"): layout tools stay chosen after one use.
constexpr uint16_t kPrefLockTools = 0x01;
// Bit 4 ("Expand"): content is scaled by the screen resolution.
constexpr uint16_t kPrefExpand = 0x10;
// Bit 7 ("Enable drag and drop text selection"): selected text may be dragged.
constexpr uint16_t kPrefDragText = 0x80;
// Bit 6 ("Hide Template Dialog"): New and start-up skip the template chooser.
constexpr uint16_t kHideTemplateDialogBit = 0x40;

extern uint16_t PreferenceFlags;
// Ticks between engine flushes; 0 = flush at idle time ("Save Changes" 0).
extern int32_t FlushIntervalTicks;

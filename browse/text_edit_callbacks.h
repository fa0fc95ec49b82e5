// The procedures that tie the shared editing record to its window: auto-scroll while a
// selection is dragged, the field's scroll bar, how far a growing text may go down,
// the rulers, and scrolling a rectangle into view (their rules: text_format_rules.h).
#pragma once

#include <cstdint>

#include "tb_qte.h"
#include "text_format_rules.h"
#include "tb_types.h"

// The installed procedures of the editing record.
Boolean EditingTextClick(QTEHandle te, Point mouse);
void EditingTextControl(QTEHandle te, int32_t scrollPosition);
Boolean EditingTextBottomLimit(QTEHandle te, int16_t* newBottom, Boolean* out);
void EditingTextRulerUpdate(QTEHandle te);
void EditingTextScroll(QTEHandle te, const Rect* wanted);
// The editing record's error procedure as installed (text_edit_error.h).
void EditingTextErrorInWindow(QTEHandle te, int16_t code);
// The editing record's six procedures (its error procedure included), installed by the
// start-up right after InitSharedTextEdit, where the window's scrolling is linked in.
void InstallEditingTextProcs(QTEHandle te);

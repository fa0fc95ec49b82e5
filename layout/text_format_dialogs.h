// The format dialogs of Layout mode: Text Format (5010), Paragraph (5023), Tabs (5024),
// Number Format (5025), Date Format (5005) and Time Format (5006), the sample they draw, and
// the commands that run them on the current format (gDefaultFormat) and apply the result.
// The dialogs work on the caller's copies; only the commands write gDefaultFormat.
#pragma once

#include <cstdint>

#include "dialogs.h"
#include "format_records.h"
#include "tb_menus.h"
#include "tb_styles.h"
#include "tb_types.h"

struct FileRecord;

// Sample kinds: what the sample shows, and the kind the Text Format dialog is opened with.
constexpr int16_t kTextSample = 1, kNumberSample = 2, kDateSample = 3, kTimeSample = 4;

// The sample area of a format dialog's user item, drawn from gWorkFormat: a sunken frame
// on the face colour, the text laid out in the shared drawing record (kind 1; paraStyle,
// nil for none, is used when the format keeps its own) or the formatted number, date or
// time on one line, vertically centred.
void DrawFormatSample(FileRecord* file, DialogPtr dialog, int16_t userItem, int16_t sampleKind,
                      const ParaStyle* paraStyle);

// The sample item of an open format dialog gets a port of its own that DrawFormatSample
// paints whenever the dialog paints; forgotten again before the dialog is disposed.
void InstallFormatSampleItem(DialogPtr dialog, int16_t userItem, FileRecord* file,
                             int16_t sampleKind, const ParaStyle* paraStyle);
void ForgetFormatSampleItem(DialogPtr dialog);

// Text Format: true when the user ended with OK or "Pa&ragraph..." (then *paragraphRequest,
// which may be nil, is true); format is read back on both, put back as it was on Cancel.
// paraStyle (may be nil) enables the Paragraph button; sampleParaStyle (may be nil) is the
// sample's.
Boolean TextFormatDialog(FileRecord* file, int16_t sampleKind, Boolean* paragraphRequest,
                         const ParaStyle* paraStyle, TextFormat* format,
                         const ParaStyle* sampleParaStyle);
// The current format's text format edited and applied (attribute 24); the Paragraph
// dialog follows when the user asked for it.
void DoTextFormat(FileRecord* file);

// A text colour as the swatches' colour (0x00BBGGRR) and back.
inline uint32_t ColourRefOf(ColorValue c) {
  return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}
inline ColorValue ColourValueOf(uint32_t c) {
  return ColorValue{uint8_t(c & 0xFF), uint8_t(c >> 8 & 0xFF), uint8_t(c >> 16 & 0xFF), 0};
}

// Paragraph: the current format's text format and paragraph style edited; on OK applied
// (ApplyFormatCommand 23) and the rulers marked; "Tab&s..." goes on to the Tabs dialog.
// startAtIndents focuses the indents first; live: a text is being edited (Apply shown).
void DoParagraphFormat(FileRecord* file, Boolean startAtIndents, Boolean live);
// True when something was accepted or applied; *tabsRequest (may be nil): left by "Tab&s...".
Boolean ParagraphDialog(FileRecord* file, Boolean startAtIndents, Boolean live,
                        Boolean* tabsRequest, ParaStyle* paraStyle, TextFormat* format);
// Tabs: tabIndex the stop to show first (-1: the first); on OK applied (ApplyFormatCommand 21).
void DoTabsFormat(FileRecord* file, int16_t tabIndex, Boolean live);
Boolean TabsDialog(FileRecord* file, int16_t tabIndex, Boolean live, ParaStyle* paraStyle,
                   TextFormat* format);
// Apply in the Paragraph (attribute 23) and Tabs (21) dialogs: both copied into
// gDefaultFormat and carried into the edited text, else in Layout mode the selection; the
// text ruler follows.
void ApplyParagraphChange(FileRecord* file, const ParaStyle& paraStyle, const TextFormat& format,
                          int16_t attribute);

// Number, date and time: the caller's record and text format; true on OK. *textChanged is
// set once the Text Format dialog opened from the dialog was accepted (even if the dialog
// is then cancelled).
Boolean NumberFormatDialog(FileRecord* file, NumberFormat* number, TextFormat* text,
                           Boolean* textChanged);
Boolean DateFormatDialog(FileRecord* file, DateFormat* date, TextFormat* text,
                         Boolean* textChanged);
Boolean TimeFormatDialog(FileRecord* file, TimeFormat* time, TextFormat* text,
                         Boolean* textChanged);
// Menu 13000 of the Number Format dialog: item style + 1 is "-1234" in negative style 0 to 4;
// a result beginning with "-" gets a space in front (the item would be a separator line).
MenuHandle NewNegativeStylesMenu(FileRecord* file);
// The current format's number (25), date (26) or time (27) format edited and applied, then
// its text format (24, without undo) when it changed on the way. Cancel changes nothing.
void DoNumberFormat(FileRecord* file);
void DoDateFormat(FileRecord* file);
void DoTimeFormat(FileRecord* file);

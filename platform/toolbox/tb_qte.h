// The styled-text engine: a record holds a text of up to 64000 characters (Macintosh
// set, 13 ends a paragraph), its character style runs and one paragraph style per
// paragraph, lays it out in word-wrapped lines inside a destination rectangle and shows
// it through a view rectangle of a drawing port (tb_ports.h).
//
// Style scrap (a handle, memory order): i16 run count, then 20-byte runs:
//     0 i32 first character   4 i16 line height   6 i16 ascent   8 i16 font number
//    10 u8 face (1 bold, 2 italic, 4 underline)  11 u8 filler    12 i16 size
//    14 RGBColor colour (three u16)
// Runs come in ascending order of first character, the first at 0. Paragraph scrap: see
// tb_styles.h (i16 count, 276-byte runs, each starting a paragraph).
//
// Scraps handed in (QTESetRecord, QTEInsert) may come from files or other programs:
// a scrap whose count does not fit its handle, whose offsets do not ascend from 0 within
// the text, or whose values are out of range is dropped whole (the text stays, plain),
// and the record's error procedure hears kQTEErrBadStyleScrap or kQTEErrBadParaScrap.
// Nothing is ever read or written past a scrap's block.
//
// Selection offsets beyond the text (callers pass 64000 for "to the end") are pinned to
// the text's length. Every routine accepts a nil record and then does nothing.
#pragma once

#include "tb_api.h"
#include "tb_ports.h"
#include "tb_styles.h"
#include "tb_types.h"

typedef struct QTERecord* QTEHandle;

constexpr int32_t kQTEMaxTextLength = 64000;
constexpr int32_t kQTEMaxStyleRuns = 8000;
constexpr int32_t kQTESizeLimit = 64000;  // the "no limit" of QTEGetWidth / QTEGetHeight

struct QTETextStyle {
  int16_t font;
  uint8_t face;
  uint8_t filler;
  int16_t size;
  RGBColor color;
};
struct QTEStyleRun {  // one run of a style scrap, 20 bytes
  int32_t startChar;
  int16_t height, ascent;
  int16_t font;
  uint8_t face, filler;
  int16_t size;
  RGBColor color;
};
static_assert(sizeof(QTETextStyle) == 12 && sizeof(QTEStyleRun) == 20, "style scrap layout");

// QTESetStyle / QTEContinuousStyle modes.
constexpr int16_t kQTEDoFont = 1, kQTEDoFace = 2, kQTEDoSize = 4, kQTEDoColor = 8;
constexpr int16_t kQTEDoAll = 15;
constexpr int16_t kQTEAddSize = 16;  // with kQTEDoSize: size += the style's size (1..32767)
// With kQTEDoFace a face of 0 (plain) clears every face bit; any other face is added.

// Paragraph attribute masks (QTESetParaStyle, QTEContinuousParaStyle,
// QTEIsEqualParaScrap). Bits 8 to 14 mean nothing and are ignored.
constexpr int32_t kQTEParaAlignment = 0x01, kQTEParaLineSpacing = 0x02,
                  kQTEParaSpaceAbove = 0x04, kQTEParaSpaceBelow = 0x08,
                  kQTEParaLeftIndent = 0x10, kQTEParaFirstIndent = 0x20,
                  kQTEParaRightIndent = 0x40;
constexpr int32_t kQTEParaTabStops = 0x80;      // count, kinds and positions of the stops
constexpr int32_t kQTEParaTabLeaders = 0x8000;  // their fill and alignment characters
constexpr int32_t kQTEParaAll = 0x80FF;

// Expand options (the mode of QTESetRecord): what the view does when the text outgrows it.
constexpr int16_t kQTEFixedView = 0;    // the view stays; the text scrolls inside it
constexpr int16_t kQTEGrowHeight = 2;   // the view's bottom follows the text (height limit)
constexpr int16_t kQTEGrowBoth = 3;     // and its right follows the widest line: no wrap

// Vertical alignment of the text in its destination rectangle.
constexpr int16_t kQTEAlignTop = 0, kQTEAlignCentre = 1, kQTEAlignBottom = 2;

// Errors reported through the error procedure.
constexpr int16_t kQTEErrTooTall = 1;        // the text passed the height limit (change kept)
constexpr int16_t kQTEErrNoMemory = 2;       // nothing changed
constexpr int16_t kQTEErrTooLong = 3;        // would pass kQTEMaxTextLength: nothing changed
constexpr int16_t kQTEErrTooManyRuns = 4;    // would pass kQTEMaxStyleRuns: nothing changed
constexpr int16_t kQTEErrBadStyleScrap = 5;  // a scrap handed in was dropped
constexpr int16_t kQTEErrBadParaScrap = 6;   // a paragraph scrap handed in was dropped

// Six procedures tie a record to its window; any may be nil.
struct QTEProcs {
  // The mouse is held at `mouse` while extending a selection: auto-scroll. False stops.
  Boolean (*click)(QTEHandle te, Point mouse);
  // The scroll position (view top minus destination top) changed.
  void (*control)(QTEHandle te, int32_t scrollPosition);
  // The text wants its bottom at *newBottom (growing views). May lower it and set *out
  // (the text then scrolls inside); answers whether it changed *newBottom.
  Boolean (*bottomLimit)(QTEHandle te, int16_t* newBottom, Boolean* out);
  void (*rulerUpdate)(QTEHandle te);  // the selection's paragraph style may have changed
  void (*error)(QTEHandle te, int16_t code);
  void (*scroll)(QTEHandle te, const Rect* wanted);  // show this rectangle (port coordinates)
};

// Everything QTESetRecord loads. text may be nil with length 0; the scraps are nil or
// handles in memory order (not kept: copied).
struct QTESetup {
  Rect rect;            // destination and view
  int16_t heightLimit;  // most the view may grow to, in pixels (1..32767)
  const unsigned char* text;
  int32_t length;
  Handle styleScrap;
  Handle paraScrap;
  QTETextStyle style;   // of a text without a style scrap
  int16_t alignment;    // kJustLeft ... of a text without a paragraph scrap
  Fixed lineSpacing;    // in lines (0x10000 single) of a text without a paragraph scrap
  int16_t verticalAlignment;
  Boolean editing;      // the record is the one being edited: caret and highlight shown
  Point origin;         // the port's origin the rectangles are relative to
  int16_t mode;         // expand option
  Fixed (*zoom)(Fixed);  // scales paragraph measures (QTEScaleParaScrap); nil: none
  void* owner;
};

TB_BEGIN_C
// colour: the display shows colour (else every colour but white draws black).
// widthTables: how many measured (font, size, face) width tables are kept (the program
// passes 128); the least recently used one is dropped past that.
void ML_QTEInit(Boolean colour, int16_t widthTables);
void QTEShutdown(void);

QTEHandle QTENew(const Rect* rect);  // empty, off-screen until loaded; nil without memory
void QTEDispose(QTEHandle te);
// Replaces the whole content. Returns noErr, memFullErr (record left empty), or paramErr.
OSErr QTESetRecord(QTEHandle te, const QTESetup* setup);
void QTESetProcs(QTEHandle te, const QTEProcs* procs);
void* QTEGetOwner(QTEHandle te);
void QTESetPort(QTEHandle te, GrafPtr port);  // where Draw, Update and typing draw; nil: nowhere
// Session settings: background pattern index and colour, kind (0 plain, 1 text object,
// 2 field), insets between frame and text, and whether the text has its own scroll bar.
void QTESetInfo(QTEHandle te, int16_t pattern, const RGBColor* background, int16_t kind,
                Point insetTopLeft, Point insetBottomRight, Boolean scrollBar, Boolean draw);
void QTESetCalcAlways(QTEHandle te, Boolean on);  // off: lines wait for QTECalText
Boolean QTEGetCalcAlways(QTEHandle te);
void QTESetEditDraw(QTEHandle te, Boolean on);    // off: nothing is drawn
Boolean QTEGetEditDraw(QTEHandle te);
void QTESetExpandOpt(QTEHandle te, int16_t mode);
void QTESmartQuotes(QTEHandle te, Boolean on);
void QTESetStandardColor(QTEHandle te, Boolean on);  // draw in the eight standard colours

// Text and geometry.
Handle QTEGetText(QTEHandle te);  // the record's own text handle (do not dispose)
int32_t QTEGetTextLen(QTEHandle te);
void QTEGetDestRect(QTEHandle te, Rect* r);
void QTEGetViewRect(QTEHandle te, Rect* r);
void QTESetDestRect(QTEHandle te, const Rect* r);
void QTESetViewRect(QTEHandle te, const Rect* r);
void QTEOffsetView(QTEHandle te, int16_t dh, int16_t dv);  // moves both rectangles
void QTECalText(QTEHandle te);
int32_t QTENumLines(QTEHandle te);
int32_t QTELineOffset(QTEHandle te, int32_t line);  // first character; the length past the end
// Height of all lines (or width of the widest), at most limit.
int32_t QTEGetHeight(QTEHandle te, int32_t limit);
int32_t QTEGetWidth(QTEHandle te, int32_t limit);
int16_t QTEGetBaseline(QTEHandle te, int32_t line);  // port v of the line's baseline
int16_t QTELineHeight(QTEHandle te, int32_t line);
Boolean QTEDoesWordWrap(QTEHandle te);
int16_t QTEGetJust(QTEHandle te);  // alignment at the selection start
// Where the whole text sits in its destination rectangle (kQTEAlignTop ...); redrawn.
void QTESetVerticalAlignment(QTEHandle te, int16_t alignment);
int16_t QTEGetVerticalAlignment(QTEHandle te);
// Fits the view (and the destination) to the text: height always, width when growWidth.
void QTERecalBounds(QTEHandle te, Boolean growWidth);
Point QTEOffsetToPoint(QTEHandle te, int32_t offset);  // left of the character, baseline
int32_t QTEPointToOffset(QTEHandle te, Point pt);

// Editing. Changes keep the selection in step; the insertion point after typing.
void QTESetSelect(QTEHandle te, int32_t start, int32_t end);
void QTEGetSelect(QTEHandle te, int32_t* start, int32_t* end);
// Inserts at the selection's start (a selection is not deleted first: QTEDelete does
// that), with the scrap's runs (relative to the inserted text) or the style at the
// insertion point; the caret ends after the insertion. Returns noErr or the error
// reported (nothing changed then).
OSErr QTEInsert(QTEHandle te, const unsigned char* text, int32_t length, Handle styleScrap);
void QTEDelete(QTEHandle te);  // the selection
void QTESetStyle(QTEHandle te, int16_t mode, const QTETextStyle* style, Boolean redraw);
void QTEGetStyle(QTEHandle te, int32_t offset, QTETextStyle* style, int16_t* lineHeight,
                 int16_t* ascent);
// *mode in: attributes asked; out: those the same over the whole selection; style gets
// the values at the selection's start. True when every asked attribute is continuous.
Boolean QTEContinuousStyle(QTEHandle te, int16_t* mode, QTETextStyle* style);
void QTESetParaStyle(QTEHandle te, const ParaStyle* style, int32_t mask);
Boolean QTEContinuousParaStyle(QTEHandle te, ParaStyle* style, int32_t* mask);
// New handles of the range's text, style scrap and paragraph scrap (each pointer may be
// nil when not wanted). memFullErr: nothing handed back.
OSErr QTECopyData(QTEHandle te, int32_t start, int32_t end, Handle* text, Handle* styleScrap,
                  Handle* paraScrap);

// The clipboard (tb_scrap.h): copy puts the selection's text as 'TEXT' and its runs as 'styl'
// beside what the scrap holds (the caller empties it first); cut copies, then deletes. Paste
// replaces the selection with the scrap's text: with styled, in the runs of its 'styl'; else
// (or without one) in style, or nil: the style at the insertion point. kQTEErrTooLong, and
// nothing changed, when the text would outgrow the record. Each answers noErr or the error.
OSErr QTECopy(QTEHandle te);
OSErr QTECut(QTEHandle te);
OSErr QTEStylPaste(QTEHandle te, const QTETextStyle* style, Boolean styled);

// Tab stops of a paragraph style, kept in position order. QTEAddTab answers the new
// stop's index, -1 when the style already holds 20; QTEReplaceTab the new index.
int16_t QTEAddTab(ParaStyle* style, const TabStop* tab);
int16_t QTEReplaceTab(ParaStyle* style, int16_t index, const TabStop* tab);
void QTERemoveTab(ParaStyle* style, int16_t index);

// Paragraph styles compared and converted.
Boolean QTEEqualParaStyle(const ParaStyle* a, const ParaStyle* b, int32_t mask);
// True when every paragraph of the scrap equals style in the asked attributes; *mask
// becomes those of the asked attributes that are equal in every paragraph.
Boolean QTEIsEqualParaScrap(Handle paraScrap, const ParaStyle* style, int32_t* mask);
// The default paragraph style for an alignment and a line spacing (lines, 16.16).
void QTEMakeDefaultParaStyle(ParaStyle* style, int16_t alignment, Fixed lineSpacing);
Boolean QTEIsDefaultParaStyle(const ParaStyle* style, int16_t alignment, Fixed lineSpacing);
// The first paragraph's style of a scrap (checked as QTESetRecord checks it).
Boolean QTEParaScrapToParaStyle(Handle paraScrap, ParaStyle* style);
// Every measure of every paragraph through scale (indents, spacings in pixels, tabs).
void QTEScaleParaScrap(Handle paraScrap, Fixed (*scale)(Fixed));
// A scrap's soundness against a text of textLength characters, without changing it.
Boolean QTEStyleScrapIsSound(Handle styleScrap, int32_t textLength);
Boolean QTEParaScrapIsSound(Handle paraScrap, int32_t textLength);

// Input.
void QTEActivate(QTEHandle te);
void QTEDeactivate(QTEHandle te);
// A mouse press at pt (port coordinates): places the caret, or with extend moves the
// selection's end; a second press within the double-click time selects a word. While
// extending outside the view the click procedure is asked to scroll first.
void QTEClick(QTEHandle te, Point pt, Boolean extend);
// key: the character (8 Backspace, 127 Delete, 27 Clear, 28 to 31 arrows, 1 Home, 4
// End, anything else from 9 up typed). immediate: redraw now (else at QTEUpdate).
void QTEKey(QTEHandle te, int16_t key, uint16_t modifiers, Boolean immediate);
void QTEIdle(QTEHandle te);  // blinks the caret
// Scrolls the selection into view: inside the view for a fixed view, else through the
// scroll procedure (wholeWidth: the text's full width, not only the caret).
void QTESelView(QTEHandle te, Boolean wholeWidth);
// Scrolls the text by (dh, dv) within the view, never past its top or its last line.
void QTEPinScroll(QTEHandle te, int16_t dh, int16_t dv);

// Drawing through the record's port: the text clipped to area (nil: the view).
void QTEDraw(QTEHandle te, const Rect* area);
void QTEUpdate(QTEHandle te);  // erases the view, draws the text and the selection
TB_END_C

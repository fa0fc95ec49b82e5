// Styled-text records: the engine's start, records made, loaded and disposed, and their
// settings.
#include <algorithm>
#include <cstring>

#include "tb_memory.h"
#include "tb_port_seam.h"
#include "tb_qte_record.h"

namespace tb::qte {
namespace {
bool gColour = true;
}

void ReportError(QTERecord* te, int16_t code) {
  // Without an error procedure the code is dropped silently; callers still see whatever the
  // routine returns.
  if (te->procs.error) te->procs.error(te, code);
}

bool Colour() { return gColour; }

}  // namespace tb::qte

using namespace tb::qte;

namespace {

// The content every record starts from: no text, one run of the given style, one
// default paragraph.
void Reset(QTERecord* te, const QTETextStyle& style, const ParaStyle& para) {
  // The text handle keeps its size and bytes here; a length of 0 is what makes the record empty.
  // Procedures, port and rectangles also survive, and the caller must lay out the lines again.
  te->length = 0;
  te->runs.assign(1, StyleRun{0, style});
  te->paragraphs.assign(1, para);
  te->selStart = te->selEnd = te->anchor = 0;
  te->nullStyleSet = false;
  te->lines.clear();
  te->linesValid = false;
}

QTETextStyle PlainStyle() {
  QTETextStyle s{};
  s.font = 0, s.size = 12;
  return s;
}

}  // namespace

extern "C" {

void ML_QTEInit(Boolean colour, int16_t widthTables) {
  // One setting for the whole program, not per record; Colour() hands it out.
  tb::qte::gColour = colour != 0;
  SetWidthTableCount(widthTables);
}

void QTEShutdown(void) { ForgetWidthTables(); }

QTEHandle QTENew(const Rect* rect) {
  QTERecord* te = new (std::nothrow) QTERecord;
  if (!te) return nullptr;
  te->text = MemNewHandle(0, 0);
  if (!te->text) {
    delete te;
    return nullptr;
  }
  if (rect) te->dest = te->view = *rect;
  // The base edges are the view's bottom and right as last set by a caller or by QTERecalBounds.
  // Each routine here that sets or moves the view updates them with it.
  te->baseBottom = te->view.bottom, te->baseRight = te->view.right;
  ParaStyle para;
  QTEDefaultParaStyle(&para);
  Reset(te, PlainStyle(), para);
  Layout(te);
  return te;
}

void QTEDispose(QTEHandle te) {
  if (!te) return;
  MemDisposeHandle(te->text);
  delete te;
}

// Loads in a fixed order: content first, then scraps, then rectangles and settings, and one
// Changed at the end. Errors go to the procedures already installed, so QTESetProcs has to come
// first for them to be heard.
OSErr QTESetRecord(QTEHandle te, const QTESetup* s) {
  if (!te || !s) return paramErr;
  // A longer text is cut, not refused: 70000 characters load as the first 64000. A null text
  // counts as empty whatever its length says.
  int32_t length = s->text ? std::clamp<int32_t>(s->length, 0, kQTEMaxTextLength) : 0;
  QTETextStyle style = s->style;
  if (style.size < 1) style.size = 12;
  ParaStyle para;
  QTEMakeDefaultParaStyle(&para, s->alignment, s->lineSpacing);
  // The text may be the record's own handle: copy it out before resizing.
  std::vector<unsigned char> text(s->text, s->text + length);
  // Emptying the record before the resize means a failure leaves a consistent empty record, with
  // length 0 and one default paragraph.
  Reset(te, style, para);
  if (MemSetHandleSize(te->text, length) != noErr) {
    ReportError(te, kQTEErrNoMemory);
    // The early return skips the rest of the setup, so the rectangles, owner and modes keep their
    // earlier values.
    Layout(te);
    return memFullErr;
  }
  if (length) std::memcpy(*te->text, text.data(), size_t(length));
  te->length = length;
  // One default paragraph for every paragraph of the text.
  te->paragraphs.assign(size_t(std::count(text.begin(), text.end(), 13) + 1), para);
  if (s->styleScrap && !ReadStyleScrap(s->styleScrap, length, &te->runs)) {
    // The single run is put back because the reader was given the record's own run list to fill.
    // The text itself stays.
    te->runs.assign(1, StyleRun{0, style});
    ReportError(te, kQTEErrBadStyleScrap);
  }
  if (s->paraScrap) {
    // Read into a separate list, so a refused scrap leaves the default paragraphs assigned above
    // untouched.
    std::vector<ParaStyle> paragraphs;
    if (ReadParaScrap(s->paraScrap, text.data(), length, &paragraphs))
      te->paragraphs = paragraphs;
    else
      ReportError(te, kQTEErrBadParaScrap);
  }
  te->dest = te->view = s->rect;
  te->baseBottom = s->rect.bottom, te->baseRight = s->rect.right;
  // A limit of 0 or less means no limit short of the largest 16-bit coordinate.
  te->heightLimit = s->heightLimit > 0 ? s->heightLimit : 32767;
  te->verticalAlignment = s->verticalAlignment;
  te->editing = s->editing != 0;
  te->origin = s->origin;
  te->expand = s->mode;
  te->zoom = s->zoom;
  te->owner = s->owner;
  te->caretShown = false;
  // Comes last because the layout depends on the rectangles, expand mode and zoom just stored.
  Changed(te);
  return noErr;
}

void QTESetProcs(QTEHandle te, const QTEProcs* procs) {
  // The table is copied, so the caller need not keep it; null clears all the procedures.
  if (te) te->procs = procs ? *procs : QTEProcs{};
}

void* QTEGetOwner(QTEHandle te) { return te ? te->owner : nullptr; }
void QTESetPort(QTEHandle te, GrafPtr port) {
  if (!te) return;
  // Lines measured for one device (the screen, a printer) are laid out again for another.
  auto device = [](GrafPtr p) { return p ? tb::DeviceMeasureKey(p) : 0; };
  // A null port counts as key 0. Moving between ports with equal keys keeps the measured lines;
  // otherwise they are only marked stale here, and a later layout rebuilds them.
  if (device(te->port) != device(port)) te->linesValid = false;
  te->port = port;
}

void QTESetInfo(QTEHandle te, int16_t pattern, const RGBColor* background, int16_t kind,
                Point insetTopLeft, Point insetBottomRight, Boolean scrollBar, Boolean draw) {
  if (!te) return;
  te->pattern = pattern;
  // A null background keeps the colour set before.
  if (background) te->background = *background;
  te->kind = kind;
  te->insetTopLeft = insetTopLeft, te->insetBottomRight = insetBottomRight;
  te->scrollBar = scrollBar != 0;
  if (draw) Redraw(te);
}

void QTESetVerticalAlignment(QTEHandle te, int16_t alignment) {
  // A value out of range is ignored and the old alignment stays, without a redraw.
  if (!te || alignment < kQTEAlignTop || alignment > kQTEAlignBottom) return;
  te->verticalAlignment = alignment;
  Redraw(te);
}
int16_t QTEGetVerticalAlignment(QTEHandle te) { return te ? te->verticalAlignment : kQTEAlignTop; }

void QTESetCalcAlways(QTEHandle te, Boolean on) {
  if (te) te->calcAlways = on != 0;
}
Boolean QTEGetCalcAlways(QTEHandle te) { return te && te->calcAlways ? 1 : 0; }
void QTESetEditDraw(QTEHandle te, Boolean on) {
  if (te) te->draw = on != 0;
}
Boolean QTEGetEditDraw(QTEHandle te) { return te && te->draw ? 1 : 0; }
void QTESetExpandOpt(QTEHandle te, int16_t mode) {
  if (!te) return;
  te->expand = mode;
  // The mode decides whether lines wrap (kQTEGrowBoth does not), so the text has to be worked out
  // again.
  Changed(te);
}
void QTESmartQuotes(QTEHandle te, Boolean on) {
  if (te) te->smartQuotes = on != 0;
}
void QTESetStandardColor(QTEHandle te, Boolean on) {
  if (te) te->standardColor = on != 0;
}

Handle QTEGetText(QTEHandle te) { return te ? te->text : nullptr; }
int32_t QTEGetTextLen(QTEHandle te) { return te ? te->length : 0; }

void QTEGetDestRect(QTEHandle te, Rect* r) {
  if (te && r) *r = te->dest;
}
void QTEGetViewRect(QTEHandle te, Rect* r) {
  if (te && r) *r = te->view;
}
void QTESetDestRect(QTEHandle te, const Rect* r) {
  if (!te || !r) return;
  te->dest = *r;
  // Lines wrap to the destination's width, so a new one calls for Changed; QTESetViewRect moves no
  // line breaks and skips it.
  Changed(te);
}
void QTESetViewRect(QTEHandle te, const Rect* r) {
  if (!te || !r) return;
  te->view = *r;
  te->baseBottom = r->bottom, te->baseRight = r->right;
}

void QTEOffsetView(QTEHandle te, int16_t dh, int16_t dv) {
  if (!te) return;
  for (Rect* r : {&te->dest, &te->view}) {
    r->left = int16_t(r->left + dh), r->right = int16_t(r->right + dh);
    r->top = int16_t(r->top + dv), r->bottom = int16_t(r->bottom + dv);
  }
  // The base edges shift with the view, or they would still describe its old place. The width is
  // unchanged, so the lines stay valid.
  te->baseBottom = int16_t(te->baseBottom + dv), te->baseRight = int16_t(te->baseRight + dh);
}

void QTERecalBounds(QTEHandle te, Boolean growWidth) {
  if (!te) return;
  // The height is measured from the lines, so stale ones are laid out first.
  if (!te->linesValid) Layout(te);
  int32_t height = std::min<int32_t>(TextHeight(te), te->heightLimit);
  // The top stays put and both rectangles share the new bottom: top 100 with 500 of text and a
  // limit of 300 gives 400. The cap at 32767 keeps the sum within 16 bits.
  te->view.bottom = te->dest.bottom = int16_t(std::min<int32_t>(te->dest.top + height, 32767));
  if (growWidth) {
    int32_t widest = QTEGetWidth(te, kQTESizeLimit);
    // One pixel is added beyond the widest line: left 10 and width 200 give a right edge of 211.
    te->view.right = te->dest.right = int16_t(std::min<int32_t>(te->dest.left + widest + 1, 32767));
  }
  te->baseBottom = te->view.bottom, te->baseRight = te->view.right;
}

int16_t QTEGetJust(QTEHandle te) {
  if (!te) return 0;
  // Indexing is sound because the list holds at least one paragraph from Reset on; a selection
  // over several paragraphs answers for its first.
  return te->paragraphs[size_t(ParagraphOf(te, te->selStart))].alignment;
}

}  // extern "C"

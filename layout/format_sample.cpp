// The sample area every format dialog draws from gWorkFormat.
#include <algorithm>
#include <cstring>

#include "controls_3d.h"
#include "display_formats.h"
#include "document_tables.h"
#include "field_values.h"
#include "file_record.h"
#include "text_format_dialogs.h"
#include "selection_format.h"
#include "shared_text_edit.h"
#include "tb_memory.h"
#include "tb_ports.h"
#include "tb_qte.h"
#include "tb_winui.h"
#include "text_edit_loading.h"
#include "text_format_font.h"

namespace {

constexpr int16_t kInsetH = 7, kInsetV = 5;

void Inset(Rect* r, int16_t h, int16_t v) {
  r->left = int16_t(r->left + h);
  r->right = int16_t(r->right - h);
  r->top = int16_t(r->top + v);
  r->bottom = int16_t(r->bottom - v);
}

// Lays the sample out in the shared DrawingTextRecord, draws it once, and then puts the record,
// the file's zoom and the edit's draw flag back as other users expect them. Without that record
// nothing is drawn.
void DrawTextSample(FileRecord* file, StringPtr sample, const TextFormat& format,
                    const ParaStyle* paraStyle, const Rect& area) {
  QTEHandle record = DrawingTextRecord;
  if (!record) return;
  FieldValue value;
  InitFieldValue(sample, nullptr, sample[0], &value);
  Handle scrap = nullptr;
  // A paragraph style counts only when the format's own flag is set; otherwise the value goes in
  // without one.
  if ((format.flags & kOwnParagraphStyle) && paraStyle) {
    scrap = QTEParaScrapFromParaStyle(paraStyle);
    value.paraStyle = scrap;
    value.paraInMemoryOrder = 1;
  }
  // The sample shows actual size: the window's zoom is not applied (with "Expand" the
  // loading still enlarges it by the screen's resolution, as layout measures are shown).
  const int16_t zoom = file ? file->zoom : 100;
  if (file) file->zoom = 100;
  const Boolean drawing = QTEGetEditDraw(record);
  // Drawing is off while the text loads and moves, so that only the finished layout reaches the
  // screen.
  QTESetEditDraw(record, 0);
  if (LoadEditFromStyle(record, file, &value, &format, nullptr, 0, &area, kQTEFixedView) == noErr) {
    const int32_t height = QTEGetHeight(record, kQTESizeLimit);
    // Centres the text vertically: 20 high in an area of 60 it moves down 20. Text taller than the
    // area gets offset 0, so its top stays visible.
    const int32_t offset = std::max<int32_t>(0, (area.bottom - area.top - height) / 2);
    QTEOffsetView(record, 0, int16_t(offset));
    QTESetEditDraw(record, 1);
    QTEDraw(record, &area);
    QTESetEditDraw(record, 0);
  }
  // Restored whether or not loading succeeded, since the file's window shares this zoom.
  if (file) file->zoom = zoom;
  // The scrap belongs to this function: detached from value here, it is released once, by the
  // DisposeHandle below.
  value.paraStyle = nullptr;
  DisposeFieldValue(&value);
  if (scrap) DisposeHandle(scrap);
  EmptyTextRecord(record);
  // The record is parked off screen without a port, so it keeps no tie to the dialog, which may be
  // gone at its next use.
  QTESetDestRect(record, &kOffScreenTextRect);
  QTESetViewRect(record, &kOffScreenTextRect);
  QTESetPort(record, nullptr);
  QTESetEditDraw(record, drawing);
}

// Draws number, date and similar samples as one line. FormatValueText turns sample into its
// formatted text in place and answers whether the negative colour applies; format is a private
// copy.
void DrawValueSample(FileRecord* file, StringPtr sample, int16_t kind, TextFormat format,
                     const Rect& area) {
  GrafPtr port = CurrentPort;
  UseTextFormatFont(file, &format);
  const Boolean negative =
      FormatValueText(file, file, sample, gWorkFormat, kind, 1, 0);
  ColorValue colour = format.colour;
  if (negative) {
    NumberFormat number;
    // Copied out of the byte buffer at its record offset instead of being read through a cast
    // pointer.
    std::memcpy(&number, gWorkFormat + kStyleNumberFormat, sizeof number);
    colour = number.negativeColour;
  }
  // Times 257 spreads a byte over the full 16-bit range: 255 becomes 65535 and 0 stays 0.
  const RGBColor rgb{uint16_t(colour.red * 257), uint16_t(colour.green * 257),
                     uint16_t(colour.blue * 257)};
  ML_RGBForeColor(port, &rgb);
  int16_t ascent = 0, descent = 0;
  ML_GetFontMetrics(port, &ascent, &descent);
  // Height 30 with ascent 12 and descent 3 leaves 15 free, so the baseline lies 7 + 12 = 19 below
  // the top. A font too tall for the area starts at its top.
  const int16_t free = int16_t(area.bottom - area.top - ascent - descent);
  const int16_t baseline = int16_t(area.top + std::max<int16_t>(0, int16_t(free / 2)) + ascent);
  HTBDrawStringPtr(port, sample + 1, sample[0], area.left, baseline,
                   int16_t(area.right - area.left), kJustLeft);
  // Colour, font, size and face go back to defaults because the port is used for other drawing
  // afterwards.
  const RGBColor black{0, 0, 0};
  ML_RGBForeColor(port, &black);
  ML_TextFont(port, 0);
  ML_TextSize(port, 0);
  ML_TextFace(port, 0);
}

// The open format dialogs' samples (a Text Format dialog opened from another format
// dialog makes two).
struct SampleItem {
  DialogPtr dialog;
  int16_t item;
  FileRecord* file;
  int16_t kind;
  const ParaStyle* paraStyle;
};
// A null dialog marks a free entry, and a dialog has at most one.
SampleItem gSampleItems[4];

// The dialog calls this with only itself and the item number; the table supplies the remaining
// arguments of DrawFormatSample.
void PaintSampleItem(DialogPtr dialog, int16_t item) {
  for (const SampleItem& s : gSampleItems)
    if (s.dialog == dialog && s.item == item) DrawFormatSample(s.file, dialog, item, s.kind, s.paraStyle);
}

}  // namespace

// Keeps the file and paraStyle pointers, not copies, so both must stay valid until
// ForgetFormatSampleItem is called for this dialog. When all four entries are taken, nothing is
// installed.
void InstallFormatSampleItem(DialogPtr dialog, int16_t userItem, FileRecord* file,
                             int16_t sampleKind, const ParaStyle* paraStyle) {
  if (!dialog) return;
  ForgetFormatSampleItem(dialog);
  for (SampleItem& s : gSampleItems)
    if (!s.dialog) {
      s = {dialog, userItem, file, sampleKind, paraStyle};
      // InstallUserItemPort takes no dialog and works on the current one, so this dialog is made
      // current just for that call.
      DialogPtr previous = SetCurrentDialog(dialog);
      InstallUserItemPort(userItem);
      SetCurrentDialog(previous);
      SetUserItemProc(dialog, userItem, PaintSampleItem);
      return;
    }
}

void ForgetFormatSampleItem(DialogPtr dialog) {
  for (SampleItem& s : gSampleItems)
    if (s.dialog == dialog) s = SampleItem{};
}

void DrawFormatSample(FileRecord* file, DialogPtr dialog, int16_t userItem, int16_t sampleKind,
                      const ParaStyle* paraStyle) {
  Rect frame;
  // The closing call with false ends the focus begun here; a failed focus needs no such call.
  if (!FocusUserItemPort(dialog, userItem, &frame, true)) return;
  RGBColor face;
  ML_GetSystemColor(kSysColorBtnFace, &face);
  FillRectColor(&frame, &face);
  DrawBevelFrame(&frame, 1);
  Rect area = frame;
  // With the line below, the text area lies 8 inside the frame across and 6 down: a 200 by 60
  // frame leaves 184 by 48.
  Inset(&area, kInsetH, kInsetV);
  Inset(&area, 1, 1);
  TextFormat format;
  // The work format begins with its text format, so its first 18 bytes are enough here.
  std::memcpy(&format, gWorkFormat, sizeof format);
  // The field named in the title picks the sample (^3; empty without one).
  Str255 name, sample;
  GetParamTextString(3, name);
  SampleValueForFormat(sampleKind, name, sample, file, 0);
  if (sampleKind == kTextSample)
    DrawTextSample(file, sample, format, paraStyle, area);
  else
    DrawValueSample(file, sample, sampleKind, format, area);
  FocusUserItemPort(dialog, userItem, &frame, false);
}

// The PostScript sent around an EPS text: save the state, map its bounding box onto the
// fitted rectangle (PostScript's y axis turned round), clip to the part of the frame that is
// visible, the text itself in chunks, and the state restored.
#include "eps_pass_through.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "container_drawing.h"
#include "container_drawing_services.h"
#include "document_tables.h"
#include "tb_dsc.h"
#include "tb_memory.h"
#include "tb_numbers.h"
#include "tb_ports.h"

namespace {

// Sends an EPS text to the printer as PostScript picture comments in the current port, placed so
// that its bounding box falls on the fitted picture rectangle. SendEpsPassThrough works out scale,
// shift and clip from that box, sends them as setup lines, then the text in chunks, then the
// restore. All PostScript goes through SendPostScriptLine, and the setup and restore lines depend
// on each other through the name originalState, so their order must hold.
constexpr int32_t kChunkBuffer = 2048, kChunkSend = 1536, kSlice = 255;

// Fixed notation with four decimals, so 0.5 becomes 0.5000 and no exponent appears.
std::string Fixed4(double v) {
  const DecForm form{kFixedDecimal, 0, 4};
  Str255 text;
  Num2Str(&form, extended(v), text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string Pair(double a, double b) { return Fixed4(a) + " " + Fixed4(b); }

void SendText(const std::string& line, bool lineEnd) {
  SendPostScriptLine(line.data(), int32_t(line.size()), lineEnd);
}

}  // namespace

void SendPostScriptLine(const char* text, int32_t length, Boolean addLineEnd) {
  if (length < 0) return;
  Handle h = NewHandle(length + (addLineEnd ? 1 : 0));
  if (h == nullptr) return;
  if (length > 0) std::memcpy(*h, text, size_t(length));
  if (addLineEnd) (*h)[length] = 0x0D;
  ML_PicComment(CurrentPort, kPostScriptBeginComment, 0, nullptr);
  // The size of a picture comment is 16 bits, so a caller must keep each piece below 32768 bytes;
  // the chunks here reach 1791 at most.
  ML_PicComment(CurrentPort, kPostScriptHandleComment, int16_t(GetHandleSize(h)), h);
  DisposeHandle(h);
}

bool FindEpsBoundingBox(const uint8_t* eps, int32_t size, int32_t box[4]) {
  static const char kComment[] = "%%BoundingBox:";
  const int32_t n = int32_t(sizeof kComment - 1);
  if (eps == nullptr || size < n) return false;
  const uint8_t* end = eps + size;
  const uint8_t* at = std::search(eps, end, kComment, kComment + n);
  if (at == end) return false;
  at += n;
  for (int i = 0; i < 4; ++i) {
    while (at < end && (*at == ' ' || *at == '\t')) ++at;
    char number[256];
    int32_t length = 0;
    // The EPS text need not end in a zero byte, so the digits are copied within its bounds and
    // ended here for strtod.
    while (at < end && length < 255 && (*at == '-' || *at == '.' || (*at >= '0' && *at <= '9')))
      number[length++] = char(*at++);
    // A box given as (atend) has no digits and ends the search with false; box may be partly
    // filled by then.
    if (length == 0) return false;
    number[length] = 0;
    // Fractions are cut toward zero: 10.7 becomes 10.
    box[i] = int32_t(std::strtod(number, nullptr));
  }
  return true;
}

void SendEpsPassThrough(const Rect* frame, const Rect* natural, uint16_t format, const uint8_t* eps,
                        int32_t size) {
  const Rect& f = *frame;
  Rect d;
  FitPictureInFrame(natural, frame, format, &d);
  int32_t box[4];
  // Left before anything is sent, so no saved state stays open.
  if (!FindEpsBoundingBox(eps, size, box)) return;
  const int32_t llx = box[0], lly = box[1], urx = box[2], ury = box[3];
  const int32_t w = urx - llx, h = ury - lly;
  const int32_t dw = std::abs(d.right - d.left), dh = std::abs(d.bottom - d.top);
  // A zero width or height would divide by zero and counts as unscaled. A box 200 wide on a
  // rectangle 100 wide gives 0.5.
  const double sx = (dw == w || w == 0) ? 1.0 : double(dw) / w;
  const double sy = (dh == h || h == 0) ? 1.0 : double(dh) / h;
  // Moves the scaled lower left corner of the box to that of the rectangle: left 10, llx 20 and sx
  // 0.5 give tx 0, and 20 * 0.5 lands on 10. The bottom is negated because the y axis is turned
  // round first.
  const double tx = d.left - llx * sx, ty = -d.bottom - lly * sy;
  Rect c = f;
  if (CurrentPort != nullptr && CurrentPort->clipRgn != nullptr) ML_GetRegionBounds(CurrentPort->clipRgn, &c);
  // The clip corners are in the units after the translate but before the scale, so the box corner
  // is scaled here and the clip has to be sent ahead of the scale line.
  const double x0 = llx * sx + (f.left - d.left) + std::max(0, c.left - f.left);
  const double y0 = lly * sy + (d.bottom - f.bottom) + std::max(0, f.bottom - c.bottom);
  // A frame from 0 to 100 with a clip from 20 to 90 leaves 100 - 20 - 10 = 70.
  const int32_t vh = f.bottom - std::max(c.top, f.top) - std::max(0, f.bottom - c.bottom);
  const int32_t vw = f.right - std::max(c.left, f.left) - std::max(0, f.right - c.right);
  const double x1 = x0 + vw, y1 = y0 + vh;

  // showpage is made empty so that the EPS text cannot eject the page; the restore brings the real
  // one back, as the save was taken before.
  SendText("/originalState save def /showpage {} def 1 -1 scale", true);
  SendText(Pair(tx, ty) + " translate", true);
  SendText("initclip newpath " + Pair(x0, y0) + " moveto " + Pair(x0, y1) + " lineto " + Pair(x1, y1) +
               " lineto " + Pair(x1, y0) + " lineto " + Pair(x0, y0) + " lineto clip",
           true);
  // clip leaves its path current, and the EPS text must not start with it.
  SendText("newpath", true);
  if (sx != 1.0 || sy != 1.0) SendText(Pair(sx, sy) + " scale", true);
  // The text in chunks of a little over 1536 bytes, taken in slices of at most 255; a font the
  // text asks for goes out between two chunks. Without room for the chunk buffer the text is
  // left out, the state still restored.
  Handle chunk = NewHandle(kChunkBuffer);
  if (chunk != nullptr) {
    DscState dsc;
    ML_InitDSC(&dsc);
    int32_t held = 0;
    for (int32_t at = 0; at < size;) {
      const int16_t slice = int16_t(std::min(kSlice, size - at));
      int16_t used = slice;
      Str255 font;
      const bool request = ML_GetNextDSC(&dsc, eps + at, slice, &used, font) == kDscFontRequest;
      // ML_GetNextDSC may take less than the slice, so position and fill go on by used. At most
      // 1536 bytes are held before a slice of up to 255, which stays within the 2048 of the
      // buffer.
      std::memcpy(*chunk + held, eps + at, size_t(used));
      held += used;
      at += used;
      if (request || held > kChunkSend || at >= size) {
        if (held > 0) SendPostScriptLine(*chunk, held, false);
        held = 0;
      }
      // The font follows the text that asked for it, which has just been sent, and precedes the
      // text that uses it.
      if (request) DownloadFont(font);
    }
    DisposeHandle(chunk);
  }
  SendText("originalState restore", true);
}

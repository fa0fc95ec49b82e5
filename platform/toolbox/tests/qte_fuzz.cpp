// Arbitrary style and paragraph scraps loaded with QTESetRecord (and inserted with
// QTEInsert), then edited and drawn: nothing is read or written past any block, and
// whatever the engine keeps copies out as sound scraps.
//
// Input: byte 0 the mode, alignment and vertical alignment; a 16-bit text length and
// the text; a 16-bit size and that many bytes of style scrap; the same for a paragraph
// scrap; the rest a list of edits, two bytes each.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tb_port_log.h"
#include "toolbox.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t left;
  uint16_t Word() {
    uint16_t v = 0;
    for (int i = 0; i < 2 && left; ++i, --left) v = uint16_t(v << 8 | *p++);
    return v;
  }
  uint8_t Byte() { return left ? (--left, *p++) : 0; }
  // A handle of exactly the next n bytes (fewer when the input ends), nil for n = 0xFFFF.
  Handle Block() {
    uint16_t n = Word();
    if (n == 0xFFFF) return nullptr;
    size_t take = n < left ? n : left;
    Handle h = MemNewHandle(Size(take), 0);
    if (h && take) std::memcpy(*h, p, take);
    p += take, left -= take;
    return h;
  }
};

void Check(QTEHandle te) {
  Handle text, styles, paras;
  if (QTECopyData(te, 0, kQTEMaxTextLength, &text, &styles, &paras) != noErr) return;
  int32_t length = QTEGetTextLen(te);
  if (MemGetHandleSize(text) != length || !QTEStyleScrapIsSound(styles, length) ||
      !QTEParaScrapIsSound(paras, length) || QTENumLines(te) < 1)
    std::abort();
  MemDisposeHandle(text), MemDisposeHandle(styles), MemDisposeHandle(paras);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  uint8_t flags = in.Byte();
  uint16_t length = in.Word();
  if (length > in.left) length = uint16_t(in.left);
  std::vector<unsigned char> text(in.p, in.p + length);
  in.p += length, in.left -= length;
  Handle styleScrap = in.Block();
  Handle paraScrap = in.Block();

  QTEHandle te = QTENew(nullptr);
  if (!te) return 0;
  QTESetup s{};
  s.rect = Rect{10, 10, int16_t(40 + (flags & 0x70)), 200};
  s.heightLimit = 8000;
  s.text = text.data();
  s.length = int32_t(text.size());
  s.styleScrap = styleScrap;
  s.paraScrap = paraScrap;
  s.style = QTETextStyle{3, 0, 0, 12, {0, 0, 0}};
  s.alignment = int16_t((flags & 3) - 1);
  s.lineSpacing = 0x10000;
  s.verticalAlignment = int16_t((flags >> 2) & 3);
  s.mode = (flags & 0x80) ? kQTEGrowHeight : kQTEFixedView;
  s.editing = 1;
  QTESetRecord(te, &s);
  Check(te);

  GrafPort port;
  Rect portRect{0, 0, 400, 400};
  bool drawn = ML_OpenPort(&port, nullptr, kScreenPortKind, &portRect);
  if (drawn) QTESetPort(te, &port);
  QTEActivate(te);
  for (int edits = 0; in.left >= 2 && edits < 64; ++edits) {
    uint8_t op = in.Byte(), arg = in.Byte();
    int32_t len = QTEGetTextLen(te);
    switch (op % 8) {
      case 0:
        QTESetSelect(te, arg * len / 255, (op >> 3) * len / 31);
        break;
      case 1:
        QTEInsert(te, text.data(), int32_t(text.size() < arg ? text.size() : arg), styleScrap);
        break;
      case 2:
        QTEDelete(te);
        break;
      case 3: {
        QTETextStyle st{int16_t(arg), uint8_t(op), 0, int16_t(arg % 40 - 8), {0, 0, 0}};
        QTESetStyle(te, int16_t(op >> 3), &st, 1);
        break;
      }
      case 4:
        QTEKey(te, int16_t(arg), uint16_t(op & 0x20 ? kShiftModifier : 0), 1);
        break;
      case 5: {
        ParaStyle p;
        if (!QTEParaScrapToParaStyle(paraScrap, &p)) QTEDefaultParaStyle(&p);
        QTESetParaStyle(te, &p, int32_t(arg) | (op & 0x80 ? kQTEParaTabLeaders : 0));
        break;
      }
      case 6:
        QTEClick(te, Point{int16_t(arg), int16_t(op * 2)}, op & 0x40);
        break;
      default:
        QTEPinScroll(te, int16_t(int8_t(arg)), int16_t(int8_t(op)));
        break;
    }
    Check(te);
  }
  QTEUpdate(te);
  QTEGetHeight(te, kQTESizeLimit);
  QTEGetWidth(te, kQTESizeLimit);
  for (int32_t line = 0; line < QTENumLines(te) && line < 50; ++line) QTEGetBaseline(te, line);
  if (drawn) ML_ClosePort(&port);
  tb::PortRecord().clear();
  QTEDispose(te);
  MemDisposeHandle(styleScrap);
  MemDisposeHandle(paraScrap);
  return 0;
}

// Cut, copy and paste of a styled-text record through the scrap: the text as 'TEXT' with its
// style runs beside it as 'styl' (a style scrap, memory order).
#include <cstring>

#include "tb_memory.h"
#include "tb_qte.h"
#include "tb_qte_record.h"
#include "tb_scrap.h"

namespace {
constexpr OSType kText = MakeResType('T', 'E', 'X', 'T');
constexpr OSType kStyl = MakeResType('s', 't', 'y', 'l');

// A one-run style scrap of style.
Handle OneRunScrap(const QTETextStyle& style) {
  Handle h = NewHandleClear(2 + Size(sizeof(QTEStyleRun)));
  if (h == nullptr) return nullptr;
  const int16_t count = 1;
  QTEStyleRun run{};
  run.font = style.font, run.face = style.face, run.size = style.size, run.color = style.color;
  std::memcpy(*h, &count, 2);
  std::memcpy(*h + 2, &run, sizeof run);
  return h;
}
}  // namespace

extern "C" {

OSErr QTECopy(QTEHandle te) {
  if (te == nullptr) return paramErr;
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  if (start >= end) return noErr;
  Handle text = nullptr, styles = nullptr;
  if (OSErr err = QTECopyData(te, start, end, &text, &styles, nullptr)) return err;
  OSErr err = OSErr(ML_PutScrapTEXT(*text, end - start));
  if (err == noErr && styles != nullptr)
    err = OSErr(ML_PutScrap(int32_t(GetHandleSize(styles)), kStyl, *styles));
  DisposeHandle(text);
  if (styles != nullptr) DisposeHandle(styles);
  return err;
}

OSErr QTECut(QTEHandle te) {
  OSErr err = QTECopy(te);
  if (err == noErr) QTEDelete(te);
  return err;
}

OSErr QTEStylPaste(QTEHandle te, const QTETextStyle* style, Boolean styled) {
  if (te == nullptr) return paramErr;
  Handle text = NewHandle(0);
  if (text == nullptr) return memFullErr;
  const int32_t length = ML_GetScrap(text, kText);
  if (length <= 0) {
    DisposeHandle(text);
    return length == 0 ? noErr : OSErr(length);
  }
  int32_t start = 0, end = 0;
  QTEGetSelect(te, &start, &end);
  // Refused before anything is deleted, so that a paste too long loses nothing.
  if (int64_t(QTEGetTextLen(te)) - (end - start) + length > kQTEMaxTextLength) {
    DisposeHandle(text);
    tb::qte::ReportError(te, kQTEErrTooLong);  // the owner tells the user, as for typing
    return kQTEErrTooLong;
  }
  Handle styles = nullptr;
  if (styled) {
    styles = NewHandle(0);
    if (styles != nullptr && ML_GetScrap(styles, kStyl) <= 0) {
      DisposeHandle(styles);
      styles = nullptr;
    }
  }
  if (styles == nullptr && style != nullptr) styles = OneRunScrap(*style);
  QTEDelete(te);
  OSErr err = QTEInsert(te, reinterpret_cast<const unsigned char*>(*text), length, styles);
  DisposeHandle(text);
  if (styles != nullptr) DisposeHandle(styles);
  return err;
}

}  // extern "C"

// Helpers of the styled-text tests: records loaded from plain C++ values, scraps built
// and read back.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "toolbox.h"

namespace qte_test {

// Builds the inputs of the styled-text tests and turns their results back into C++ values.
// StyleScrap packs styles into a scrap and ReadRuns unpacks one, while Loaded fills a setup for
// QTESetRecord and TextOf reads the text back. Scraps made here belong to the caller.
inline QTETextStyle Style(int16_t size, uint8_t face = 0, int16_t font = 3,
                          RGBColor color = {0, 0, 0}) {
  return QTETextStyle{font, face, 0, size, color};
}

struct StyleAt {
  int32_t start;
  QTETextStyle style;
};

// A scrap is a 2-byte count followed directly by the runs. They start at offset 2 and may be
// misaligned, so they are copied with memcpy instead of being accessed through a pointer.
inline Handle StyleScrap(const std::vector<StyleAt>& runs) {
  Handle h = MemNewHandle(Size(2 + runs.size() * sizeof(QTEStyleRun)), kMemZeroFill);
  int16_t n = int16_t(runs.size());
  std::memcpy(*h, &n, 2);
  for (size_t i = 0; i < runs.size(); ++i) {
    QTEStyleRun r{};
    r.startChar = runs[i].start;
    r.font = runs[i].style.font, r.face = runs[i].style.face, r.size = runs[i].style.size;
    r.color = runs[i].style.color;
    std::memcpy(*h + 2 + i * sizeof r, &r, sizeof r);
  }
  return h;
}

// Trusts the stored count, so a scrap of doubtful origin must pass QTEStyleScrapIsSound first.
inline std::vector<StyleAt> ReadRuns(Handle scrap) {
  std::vector<StyleAt> out;
  int16_t n;
  std::memcpy(&n, *scrap, 2);
  for (int16_t i = 0; i < n; ++i) {
    QTEStyleRun r;
    std::memcpy(&r, *scrap + 2 + i * sizeof r, sizeof r);
    out.push_back(StyleAt{r.startChar, QTETextStyle{r.font, r.face, 0, r.size, r.color}});
  }
  return out;
}

inline std::vector<ParaRun> ReadParaRuns(Handle scrap) {
  std::vector<ParaRun> out;
  int16_t n;
  std::memcpy(&n, *scrap, 2);
  for (int16_t i = 0; i < n; ++i) {
    ParaRun r;
    std::memcpy(&r, *scrap + 2 + i * sizeof r, sizeof r);
    out.push_back(r);
  }
  return out;
}

// The setup keeps a pointer to the text: pass a literal or a string that outlives it.
inline QTESetup Loaded(const char* text, int32_t length, Rect rect, QTETextStyle style) {
  QTESetup s{};
  s.rect = rect;
  s.heightLimit = 8000;
  s.text = reinterpret_cast<const unsigned char*>(text);
  s.length = length;
  s.style = style;
  s.lineSpacing = 0x10000;
  return s;
}
// Measures with strlen, so the text ends at its first zero byte.
inline QTESetup Loaded(const char* text, Rect rect, QTETextStyle style = Style(12)) {
  return Loaded(text, int32_t(std::strlen(text)), rect, style);
}
inline QTESetup Loaded(const std::string& text, Rect rect, QTETextStyle style = Style(12)) {
  return Loaded(text.data(), int32_t(text.size()), rect, style);
}
// Makes passing a temporary string a compile error, since the setup's pointer would outlive it.
QTESetup Loaded(std::string&& text, Rect rect, QTETextStyle style = Style(12)) = delete;

// The handle is read and not disposed of here.
inline std::string TextOf(QTEHandle te) {
  Handle h = QTEGetText(te);
  return std::string(*h, size_t(QTEGetTextLen(te)));
}

}  // namespace qte_test

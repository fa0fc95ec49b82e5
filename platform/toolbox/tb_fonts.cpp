// Font numbers: a fixed table of the usual faces (font 0 is the system font), and
// numbers from 1024 on for other installed faces, in the order they are first asked.
#include "tb_fonts.h"

#include <cstring>
#include <string>
#include <vector>

#include "tb_font_seam.h"
#include "tb_text.h"

namespace {

struct Face {
  int16_t number;
  const char* name;
};
constexpr Face kFaces[] = {
    {0, "System"},      {1, "MS Sans Serif"}, {2, "Times New Roman"}, {3, "Arial"},
    {4, "Courier New"}, {5, "Symbol"},        {6, "MS Serif"},        {7, "Wingdings"},
    {8, "Courier"},     {9, "Helvetica"},     {10, "Times"},          {11, "Small Fonts"},
    {12, "Terminal"},   {13, "Fixedsys"},
};

// A face's index here plus 1024 is its font number, so entries may only be appended: removing or
// reordering one would change numbers already given out. The list starts empty in each run.
std::vector<std::string>& Extra() {
  static std::vector<std::string> extra;
  return extra;
}

// Ignores case, so "arial" finds font 3.
bool Same(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// s must not be null; s[0] is the length and the text follows it.
std::string WindowsText(ConstStr255Param s) {
  std::string t(reinterpret_cast<const char*>(s + 1), s[0]);
  MapText(t.data(), int32_t(t.size()), kMapMacToWindows);
  return t;
}

}  // namespace

extern "C" {

// Searches the table, then the faces already numbered, and only then asks the system. A table name
// gets its number even when the face is not installed; a name found nowhere leaves 0, which is
// also the system font's number.
void GetFNum(ConstStr255Param name, int16_t* fontNumber) {
  if (!fontNumber) return;
  *fontNumber = 0;
  if (!name || name[0] == 0) return;
  std::string n = WindowsText(name);
  for (const Face& f : kFaces)
    if (Same(n, f.name)) {
      *fontNumber = f.number;
      return;
    }
  auto& extra = Extra();
  for (size_t i = 0; i < extra.size(); ++i)
    if (Same(n, extra[i].c_str())) {
      *fontNumber = int16_t(1024 + i);
      return;
    }
  // The limit keeps the numbers within int16_t: the last one is 1024 + 29999 = 31023.
  if (extra.size() < 30000 && tb::FontInstalled(n.c_str())) {
    extra.push_back(n);
    *fontNumber = int16_t(1024 + extra.size() - 1);
  }
}

void GetFontName(int16_t fontNumber, Str255 name) {
  if (!name) return;
  name[0] = 0;
  std::string n;
  for (const Face& f : kFaces)
    if (f.number == fontNumber) n = f.name;
  auto& extra = Extra();
  // Number 1025 reads the second added face; numbers between the table's last and 1024 leave the
  // name empty.
  if (fontNumber >= 1024 && size_t(fontNumber - 1024) < extra.size())
    n = extra[size_t(fontNumber - 1024)];
  if (n.size() > 255) n.resize(255);
  name[0] = uint8_t(n.size());
  std::memcpy(name + 1, n.data(), n.size());
  MapText(name + 1, name[0], kMapWindowsToMac);
}

int16_t GetFontType(int16_t fontNumber) {
  Str255 face;
  GetFontName(fontNumber, face);
  int16_t type = 0;
  uint8_t charSet = 0;
  // GetFontName gives Macintosh text, so the name is turned back into Windows text for the system.
  if (face[0] == 0 || !tb::FontFacts(WindowsText(face).c_str(), &type, &charSet)) return 0;
  return type;
}

uint8_t GetCharSet(int16_t fontNumber) {
  constexpr uint8_t kSymbolSet = 2;
  Str255 face;
  GetFontName(fontNumber, face);
  if (face[0] == 0) return 0;
  int16_t type = 0;
  uint8_t charSet = 0;
  if (tb::FontFacts(WindowsText(face).c_str(), &type, &charSet)) return charSet;
  // Without the system's word: the table's two symbol faces.
  return fontNumber == 5 || fontNumber == 7 ? kSymbolSet : 0;
}

int16_t ML_StringWidth(ConstStr255Param text, int16_t fontNumber, int16_t size, int16_t style) {
  if (!text || text[0] == 0) return 0;
  Str255 face;
  GetFontName(fontNumber, face);
  std::string faceName = face[0] ? WindowsText(face) : "System";
  std::string t = WindowsText(text);
  // A size of zero or less is measured as 12 points.
  int16_t points = size > 0 ? size : 12;
  int32_t w = tb::MeasureText(t.c_str(), int32_t(t.size()), faceName.c_str(), points, style);
  // Ten characters at 12 points are estimated at 60 pixels, or 70 in bold.
  if (w < 0) {
    // Estimate: an average character of a proportional face is about half its size.
    w = int32_t(t.size()) * points / 2 + ((style & 1) ? int32_t(t.size()) : 0);
  }
  return int16_t(w > 32767 ? 32767 : w);
}

void ML_GetFontMeasures(int16_t fontNumber, int16_t size, int16_t style, int16_t* ascent,
                        int16_t* descent, int16_t* leading, int16_t widths[256]) {
  int16_t points = size > 0 ? size : 12;
  Str255 face;
  GetFontName(fontNumber, face);
  // An unknown number draws in Arial (tb_port_win.cpp does the same).
  std::string faceName = face[0] ? WindowsText(face) : "Arial";
  int16_t byWindows[256];
  if (tb::MeasureFont(faceName.c_str(), points, style, ascent, descent, leading, byWindows)) {
    // The system's widths are indexed by Windows code and the result by Macintosh code, so each
    // code is mapped to find its width.
    for (int c = 0; c < 256; ++c) {
      char w = char(c);
      MapText(&w, 1, kMapMacToWindows);
      widths[c] = byWindows[uint8_t(w)];
    }
    return;
  }
  *ascent = int16_t(points - points / 4);
  *descent = int16_t(points / 4 + 1);
  *leading = 0;
  int16_t each = int16_t(points / 2 + ((style & 1) ? 1 : 0));
  // A size of 1 halves to 0, so codes from 32 up are held to at least 1 pixel.
  for (int c = 0; c < 256; ++c) widths[c] = c < 32 ? 0 : (each > 0 ? each : 1);
}

}  // extern "C"

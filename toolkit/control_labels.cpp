/*
 * Shortens labels that carry "&" markers and moves rectangles within others. The cutting works on
 * a marker-free copy with a parallel flag for each character, so that measuring sees just the
 * visible text and the markers can be rebuilt afterwards. The caller supplies the measuring
 * routine, and no state is kept between calls.
 */
#include "control_labels.h"

#include <string>
#include <vector>

namespace {

int16_t Width(LabelWidthProc measure, const std::string& s) {
  return measure(reinterpret_cast<const unsigned char*>(s.data()), int16_t(s.size()));
}

}  // namespace

void CutLabelToWidth(Str255 label, int16_t width, LabelWidthProc measure) {
  std::string plain;
  std::vector<bool> marked;  // a mnemonic marker stood before plain[i]
  bool pending = false;
  for (int i = 1; i <= label[0]; ++i) {
    char c = char(label[i]);
    if (c == '&' && !pending) {
      if (i < label[0] && label[i + 1] == '&') {
        // A pair yields one unflagged ampersand, which the rebuild below doubles again.
        plain += '&';
        marked.push_back(false);
        ++i;
        continue;
      }
      pending = true;
      continue;
    }
    plain += c;
    marked.push_back(pending);
    pending = false;
  }
  if (Width(measure, plain) <= width) return;
  size_t keep = plain.size();
  while (keep > 0 && Width(measure, plain.substr(0, keep) + "...") > width) --keep;
  // When even the dots alone are too wide, keep is 0 and the label still becomes "...".
  std::string out;
  for (size_t i = 0; i < keep; ++i) {
    if (marked[i]) out += '&';
    out += plain[i];
    if (plain[i] == '&' && !marked[i]) out += '&';
  }
  out += "...";
  // Dropping one character of 255 and adding three dots makes 257, more than the length byte can
  // hold.
  if (out.size() > 255) out.resize(255);
  label[0] = uint8_t(out.size());
  for (size_t i = 0; i < out.size(); ++i) label[i + 1] = uint8_t(out[i]);
}

void CenterRectIn(Rect* r, const Rect* b) {
  int16_t w = int16_t(r->right - r->left), h = int16_t(r->bottom - r->top);
  // Bounds from 0 to 100 and a width of 30 give left 35 and right 65.
  r->left = int16_t(b->left + (b->right - b->left - w) / 2);
  r->top = int16_t(b->top + (b->bottom - b->top - h) / 2);
  r->right = int16_t(r->left + w);
  r->bottom = int16_t(r->top + h);
}

void PlaceRectLeft(int16_t offset, Rect* r, const Rect* b) {
  int16_t w = int16_t(r->right - r->left);
  r->left = int16_t(b->left + offset);
  r->right = int16_t(r->left + w);
}

void PlaceRectRight(int16_t offset, Rect* r, const Rect* b) {
  int16_t w = int16_t(r->right - r->left);
  r->right = int16_t(b->right - offset);
  r->left = int16_t(r->right - w);
}

void PlaceRectBottom(int16_t offset, Rect* r, const Rect* b) {
  int16_t h = int16_t(r->bottom - r->top);
  r->bottom = int16_t(b->bottom - offset);
  r->top = int16_t(r->bottom - h);
}

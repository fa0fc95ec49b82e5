#include "status_area_help.h"

#include "file_record.h"

namespace {

constexpr uint16_t kBrowseHelp = 170, kLayoutHelp = 171, kFindHelp = 172, kPreviewHelp = 173;
constexpr int kFirstToolButton = 36, kLastToolButton = 43;

uint16_t ModeContext(uint8_t mode) {
  switch (mode) {
    case kLayoutMode: return kLayoutHelp;
    case kFindMode: return kFindHelp;
    case kPreviewMode: return kPreviewHelp;
    default: return kBrowseHelp;
  }
}

bool Inside(const Rect& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

Rect Union(const Rect& a, const Rect& b) {
  return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
          a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Whether region i is searched in this state, and the context it gives.
bool Searched(const StatusHelpState& s, int i, uint16_t* context) {
  *context = ModeContext(s.mode);
  // The book (12 to 17) answers only while it is shown, the tool panel (20) in Layout mode,
  // the "Script:" label (33) while a script is paused.
  if (i >= 12 && i <= 17) return s.statusShown;
  if (i == 20) return s.mode == kLayoutMode;
  if (i == 33) return s.paused;
  if (i >= 23 && i <= 27) {
    *context = kBrowseHelp;
    return true;
  }
  if ((i >= 2 && i <= 11) || i == 18 || i == 19) {
    *context = kLayoutHelp;
    return s.mode == kLayoutMode;
  }
  if (i >= 29 && i <= 32) {
    *context = kFindHelp;
    return s.mode == kFindMode && !(i == 29 && s.paused);
  }
  if (i == 34) return s.paused;
  if (i == 35) return s.paused && s.cancelAllowed;
  return true;
}

// The other element of a pair that answers together.
int PairOf(int i) {
  static const int kPairs[][2] = {{13, 14}, {15, 16}, {23, 25}, {2, 3}, {4, 5}, {7, 9}, {8, 10},
                                  {31, 32}};
  for (const auto& p : kPairs) {
    if (p[0] == i) return p[1];
    if (p[1] == i) return p[0];
  }
  return -1;
}

}  // namespace

Boolean StatusHelpAt(const StatusHelpState& state, const Rect regions[], const uint8_t* kinds,
                     size_t kindCount, Point point, StatusHelp* help) {
  if (!regions || !kinds || kindCount < kStatusHelpBytes || !help) return 0;
  for (int i = 0; i <= 35; ++i) {
    uint16_t context;
    // Kind 0 marks what has no help of its own: the separator, the bar's anchor.
    if (kinds[i] == 0 || !Searched(state, i, &context) || !Inside(regions[i], point)) continue;
    help->context = context;
    help->kind = kinds[i];
    const int pair = PairOf(i);
    help->rect = pair < 0 ? regions[i] : Union(regions[i], regions[pair]);
    return 1;
  }
  if (state.mode == kLayoutMode) {
    for (int i = kFirstToolButton; i <= kLastToolButton; ++i) {
      if (!Inside(regions[i], point)) continue;
      *help = {kLayoutHelp, 1, regions[i]};
      return 1;
    }
  }
  return 0;
}

// Recording fakes of the layout objects' neighbours (layout_fakes.h).
#include <cstring>
#include <string>

#include "access_privileges.h"
#include "browse_fakes.h"
#include "content_view.h"
#include "layout_objects.h"
#include "fakes.h"
#include "format_records.h"
#include "layout_fakes.h"
#include "object_text_records.h"
#include "layout_mode_passes.h"
#include "selection_operations.h"
#include "layout_services.h"
#include "layout_parts.h"
#include "layout_switching.h"
#include "layout_object_cache.h"
#include "layout_window_state.h"
#include "tb_memory.h"
#include "preview_pages.h"
#include "tb_fixed.h"
#include "tb_numbers.h"

namespace {

InterfaceFonts gFonts = {2, 12, 2, 9};
Boolean gDesignAllowed = true;

}  // namespace

namespace fakes {

std::vector<int16_t>& FileFonts() {
  static std::vector<int16_t> fonts;
  return fonts;
}

void SetDefaultTextFont(int16_t fontNumber, int16_t size) {
  gFonts.textFont = fontNumber;
  gFonts.textSize = size;
}

void ResetLayoutFakes() {
  FileFonts().clear();
  gFonts = {2, 12, 2, 9};
  gDesignAllowed = true;
  ListViewBodyTop() = -1;
}

void SetLayoutDesignAllowed(Boolean allowed) { gDesignAllowed = allowed; }

}  // namespace fakes


int16_t FileFontIndex(int16_t fontNumber, FileRecord*) {
  fakes::Log().push_back("FileFontIndex " + std::to_string(fontNumber));
  std::vector<int16_t>& fonts = fakes::FileFonts();
  for (size_t i = 0; i < fonts.size(); ++i)
    if (fonts[i] == fontNumber) return int16_t(i);
  fonts.push_back(fontNumber);
  return int16_t(fonts.size() - 1);
}

// An index the file's list holds is a font of this machine.
Boolean FileFontAvailable(int16_t index, FileRecord*) {
  return index >= 0 && size_t(index) < fakes::FileFonts().size();
}

int16_t FileFontNumber(int16_t index, FileRecord*) {
  const std::vector<int16_t>& fonts = fakes::FileFonts();
  if (index >= 0 && size_t(index) < fonts.size()) return fonts[size_t(index)];
  return gFonts.textFont;
}

void DrawStatusFormatPanel(FileRecord*) { fakes::Log().push_back("DrawStatusFormatPanel"); }

const InterfaceFonts* GetInterfaceFonts() { return &gFonts; }



// The part passes (layout/part_*.cpp), recorded; tests that link the real ones build these
// fakes without them (TESSORY_REAL_PART_PASSES).
#ifndef TESSORY_REAL_PART_PASSES
void ComputePartLabelRects(FileRecord*, Boolean recomputeTops) {
  fakes::Log().push_back(std::string("ComputePartLabelRects ") + (recomputeTops ? "redraw" : "quiet"));
}

void ShowPartInSizePalette(FileRecord*, Boolean clearWhenNoPart) {
  fakes::Log().push_back(std::string("ShowPartInSizePalette ") + (clearWhenNoPart ? "1" : "0"));
}

void PartBandRect(FileRecord*, int16_t index, Rect* band, Boolean palette) {
  *band = Rect{0, 0, 0, 0};
  fakes::Log().push_back("PartBandRect " + std::to_string(index) + (palette ? " palette" : ""));
}

void ApplyBoundaryChange(FileRecord* file, int16_t index) {
  const PartList* list = PartListOf(file);
  fakes::Log().push_back("ApplyBoundaryChange " + std::to_string(index) + " kind " +
                         std::to_string(list->changeKind) + " delta " +
                         std::to_string(-list->partDelta));
}

void UndoPartChange(FileRecord*) { fakes::Log().push_back("UndoPartChange"); }
void CommitPartChange(FileRecord*) { fakes::Log().push_back("CommitPartChange"); }

void DrawPartsPass(FileRecord*, Boolean first) {
  fakes::Log().push_back(std::string("DrawPartsPass ") + (first ? "first" : "second"));
}
#endif

// Undo, modelled: recording an action keeps its kind and a copy of the object array, which
// PerformUndo puts back (Undo itself keeps copies of what it undoes). Tests over a working
// Undo link the real one instead (TESSORY_REAL_UNDO).
#ifndef TESSORY_REAL_UNDO
namespace fakes {
std::string& UndoCopy() {
  static std::string copy;
  return copy;
}
}  // namespace fakes
void RecordUndoAction(FileRecord* file, void*, int16_t kind) {
  fakes::Log().push_back("RecordUndoAction " + std::to_string(kind));
  LayoutStateOf(file)->undoKind = uint8_t(kind);
  int16_t count = 0;
  Handle h = CachedLayoutObjects(LayoutStateOf(file)->layoutSlot, &count);
  fakes::UndoCopy() = kind != 0 && h != nullptr ? std::string(*h, size_t(count) * sizeof(LayoutObject)) : std::string();
}
#endif





Boolean LayoutDesignAllowed(const FileRecord*) { return gDesignAllowed; }

void InvalidateStatusArea(FileRecord*) { fakes::Log().push_back("InvalidateStatusArea"); }

void InitRulers() { fakes::Log().push_back("InitRulers"); }
void DrawStatusLayoutPopup(FileRecord*) { fakes::Log().push_back("DrawStatusLayoutPopup"); }
// The toolbox's unit conversion, modelled: inches and centimetres times the resolution.
Fixed ConvertToPixels(Fixed value, int16_t unitCode, Fixed resolution) {
  switch (unitCode) {
    case 2:
      return FixMul(value, resolution);
    case 3:
      return FixMul(value, FixDiv(resolution, 166461));  // resolution / 2.54
    default:
      return value;
  }
}
void GetFrameScreenRect(Rect* rect) { *rect = Rect{0, 0, 800, 600}; }
int16_t CaptionHeight() { return 18; }

Boolean ObjectUsableInView(FileRecord*, const LayoutObject* object) {
  return fakes::ListViewBodyTop() < 0 || object->bounds.top >= fakes::ListViewBodyTop();
}

namespace fakes {
int16_t& ListViewBodyTop() {
  static int16_t top = -1;
  return top;
}
}  // namespace fakes


// The selection operations, for the tests that do not link the layout_selection library
// (layout_service_fakes; layout_window_fakes leaves them to the real ones).
#ifdef TESSORY_FAKE_SELECTION
int16_t CountSelectedObjects(FileRecord*) {
  fakes::Log().push_back("CountSelectedObjects");
  return 0;
}

void SelectObjectsByType(FileRecord*, int16_t skipIndex, Boolean select, Boolean draw,
                         uint16_t typeMask) {
  fakes::Log().push_back("SelectObjectsByType " + std::to_string(skipIndex) + " " +
                         std::to_string(select) + " " + std::to_string(draw) + " " +
                         std::to_string(typeMask));
}

void ClearLayoutSelection(FileRecord*, Boolean endEdit, Boolean deselectPart) {
  fakes::Log().push_back("ClearLayoutSelection " + std::to_string(endEdit) + " " +
                         std::to_string(deselectPart));
}

void SelectionChanged(FileRecord*, Boolean reloadFormat, Boolean checkPlacement) {
  fakes::Log().push_back("SelectionChanged " + std::to_string(reloadFormat) + " " +
                         std::to_string(checkPlacement));
}
#endif

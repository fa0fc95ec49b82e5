// Refresh Window, Go to Layout, Omit, Perform Find, Scroll Window and Set Zoom Level.
#include "window_steps.h"

#include <cstring>

#include "command_dispatch.h"
#include "document_windows.h"
#include "edit_session.h"
#include "file_record.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "menu_state.h"
#include "pending_services.h"
#include "port_stack.h"
#include "related_lists.h"
#include "script_engine.h"
#include "script_step.h"
#include "scroll_rules.h"
#include "status_area.h"
#include "step_calc.h"
#include "step_dispatch.h"
#include "view_options.h"
#include "window_content.h"
#include "window_scroll_bars.h"

namespace {

ScriptState& S = ScriptEngine;

constexpr uint32_t kRefreshBit = 1u << 6;
constexpr uint32_t kZoomLockBit = 1u << 24;
constexpr uint32_t kViewChoiceBit = 1u << 7, kViewFormBit = 1u << 10;
constexpr int16_t kModeMenu = 4, kFindItem = 2;
constexpr int16_t kRecordsMenu = 5, kOmitItem = 6;
constexpr int16_t kRequestsMenu = 9, kOmitRequestItem = 16;
constexpr uint8_t kWholeWindow = 1;

// The selector: the first byte of the first area's text; 0 when it is empty.
uint8_t Selector() {
  const uint8_t* area = S.currentStep.firstArea;
  return area[0] > 0 ? area[1] : 0;
}

ErrorNumber RefreshOption(FileRecord* file) {
  return (S.currentStep.options & kRefreshBit) ? RefreshWindow(file, 0) : kNoError;
}

}  // namespace

ErrorNumber RefreshWindow(FileRecord* file, Boolean bringToFront) {
  if (file == nullptr) return kStepFailedSilently;
  if (bringToFront) ActivateScriptWindow(file, 1);
  file->windowFrozen = 0;
  // Portals are built again from fresh lists.
  FlushRelatedLists(file);
  UpdateDocumentWindow(file->window, 1);
  return kNoError;
}

ErrorNumber GoToLayoutStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  if (!DeactivateFieldEditor(file, 1)) return kCancelled;
  const ScriptStep& step = S.currentStep;
  unsigned char key[256];
  key[0] = 0;
  if (step.options & kStepTargetField) {
    ErrorNumber error = kNoError;
    const int32_t n = StepNumberFromField(step.firstArea, file, &error);
    if (error != kNoError) return error;
    int32_t position = n;
    // The walk stops at the last layout: fewer steps than asked is a number past the end.
    if (n >= 1) LayoutNameByNumber(key, &position, file);
    if (n < 1 || position != n) return kStepLayoutMissing;
  } else if (step.firstArea[0] != 0) {
    std::memcpy(key, step.firstArea, size_t(step.firstArea[0]) + 1);
  } else if (S.running) {
    std::memcpy(key, S.startLayout, size_t(S.startLayout[0]) + 1);
  }
  if (key[0] == 0) return kNoError;
  GoToLayout(file, key);
  // The layout may be gone or not viewable: the window then shows another one.
  const unsigned char* shown = file->currentLayoutKey;
  if (shown[0] != key[0] || std::memcmp(shown + 1, key + 1, key[0]) != 0) return kStepLayoutMissing;
  return RefreshOption(file);
}

ErrorNumber OmitStep(FileRecord* file) {
  const bool requests = file != nullptr && file->mode == kFindMode;
  const int16_t menu = requests ? kRequestsMenu : kRecordsMenu;
  const int16_t item = requests ? kOmitRequestItem : kOmitItem;
  if (!IsCommandEnabled(file, menu, item)) return kStepUnavailable;
  DoMenuCommand(file, menu, item);
  return kNoError;
}

ErrorNumber PerformFindStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  if (S.running || S.paused || file->mode == kFindMode) {
    if (!IsCommandEnabled(file, kModeMenu, kFindItem)) return kStepUnavailable;
    PerformFind(file);
    return kNoError;
  }
  // A button outside Find mode with no script: the window goes to Find mode.
  DoMenuCommand(file, kModeMenu, kFindItem);
  return kNoError;
}

ErrorNumber ScrollWindowStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  static const int16_t kParts[] = {kPartHomeKey, kPartEndKey, kPartPageUp, kPartPageDown};
  const uint8_t selector = Selector();
  PushPort();
  FocusFileWindow(file, kWholeWindow);
  if (selector >= 1 && selector <= 4) {
    ScrollBarAction(file, 1, kParts[selector - 1]);
  } else if (selector == 5) {
    if (EditOwner == file && EditKind == kEditKindField)
      ScrollActiveEditIntoView(0);
    else
      ScrollToCurrentRecord(file);
  }
  PopPort();
  return kNoError;
}

ErrorNumber SetZoomLevelStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  static const int16_t kPercents[] = {25, 50, 75, 100, 150, 200, 300, 400};
  const uint8_t selector = Selector();
  int16_t zoom = 0;
  if (selector >= 1 && selector <= 8)
    zoom = kPercents[selector - 1];
  else if (selector == 9)
    zoom = -1;  // one step in
  else if (selector == 10)
    zoom = -2;  // one step out
  else
    return kNoError;
  ScriptSetZoom(file, zoom, (S.currentStep.options & kZoomLockBit) != 0);
  return kNoError;
}

ErrorNumber FreezeWindowStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  FocusFileWindow(file, kWholeWindow);
  InvalidateWindowContent(file);
  file->windowFrozen = 1;
  return kNoError;
}

ErrorNumber ViewAsStep(FileRecord* file) {
  if (file == nullptr) return kStepFailedSilently;
  const uint32_t options = S.currentStep.options;
  Boolean list = 0;
  if (options & kViewChoiceBit) {
    list = !(options & kViewFormBit);
  } else if (!(options & kViewFormBit)) {
    // Cycle: a list or table view goes back to the form, a form to the list.
    const uint16_t flags = LayoutStateOf(file)->header.layoutFlags;
    list = (flags & (1u << kViewAsListOption | 1u << kViewAsTableOption)) == 0;
  }
  SetLayoutViewOption(file, kViewAsListOption, 0, list);
  return kNoError;
}

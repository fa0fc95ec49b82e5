// The view options of the current layout.
#include "view_options.h"

#include "file_record.h"
#include "kind_keys.h"
#include "layout_commands.h"
#include "layout_object_cache.h"
#include "layout_parts.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "layout_switching.h"
#include "layout_window_state.h"
#include "pending_services.h"
#include "scoped_file_number.h"
#include "script_engine.h"
#include "stored_record_access.h"
#include "window_content.h"
#include "window_scroll_bars.h"

namespace {

constexpr uint16_t kListBit = uint16_t(1u << kViewAsListOption);
constexpr uint16_t kTableBit = uint16_t(1u << kViewAsTableOption);
constexpr int16_t kHeaderKind = 2;

// The header alone, on the layout's own level, outside an edit of the layout.
void StoreLayoutHeader(FileRecord* file, LayoutWindowState* state) {
  // A read-only file or a negative slot keeps the stored header as it is; the change then lives in
  // the window's state alone.
  if (file->readOnly || state->layoutSlot < 0) return;
  ScopedFileNumber level;
  if (level.n == kNoFileNumber || !OpenCachedLayoutLevel(level.n, state->layoutSlot)) return;
  KindKey headerKey;
  MakeKindKey(headerKey, kHeaderKind);
  DbPutLayoutHeader(level.n, headerKey, reinterpret_cast<const unsigned char*>(&state->header));
}

}  // namespace

// Other bits of the word stay untouched. An option outside 0 to 15 changes nothing, since its bit
// would not fit the 16-bit word.
void ChangeLayoutViewOptionBit(uint16_t* flags, int16_t option, Boolean toggle, Boolean value) {
  if (option < 0 || option > 15) return;
  const uint16_t bit = uint16_t(1u << option);
  // Read before the bits are cleared below. Toggling option 9 on 0x4200 (shown as table) finds its
  // bit set, so on is false and both bits go.
  const bool on = toggle ? (*flags & bit) == 0 : value != 0;
  if (option == kViewAsListOption || option == kViewAsTableOption) {
    *flags &= uint16_t(~(kListBit | kTableBit));
    if (on) *flags |= option == kViewAsTableOption ? uint16_t(kListBit | kTableBit) : kListBit;
    return;
  }
  *flags = on ? uint16_t(*flags | bit) : uint16_t(*flags & ~bit);
}

void SetLayoutViewOption(FileRecord* file, int16_t option, Boolean toggle, Boolean value) {
  if (file == nullptr || option < 0 || option > 15) return;
  LayoutWindowState* state = LayoutStateOf(file);
  if (file->mode == kLayoutMode && !CanModifyLayout(file)) return;
  // The window edits the layout: the bit is stored with it when the layout is left.
  if (state->changed) {
    ChangeLayoutViewOptionBit(&state->header.layoutFlags, option, toggle, value);
    return;
  }
  const bool textRuler = option == kTextRulerOption;
  // Ending the field edit can be refused; leaving here, nothing has been changed yet.
  if (!textRuler && !DeactivateFieldEditor(file, 1)) return;
  if (ScriptEngine.currentStep.code == 0) LockLayoutForEditing(file, 0);
  ChangeLayoutViewOptionBit(&state->header.layoutFlags, option, toggle, value);
  // The flag was clear further up, so set here it means the lock was obtained just now and has to
  // be given back by leaving the layout.
  if (state->changed)
    LeaveLayout(file, file->mode == kLayoutMode);
  else
    StoreLayoutHeader(file, state);
  // The content rectangle must be new before the invalidation, which reads it to know what to
  // redraw.
  ComputePartSummary(file);
  ComputeContentRect(file);
  UpdateScrollRanges(file);
  InvalidateWindowContent(file);
  if (!textRuler) InvalidateStatusArea(file);
  ScrollToCurrentRecord(file);
}

// A document window's content rectangle, the content view's copy of what it needs of the
// current layout, and the routines each mode gives the port stack for its areas.
#include <cstring>

#include "content_areas.h"
#include "content_view.h"
#include "document_windows.h"
#include "file_record.h"
#include "host_requests_dialog.h"
#include "export_records_command.h"
#include "import_mapping_dialog.h"
#include "recorded_field_formats.h"
#include "translated_layouts.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "menu_rules.h"
#include "pending_services.h"
#include "port_stack.h"
#include "preview_mode.h"
#include "save_copy_tracking.h"
#include "shared_text_edit.h"
#include "text_edit_callbacks.h"
#include "status_flag_answers.h"
#include "status_regions.h"
#include "summary_part_answer.h"
#include "tb_window_record.h"
#include "layout_mode_areas.h"
#include "layout_services.h"
#include "layout_storage.h"
#include "locked_item_services.h"
#include "layout_switching.h"
#include "window_content.h"

namespace {

// The list flag and the part sizes the content view lays its rows out by.
void ReadContentLayout(FileRecord* file, ContentView* view) {
  LayoutWindowState* state = LayoutStateOf(file);
  // Both branches write the bit, so a flag left by the previous layout is cleared and the other
  // view flags survive.
  if (state->header.layoutFlags & kLayoutListView)
    view->viewFlags |= kContentListView;
  else
    view->viewFlags &= uint8_t(~kContentListView);
  if (state->header.layoutFlags & kLayoutTextRuler)
    view->viewFlags |= kContentTextRuler;
  else
    view->viewFlags &= uint8_t(~kContentTextRuler);
  const PartSummary& summary = state->parts.summary;
  view->bodyTop = summary.bodyTop;
  view->rowHeight = summary.recordHeight;
  view->leadingSummaryHeight = summary.leadingGrandSummaryHeight;
  view->layoutWidth = summary.contentWidth;
  // These heights are not taken from the summary: they are looked up through the file, part by
  // part.
  view->layoutHeight = LayoutContentHeight(file);
  view->headerHeight = PartHeightOfType(file, kPartHeader);
  view->footerHeight = PartHeightOfType(file, kPartFooter);
  view->trailingSummaryHeight = PartHeightOfType(file, kPartTrailingGrandSummary);
}

}  // namespace

// Starts from the window's port and takes off the status area and the scroll bars. The result goes
// both into the content view and into the layout state, so the two agree after each call. A file
// without a window is left untouched.
void ComputeContentRect(FileRecord* file) {
  if (file == nullptr || file->window == nullptr) return;
  ContentView* view = ContentViewOf(file);
  ReadContentLayout(file, view);
  const Rect& port = file->window->port.portRect;
  // The port's size is moved to a zero origin: a port from 10 to 650 across becomes 0 to 640.
  Rect r = {0, 0, int16_t(port.right - port.left), int16_t(port.bottom - port.top)};
  const DocumentWindowState* state = WindowStateOf(file);
  const Boolean browsing = file->mode == kBrowseMode || file->mode == kFindMode;
  // A shown status area decides the left edge by itself; the 3-pixel margin applies only without
  // it, for a list in Browse or Find mode.
  if (state != nullptr && (state->viewOptions & kViewStatusShown))
    r.left = int16_t(StatusWidth + 1);
  else if (browsing && ListViewShown(file))
    r.left = 3;
  // A bar takes one pixel less than BarHeight, so a value of 16 moves the edge in by 15. A bar
  // that does not exist takes nothing.
  if (view->verticalScrollBar != nullptr) r.right = int16_t(r.right - (BarHeight - 1));
  if (view->horizontalScrollBar != nullptr) r.bottom = int16_t(r.bottom - (BarHeight - 1));
  view->contentRect = r;
  Point origin = {0, 0};
  BrowseContentRect(file, &view->recordArea, &origin, 4);
  ContentStateOf(file)->layoutAreaRect = r;
}

// Switches to the layout that is already current, then brings what depends on it up to date. The
// content rectangle must follow the switch because it reads the new part sizes.
void ReloadCurrentLayout(FileRecord* file) {
  LayoutWindowState* state = LayoutStateOf(file);
  // The key is copied out so that SwitchToLayout is not handed a pointer into the very state it
  // works on.
  unsigned char key[sizeof state->currentLayoutKey];
  std::memcpy(key, state->currentLayoutKey, sizeof key);
  // Raised before the switch, since the key passed is the current one and does not by itself show
  // that a reload is wanted.
  state->reload = true;
  SwitchToLayout(file, key);
  InvalidateWindowContent(file);
  ComputeContentRect(file);
  UpdateScrollRanges(file);
  InvalidateStatusArea(file);
  if (file->mode == kPreviewMode) ResetPreviewPages(file);
}

// Start-up wiring: commands, windows and answers are installed first, the mode routines last.
// EditingTextRecord is passed by its present value, so it must have been created before this runs.
void InstallContentAreaRoutines() {
  InstallLayoutCommandHandlers();
  InstallScriptIndexCommand();
  InstallFileCountsCommand();
  InstallHostRequestsDialog();
  InstallImportMappingWindow();
  InstallRecordedFormatLayouts();
  InstallTranslatedLayouts();
  InstallExportOrderWindow();
  // The shared editing record made by the start-up units takes its procedures (clicks,
  // bottom limit, rulers, scrolling) once the shell's scrolling is there to call.
  InstallEditingTextProcs(EditingTextRecord);
  InstallProgramLockedItemServices(LayoutLockedItemServices());
  InstallStatusFlagAnswers();
  InstallSummaryPartAnswer();
  InstallSaveCopyTracking();
  // Each mode registered here gets a pair, one routine for the rectangle of an area and one for
  // its extent or page size. ComputeContentRect calls BrowseContentRect directly and does not go
  // through this table.
  SetModeAreaRoutines(kBrowseMode, BrowseContentRect, BrowseContentExtent);
  SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
  SetModeAreaRoutines(kPreviewMode, PreviewContentRect, PreviewPageSize);
}

// What the script engine calls of the shell, the toolkit, the browse code, the record
// layer's file references, recorded. (The engine's recording dispatcher is in
// fake_script_steps.cpp.)
#include <string>

#include "dde_conversation.h"
#include "document_tables.h"
#include "document_windows.h"
#include "fakes.h"
#include "file_paths.h"
#include "file_record.h"
#include "frame_queries.h"
#include "key_paths.h"
#include "menu_setup.h"
#include "pending_services.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_engine_fakes.h"
#include "script_errors.h"
#include "script_paths.h"
#include "step_dispatch.h"
#include "ticks.h"
#include "window_search.h"

namespace {

// DispatchScriptStep in fake_script_steps.cpp calls this for each step; while it is empty a step
// does nothing.
std::function<void(FileRecord*)> gHook;
uint32_t gTicks = 0;
uint32_t gStep = 0;

void Record(const std::string& line) { fakes::Log().push_back(line); }

// Names a file by its one-based place in FileTable, so the first entry logs as "file1" and a
// pointer outside the table as "other". Tests can then compare lines without addresses.
std::string Slot(const FileRecord* file) {
  if (file == nullptr) return "none";
  if (FileTable != nullptr && file >= FileTable && file < FileTable + kDocumentSlots)
    return "file" + std::to_string(file - FileTable + 1);
  return "other";
}

}  // namespace

std::function<void(FileRecord*)>& scriptfakes::OnDispatch() { return gHook; }
uint32_t& scriptfakes::Ticks() { return gTicks; }
void scriptfakes::SetTicksPerReading(uint32_t step) { gStep = step; }
// Clears the shared log as well through fakes::Reset, but leaves FileTable and EditOwner as the
// test set them.
void scriptfakes::Reset() {
  fakes::Reset();
  gHook = nullptr;
  gTicks = 0;
  gStep = 0;
}

// Hands out the reading first and advances afterwards: from 100 with a step of 5, two calls give
// 100 and 105. With a step of 0 the clock stands still, so a caller waiting for time to pass needs
// a step set.
uint32_t ToolkitTicks() {
  uint32_t now = gTicks;
  gTicks += gStep;
  return now;
}


void AdjustMenus(FileRecord* file, int16_t menuId) {
  Record("AdjustMenus " + Slot(file) + " " + std::to_string(menuId));
}
void CloseWindowCommand(FileRecord* file) { Record("CloseWindowCommand " + Slot(file)); }
void InvalidateStatusArea(FileRecord* file) { Record("InvalidateStatusArea " + Slot(file)); }
void InvalidateStatusButtons(FileRecord* file) { Record("InvalidateStatusButtons " + Slot(file)); }
void ScrollActiveEditIntoView(Boolean) { Record("ScrollActiveEditIntoView"); }
Boolean DeactivateFieldEditor(FileRecord* file, Boolean) {
  Record("DeactivateFieldEditor " + Slot(file));
  return 1;
}
FileRecord* EditOwner = nullptr;
WindowRecord* FrontDocumentWindow() { return nullptr; }
// Logs the slot of the file that owns the window; "none" covers both a null window and one that no
// slot holds.
void ShowDocumentWindow(WindowRecord* window) {
  std::string name = "none";
  if (FileTable != nullptr && window != nullptr)
    for (int16_t i = 0; i < kDocumentSlots; ++i)
      if (FileTable[i].window == window) name = Slot(&FileTable[i]);
  Record("ShowDocumentWindow " + name);
}
Boolean InPlaceObjectActive() { return 0; }
void SetCursorKind(uint8_t kind) { Record("SetCursorKind " + std::to_string(kind)); }
FileRecord* FileTable = nullptr;

// Allocation and reset of the file and window tables.
#include "document_tables.h"

#include "cursor_stack.h"
#include "pending_services.h"
#include "temp_files.h"
#include "tb_memory.h"
#include "window_content.h"

// Owns the globals for the file table, the window table and the current file, window and port.
// AllocDocumentTables has to succeed before InitDocumentTables, which writes to every slot without
// testing the pointers. From then on a free file slot is known by its mainFile, and a window leads
// to its file through refCon.
FileRecord* FileTable = nullptr;
WindowRecord* WindowTable = nullptr;
WindowRecord* PopupListWindowRecord = nullptr;
FileRecord* CurrentFile = nullptr;
WindowRecord* CurrentWindow = nullptr;
WindowRecord* CurrentDocumentPort = nullptr;
GrafPtr CurrentPort = nullptr;
int16_t IdleWindowSlot = 0;
int16_t OpenWindowCount = 0;

OSErr AllocDocumentTables() {
  WindowTable =
      reinterpret_cast<WindowRecord*>(NewPtrClear(Size(sizeof(WindowRecord)) * kDocumentSlots));
  FileTable = reinterpret_cast<FileRecord*>(NewPtrClear(Size(sizeof(FileRecord)) * kDocumentSlots));
  PopupListWindowRecord = reinterpret_cast<WindowRecord*>(NewPtrClear(Size(sizeof(WindowRecord))));
  // MemLastError below is asked after the pop-up's allocation, so a table that failed earlier is
  // caught here by its null pointer.
  if (WindowTable == nullptr || FileTable == nullptr) return memFullErr;
  return MemLastError();
}

void InitDocumentTables() {
  SetUpTempFolder();
  IdleWindowSlot = kDocumentSlots;
  OpenWindowCount = 0;
  for (int16_t i = 0; i < kDocumentSlots; ++i) {
    WindowTable[i].kind = kWindowKindFree;
    FileTable[i].mainFile = kFreeFileSlot;
  }
  CurrentFile = nullptr;
  CurrentWindow = nullptr;
  CurrentDocumentPort = nullptr;
  CurrentPort = nullptr;
  ResetReferenceOpenNesting();
  ResetRendererState();
  ResetPreviewState();
  ResetEditSession();
  KeepDefaultScriptsMenu();
  ClearFormatMenuExtraItem();
  ClearQuitState();
  ResetScriptErrorCapture();
  ResetPrintEngine();
  SetHostChunkUnpacker(UnpackHostChunk);
  InitDragSettings();
  InitLayoutModeState();
  AdjustMenus(nullptr, 0);
  SetCursorKind(0);
}

int16_t FindFreeFileSlot() {
  if (FileTable == nullptr) return 0;
  // Index 0 is returned as slot 1, which leaves 0 to mean none. Nothing is reserved: until the
  // caller changes mainFile, a second call finds the same slot.
  for (int16_t i = 0; i < kDocumentSlots; ++i)
    if (FileTable[i].mainFile == kFreeFileSlot) return int16_t(i + 1);
  return 0;
}

FileRecord* FileRecordOfWindow(const WindowRecord* window) {
  return window == nullptr ? nullptr : reinterpret_cast<FileRecord*>(window->refCon);
}

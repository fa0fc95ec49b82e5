/*
 * Keeps one state per file-table slot, found by the file record's index, so both arrays must stay
 * parallel.
 */
#include "document_tables.h"
#include "document_windows.h"

namespace {
DocumentWindowState gStates[kDocumentSlots];
}

int16_t PaintDepth = 0;
Boolean QuitInProgress = 0;
Boolean QuitPending = 0;

DocumentWindowState* WindowStateOf(const FileRecord* file) {
  if (!file || !FileTable || file < FileTable || file >= FileTable + kDocumentSlots)
    return nullptr;
  return &gStates[file - FileTable];
}

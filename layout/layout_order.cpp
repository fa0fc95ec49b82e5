/*
 * Stores the order of a file's layouts and whether each one is listed in the layouts menu. That
 * choice is held as a marker record in the layout's index entry and as a bit in its stored
 * headers, and for the current layout also in the window's header copy, so StoreLayoutOrder brings
 * them into line row by row. NoteCurrentLayoutEntry works from the window outwards, writing the
 * current layout's name and menu bit into its index entry.
 */
#include "layout_order.h"

#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "layout_services.h"
#include "layout_window_state.h"
#include "layouts_menu.h"
#include "scoped_file_number.h"
#include "stored_record_access.h"

namespace {

constexpr uint8_t kNameKind = 1, kLeftOutKind = 2, kHeaderKind = 2;

// The left-out marker of the entry: a key-only record of kind 2.
void MarkLeftOut(FileNumber entry, Boolean leftOut) {
  // The record has no value; its presence alone means left out, and the order dialog tests for it
  // with DbExists.
  KindKey marker;
  MakeKindKey(marker, kLeftOutKind);
  if (leftOut)
    DbPutKey(entry, marker);
  else
    DbDelete(entry, marker);
}

void SetStoredHeaderBit(FileNumber store, const unsigned char* key, Boolean leftOut) {
  ScopedFileNumber layouts, level;
  unsigned char levelsKey[6];
  LayoutsLevelKey(levelsKey);
  // Ends quietly where the store has no level or header for this layout, so a per-user store
  // without it is left as it is.
  if (!DbFindPtr(store, levelsKey, layouts.n) || !DbFindPtr(layouts.n, key, level.n)) return;
  KindKey headerKey;
  MakeKindKey(headerKey, kHeaderKind);
  LayoutHeader header;
  if (!DbGetLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(&header))) return;
  const uint16_t flags = leftOut ? uint16_t(header.layoutFlags | kLayoutNotInMenu)
                                 : uint16_t(header.layoutFlags & ~kLayoutNotInMenu);
  if (flags == header.layoutFlags) return;
  header.layoutFlags = flags;
  DbPutLayoutHeader(level.n, headerKey, reinterpret_cast<unsigned char*>(&header));
}

}  // namespace

void NoteCurrentLayoutEntry(FileRecord* file, ConstStr255Param shownName) {
  LayoutWindowState* state = LayoutStateOf(file);
  if (state->currentLayoutKey[0] == 0) return;
  ScopedFileNumber index, entry;
  unsigned char indexKey[6];
  LayoutIndexKey(indexKey);
  if (!DbFindPtr(file->mainFile, indexKey, index.n) ||
      !DbFindPtr(index.n, state->currentLayoutKey, entry.n))
    return;
  KindKey nameKey;
  MakeKindKey(nameKey, kNameKind);
  DbPut(entry.n, nameKey, shownName);
  MarkLeftOut(entry.n, (state->header.layoutFlags & kLayoutNotInMenu) != 0);
}

void StoreLayoutOrder(FileRecord* file, const LayoutOrderRow* rows, int32_t count) {
  LayoutWindowState* state = LayoutStateOf(file);
  unsigned char orderKey[6], indexKey[6];
  LayoutOrderKey(orderKey);
  LayoutIndexKey(indexKey);
  ScopedFileNumber order, index;
  // Checked before the old order is replaced, so without file numbers the stored order stays
  // untouched.
  if (order.n == kNoFileNumber || index.n == kNoFileNumber) return;
  DbPutPtr(file->mainFile, orderKey, order.n);  // the level made anew, empty
  const Boolean haveIndex = DbFindPtr(file->mainFile, indexKey, index.n);
  for (int32_t r = 0; r < count; ++r) {
    const LayoutOrderRow& row = rows[r];
    // Row 0 is stored under position 1.
    const int16_t position = int16_t(r + 1);
    DbPutWordKeyed(order.n, position, row.key);
    if (haveIndex) {
      ScopedFileNumber entry;
      if (DbFindPtr(index.n, row.key, entry.n)) MarkLeftOut(entry.n, !row.inMenu);
    }
    if (SameLayoutKey(row.key, state->currentLayoutKey)) {
      // The store writes do not reach the window's own position and header copy, so they are set
      // here.
      state->position = position;
      state->header.layoutFlags = row.inMenu ? uint16_t(state->header.layoutFlags & ~kLayoutNotInMenu)
                                             : uint16_t(state->header.layoutFlags | kLayoutNotInMenu);
      NoteCurrentLayout(file);
    }
    SetStoredHeaderBit(file->mainFile, row.key, !row.inMenu);
    if (FileHasUserStore(file) && file->userStateStore != file->mainFile)
      SetStoredHeaderBit(file->userStateStore, row.key, !row.inMenu);
  }
  BuildLayoutsMenu(file);
  InvalidateStatusArea(file);
}

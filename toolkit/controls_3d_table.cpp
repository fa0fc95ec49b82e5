// The table of 3-D control entries, in one relocatable handle that grows by one slot at a
// time, and the key-to-slot maps of their owners.
#include <cstring>

#include "controls_3d.h"
#include "tb_memory.h"

namespace {

Handle gTable = nullptr;
// Number of slots in the block at gTable, 0 while there is no table. Slots count from 1, which
// leaves 0 free to mean "no control".
int16_t gSlots = 0;

// The pointer holds only until the table is resized or memory moves, so fetch it again afterwards.
// The callers check gTable first, because it is dereferenced here.
Control3DEntry* Entries() { return reinterpret_cast<Control3DEntry*>(*gTable); }

void ClearEntry(Control3DEntry* e) {
  std::memset(e, 0, sizeof *e);
  // Zero is a valid image index, so "no image" needs -1. The index getters return the same value
  // for an invalid slot.
  e->firstImageIndex = e->secondImageIndex = -1;
  e->textPosition = e->firstImagePosition = e->secondImagePosition = -1;
}

}  // namespace

void InitControl3DTable() {
  // Closing first releases the labels and the block of an earlier table, so a second call does not
  // leak them.
  CloseControl3DTable();
  gTable = NewHandleClear(Size(sizeof(Control3DEntry)) * kControl3DInitialSlots);
  if (!gTable) return;
  gSlots = kControl3DInitialSlots;
  for (int16_t i = 0; i < gSlots; ++i) ClearEntry(&Entries()[i]);
}

void CloseControl3DTable() {
  // Each label is a handle of its own, so the labels go before the block that refers to them.
  // gSlots must still be set here, as DisposeControl3D checks the slot against it.
  for (int16_t slot = 1; slot <= gSlots; ++slot) DisposeControl3D(slot);
  if (gTable) DisposeHandle(gTable);
  gTable = nullptr;
  gSlots = 0;
}

int16_t Control3DSlotCount() { return gSlots; }

Control3DEntry* Control3DAt(int16_t slot) {
  if (!gTable || slot < 1 || slot > gSlots) return nullptr;
  return &Entries()[slot - 1];
}

// Reuses the lowest free slot: with slots 1 to 3 taken and 2 disposed, the next control gets 2.
// Otherwise the table grows by one. Existing slot numbers stay valid, but a disposed number may
// come to name another control. Returns 0 on failure.
int16_t NewControl3D(uint8_t kind) {
  if (!gTable || kind == kControl3DFree) return 0;
  int16_t slot = 0;
  for (int16_t i = 1; i <= gSlots && !slot; ++i)
    if (Entries()[i - 1].kind == kControl3DFree) slot = i;
  if (!slot) {
    if (gSlots == INT16_MAX) return 0;
    if (MemSetHandleSize(gTable, Size(sizeof(Control3DEntry)) * (gSlots + 1)) != noErr) return 0;
    slot = ++gSlots;
  }
  Control3DEntry* e = Control3DAt(slot);
  // The bytes added by a resize are not zeroed, so a stale text handle could otherwise be disposed
  // later.
  ClearEntry(e);
  e->kind = kind;
  return slot;
}

// Releases the label only. The entry merely points at its image lists, which stay with their
// owner.
void DisposeControl3D(int16_t slot) {
  Control3DEntry* e = Control3DAt(slot);
  if (!e) return;
  if (e->text) DisposeHandle(e->text);
  ClearEntry(e);
}

void SetControl3DImage(int16_t slot, ImageListRecord* list, int16_t index, int16_t position) {
  if (Control3DEntry* e = Control3DAt(slot)) {
    e->firstImageList = list;
    e->firstImageIndex = index;
    e->firstImagePosition = position;
  }
}

void SetControl3DImage2(int16_t slot, ImageListRecord* list, int16_t index, int16_t position) {
  if (Control3DEntry* e = Control3DAt(slot)) {
    e->secondImageList = list;
    e->secondImageIndex = index;
    e->secondImagePosition = position;
  }
}

ImageListRecord* GetControl3DImageList(int16_t slot) {
  Control3DEntry* e = Control3DAt(slot);
  return e ? e->firstImageList : nullptr;
}
int16_t GetControl3DImageIndex(int16_t slot) {
  Control3DEntry* e = Control3DAt(slot);
  return e ? e->firstImageIndex : -1;
}
ImageListRecord* GetControl3DImageList2(int16_t slot) {
  Control3DEntry* e = Control3DAt(slot);
  return e ? e->secondImageList : nullptr;
}
int16_t GetControl3DImageIndex2(int16_t slot) {
  Control3DEntry* e = Control3DAt(slot);
  return e ? e->secondImageIndex : -1;
}

void SetControl3DText(int16_t slot, ConstStr255Param text, int16_t position) {
  Control3DEntry* e = Control3DAt(slot);
  if (!e) return;
  e->textPosition = position;
  // Stays null for a null or empty text, which removes the label.
  Handle copy = nullptr;
  // The new copy is made before the old one goes: no memory leaves the old label.
  if (text && text[0]) {
    // The length byte is copied with the characters: a two-letter label takes 3 bytes.
    if (PtrToHand(text, &copy, Size(text[0]) + 1) != noErr) return;
  }
  e = Control3DAt(slot);  // the table does not move, but keep to the handle discipline
  if (e->text) DisposeHandle(e->text);
  e->text = copy;
}

void GetControl3DText(int16_t slot, Str255 text, int16_t* length) {
  text[0] = 0;
  Control3DEntry* e = Control3DAt(slot);
  if (e && e->text) std::memcpy(text, *e->text, size_t(static_cast<uint8_t>(**e->text)) + 1);
  if (length) *length = text[0];
}

uint8_t GetControl3DState(int16_t slot) {
  Control3DEntry* e = Control3DAt(slot);
  return e ? e->state : 0;
}

void SetControl3DStateByte(int16_t slot, uint8_t state) {
  if (Control3DEntry* e = Control3DAt(slot)) e->state = state;
}

// Changes one bit and keeps the others: state 5 with bit 1 turned on becomes 7, and turning bit 0
// off then gives 6.
void SetControl3DState(int16_t slot, int16_t bit, Boolean on) {
  Control3DEntry* e = Control3DAt(slot);
  if (!e || bit < 0 || bit > 7) return;
  uint8_t mask = uint8_t(1u << bit);
  e->state = on ? uint8_t(e->state | mask) : uint8_t(e->state & ~mask);
}

Boolean TestControl3DState(int16_t slot, int16_t bit) {
  Control3DEntry* e = Control3DAt(slot);
  return e && bit >= 0 && bit <= 7 && (e->state & (1u << bit)) != 0;
}

namespace {
// A null map counts as empty, so lookups and unmapping accept one.
int16_t MapCount(Handle map) {
  return map ? int16_t(GetHandleSize(map) / Size(sizeof(Control3DMapEntry))) : 0;
}
Control3DMapEntry* MapEntries(Handle map) { return reinterpret_cast<Control3DMapEntry*>(*map); }
}  // namespace

// Zeroed entries have key 0, which marks them free for MapControl3D. A count of 0 gives an empty
// map that can still grow.
Handle NewControl3DMap(int16_t count) {
  if (count < 0) return nullptr;
  return NewHandleClear(Size(sizeof(Control3DMapEntry)) * count);
}

void DisposeControl3DMap(Handle map) {
  if (map) DisposeHandle(map);
}

// Does not look for an existing entry with the same key. After a duplicate, LookupControl3D
// returns the first match in the map, while UnmapControl3D clears them all.
void MapControl3D(Handle map, int16_t slot, int16_t key) {
  if (!map || key == 0) return;
  int16_t n = MapCount(map);
  for (int16_t i = 0; i < n; ++i) {
    if (MapEntries(map)[i].key == 0) {
      MapEntries(map)[i] = {slot, key};
      return;
    }
  }
  if (MemSetHandleSize(map, Size(sizeof(Control3DMapEntry)) * (n + 1)) != noErr) return;
  // The entries are addressed anew because the resize may have moved the block.
  MapEntries(map)[n] = {slot, key};
}

void UnmapControl3D(Handle map, int16_t key) {
  if (key == 0) return;
  int16_t n = MapCount(map);
  for (int16_t i = 0; i < n; ++i)
    if (MapEntries(map)[i].key == key) MapEntries(map)[i] = {0, 0};
}

int16_t LookupControl3D(Handle map, int16_t key) {
  if (key == 0) return 0;
  int16_t n = MapCount(map);
  for (int16_t i = 0; i < n; ++i)
    if (MapEntries(map)[i].key == key) return MapEntries(map)[i].slot;
  return 0;
}

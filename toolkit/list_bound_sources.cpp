// Lists bound to an index walk or a value-list iterator: the binding, positioning the
// walker or iterator on a row from its cached position, and the text each row shows.
#include <cstring>

#include "field_indexes.h"
#include "index_walker.h"
#include "list_control.h"
#include "list_internal.h"
#include "tb_memory.h"
#include "value_lists.h"

using namespace list_detail;

namespace {

ListRowSource* SourceOf(ListHandle list) {
  Handle h = ListPtr(list)->rowSource;
  return h ? reinterpret_cast<ListRowSource*>(*h) : nullptr;
}

bool KeysInRows(ListHandle list) {
  return ListHasOption(list, kListKeysInRows) || ListHasOption(list, kListHandleColumn);
}

void CopyText(unsigned char* to, const unsigned char* from, int room) {
  int n = from[0] < room - 1 ? from[0] : room - 1;
  to[0] = uint8_t(n);
  std::memcpy(to + 1, from + 1, size_t(n));
}

// The row source, made once without file numbers of its own.
ListRowSource* MakeSource(ListHandle list) {
  if (!ListPtr(list)->rowSource) {
    Handle h = NewHandleClear(sizeof(ListRowSource));
    if (!h) return nullptr;
    auto* s = reinterpret_cast<ListRowSource*>(*h);
    s->sourceFile = kNoFileNumber;
    s->secondFile = kNoFileNumber;
    ListPtr(list)->rowSource = h;
  }
  ListRowSource* s = SourceOf(list);
  s->cachedRow = -1;
  s->cachedKey[0] = 0;
  return s;
}

// --- index walks ------------------------------------------------------------------------

// Steps the walker count entries (negative backwards); the last index value read in value.
bool StepWalker(IndexWalker w, int32_t count, Str255 value) {
  bool ok = true;
  for (; count > 0 && ok; --count) ok = NextIndexEntry(w, value, nullptr) != 0;
  for (; count < 0 && ok; ++count) ok = PrevIndexEntry(w, value, nullptr) != 0;
  return ok;
}

// Positions the walker on row t from the cached row and gives the row's index value.
bool PositionWalker(ListHandle list, int32_t t, Str255 value) {
  ListRowSource* s = SourceOf(list);
  IndexWalker w = s->walker;
  value[0] = 0;
  if (KeysInRows(list)) return false;  // the rows hold their own keys: nothing is read
  int32_t c = s->cachedRow, n = ListPtr(list)->rowCount;
  bool ok;
  if (t == c && c >= 0) {
    CopyText(value, s->cachedKey, 256);
    return true;
  }
  if (t == 0 || c < 0 || t < c) {
    // Before the cached row the walk starts again from the first entry.
    RewindIndexWalker(w);
    ok = StepWalker(w, t + 1, value);
  } else if (t == c + 1) {
    ok = StepWalker(w, 1, value);
  } else if (t > n - (n - c) / 3) {
    // The last third of the rows after the cached one: back from the end.
    IndexWalkerToEnd(w);
    ok = StepWalker(w, -(n - t), value);
  } else {
    ok = StepWalker(w, t - c, value);
  }
  if (!ok) {
    s->cachedRow = -1;
    s->cachedKey[0] = 0;
    value[0] = 0;
    return false;
  }
  s->cachedRow = t;
  CopyText(s->cachedKey, value, sizeof s->cachedKey);
  return true;
}

// The text of an index value: without its first byte, as the index's kind writes it.
void IndexValueText(ListRowSource* s, ConstStr255Param value, Str255 text) {
  text[0] = 0;
  if (value[0] < 1) return;
  text[0] = uint8_t(value[0] - 1);
  std::memcpy(text + 1, value + 2, text[0]);
  if (s->rowKind == 3 && s->walker) TextIndexKeyToText(s->walker->store, s->text, text);
}

// The row's index value without disturbing the walk: from the cache when it stands on the
// row, else from a fresh walk from the start with the walker's place kept.
bool WalkerRowValue(ListHandle list, int32_t row, Str255 value) {
  ListRowSource* s = SourceOf(list);
  if (s->cachedRow == row && row >= 0) {
    CopyText(value, s->cachedKey, 256);
    return true;
  }
  IndexWalker w = s->walker;
  MarkIndexWalker(w);
  RewindIndexWalker(w);
  bool ok = StepWalker(w, row + 1, value);
  RestoreIndexWalker(w);
  if (!ok) value[0] = 0;
  return ok;
}

// --- value lists ------------------------------------------------------------------------

struct Entry {
  unsigned char* value;
  unsigned char* key;
  unsigned char* display;
  Boolean* isOther;
  Boolean* isEdit;
};

// Positions the iterator on row t from the cached row and reads the entry there.
bool PositionIterator(ListHandle list, int32_t t, const Entry& e) {
  ListRowSource* s = SourceOf(list);
  ValueListIterator it = s->iterator;
  int32_t c = s->cachedRow, n = ListPtr(list)->rowCount;
  bool ok;
  if (t == 0 || c < 0 || t < c - 1) {
    RewindValueListIterator(it);
    ok = StepValueListIterator(it, t + 1, e.value, e.key, e.display, e.isOther, e.isEdit) != 0;
  } else if (t - c >= -1 && t - c <= 1) {
    ok = StepValueListIterator(it, t - c, e.value, e.key, e.display, e.isOther, e.isEdit) != 0;
  } else if (t > n - (n - c) / 3) {
    ValueListIteratorToEnd(it);
    ok = StepValueListIterator(it, -(n - t), e.value, e.key, e.display, e.isOther, e.isEdit) != 0;
  } else {
    ok = StepValueListIterator(it, t - c, e.value, e.key, e.display, e.isOther, e.isEdit) != 0;
  }
  s->cachedRow = ok ? t : -1;
  return ok;
}

// --- the table the list's own routines reach these through ------------------------------

bool BoundText(ListHandle list, int32_t row, Str255 text) {
  ListRowSource* s = SourceOf(list);
  if (!s) return false;
  if (s->walker && ListHasOption(list, kListStoredSource)) {
    Str255 value;
    text[0] = 0;
    HLock(ListPtr(list)->rowSource);
    if (PositionWalker(list, row, value)) IndexValueText(SourceOf(list), value, text);
    HUnlock(ListPtr(list)->rowSource);
    return true;
  }
  if (s->iterator && ListHasOption(list, kListValueListSource)) {
    Str255 shown{};
    HLock(ListPtr(list)->rowSource);
    if (PositionIterator(list, row, Entry{nullptr, nullptr, shown, nullptr, nullptr}))
      std::memcpy(text, shown, size_t(shown[0]) + 1);
    else
      text[0] = 0;
    HUnlock(ListPtr(list)->rowSource);
    return true;
  }
  return false;
}

bool BoundKey(ListHandle list, int32_t row, Str255 key) {
  ListRowSource* s = SourceOf(list);
  if (!s || !s->walker) return false;
  key[0] = 0;
  WalkerRowValue(list, row, key);
  return true;
}

bool BoundFind(ListHandle list, ConstStr255Param text, int32_t* row) {
  ListRowSource* s = SourceOf(list);
  if (!s || !s->walker) return false;
  *row = -1;
  IndexWalker w = s->walker;
  MarkIndexWalker(w);
  RewindIndexWalker(w);
  Str255 value;
  int32_t n = ListPtr(list)->rowCount;
  for (int32_t i = 0; i < n && NextIndexEntry(w, value, nullptr); ++i)
    if (value[0] == text[0] && std::memcmp(value + 1, text + 1, text[0]) == 0) {
      *row = i;
      break;
    }
  RestoreIndexWalker(w);
  return true;
}

// A value list from a field keeps its entries in the order of their sort keys, except one
// that shows a second field while it walks the first (its entries are not in key order of
// what is shown).
bool BoundSearchKey(ListHandle list, Str255 text) {
  ListRowSource* s = SourceOf(list);
  if (!s || !s->iterator || !ListHasOption(list, kListValueListSource)) return false;
  ValueListIterator it = s->iterator;
  if (!IsFieldValueList(it)) return false;
  uint16_t f = it->definition.flags;
  if ((f & kShowSecondField) && (f & kWalkFirstField)) return false;
  ValueListSortKey(it, text);
  return true;
}

bool BoundEntryKey(ListHandle list, int32_t row, Str255 key) {
  key[0] = 0;
  ListRowSource* s = SourceOf(list);
  if (!s || !s->iterator) return false;
  Boolean isOther = false, isEdit = false;
  HLock(ListPtr(list)->rowSource);
  bool item = PositionIterator(list, row, Entry{nullptr, key, nullptr, &isOther, &isEdit}) &&
              !isOther && !isEdit;
  HUnlock(ListPtr(list)->rowSource);
  if (!item) key[0] = 0;
  return item;
}

const BoundRowOps kBoundRowOps = {BoundText, BoundKey, BoundFind, BoundSearchKey, BoundEntryKey};

}  // namespace

bool ListBindIndexWalker(ListHandle list, FileRecord* file, IndexWalkerRecord* walker,
                         ConstStr255Param text, int16_t walkType) {
  if (!list || !walker || walkType < 1 || walkType > 4) return false;
  CurrentList = list;
  ListRowSource* s = MakeSource(list);
  if (!s) return false;
  BoundRows = &kBoundRowOps;
  RewindIndexWalker(walker);
  s->walker = walker;
  s->iterator = nullptr;
  s->file = file;
  CopyText(s->text, text ? text : reinterpret_cast<const unsigned char*>(""), sizeof s->text);
  static const int16_t kKinds[] = {3, 5, 6, 7};
  s->rowKind = kKinds[walkType - 1];
  ListRecord* r = ListPtr(list);
  std::memset(r->options, 0, sizeof r->options);
  ListSetAdd(r->options, kListStoredSource);
  if (walkType == 1) r->sorted = 1;
  return true;
}

bool ListBindValueList(ListHandle list, void* value, ValueListIteratorRecord* iterator) {
  if (!list || !iterator) return false;
  CurrentList = list;
  ListRowSource* s = MakeSource(list);
  if (!s) return false;
  BoundRows = &kBoundRowOps;
  RewindValueListIterator(iterator);
  s->iterator = iterator;
  s->walker = nullptr;
  s->file = static_cast<FileRecord*>(value);
  ListRecord* r = ListPtr(list);
  std::memset(r->options, 0, sizeof r->options);
  ListSetAdd(r->options, kListValueListSource);
  if (!ValueListFromIndex(iterator)) {
    ListSetAdd(r->options, kListHeaderRows);
    ListSetAdd(r->options, kListKeepsRows);
    ListSetAdd(r->options, kListSeparatorRows);
  }
  if (IsFieldValueList(iterator)) r->sorted = 1;
  return true;
}

bool ListGetValueListEntry(ListHandle list, int32_t row, StringPtr value, StringPtr key,
                           StringPtr display, Boolean* isOther, Boolean* isEdit) {
  if (value) value[0] = 0;
  if (key) key[0] = 0;
  if (display) display[0] = 0;
  if (isOther) *isOther = false;
  if (isEdit) *isEdit = false;
  if (!list || row < 0 || row >= ListPtr(list)->rowCount) return false;
  CurrentList = list;
  ListRowSource* s = SourceOf(list);
  if (!s || !s->iterator) return false;
  HLock(ListPtr(list)->rowSource);
  bool ok = PositionIterator(list, row, Entry{nullptr, nullptr, nullptr, nullptr, nullptr}) &&
            StepValueListIterator(SourceOf(list)->iterator, 0, value, key, display, isOther, isEdit);
  HUnlock(ListPtr(list)->rowSource);
  return ok;
}

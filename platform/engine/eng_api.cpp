// The record interface: ids, files, records, levels, flushing.
#include <string.h>

#include <algorithm>

#include "eng_cursors.h"
#include "engine_batches.h"
#include "eng_progress.h"

namespace eng {

namespace {
// The id is the index. Entry 0 is not handed out, so an id of 0 can mean none.
Cursor g_ids[kMaxIds];
// Holds each open store once, however many ids are bound to it; the ids are counted in the store's
// refs.
std::vector<Store*> g_stores;
}  // namespace

std::vector<Store*>& OpenStores() { return g_stores; }
Cursor* Slot(int i) { return &g_ids[i]; }

// Zero, negative, too large and unused ids all give null, so an id from outside is checked here
// before it indexes the table.
Cursor* CursorOf(int16_t id) {
  if (id <= 0 || id >= kMaxIds || !g_ids[id].used) return nullptr;
  return &g_ids[id];
}
// Also null for an id that is in use but has no store, which lets the callers answer both cases
// with the same error.
Cursor* BoundCursor(int16_t id) {
  Cursor* c = CursorOf(id);
  return (c && c->store) ? c : nullptr;
}

// Drops the cursor's share of its store; the last share closes it. The store leaves the list
// before it is closed, so a walk over the open stores cannot meet a closed one.
void Unbind(Cursor* c) {
  Store* s = c->store;
  c->store = nullptr;
  c->pack.clear();
  c->unpack.clear();
  c->unpacking = false;
  if (s && --s->refs == 0) {
    g_stores.erase(std::remove(g_stores.begin(), g_stores.end(), s), g_stores.end());
    ReturnRefNum(s->refNum);
    CloseStore(s);
  }
}

void Bind(Cursor* c, Store* s, uint32_t level) {
  // Counted up before the old binding is dropped. When the only cursor of a store moves to another
  // level of it, refs goes 1, 2, 1; the other way round it would reach 0 and close the store in
  // between.
  if (s) s->refs++;
  if (c->store) Unbind(c);
  c->store = s;
  // The remembered leaf belongs to the former position and must not serve the new level.
  c->hint = LeafHint{};
  c->level = level;
  c->state = kBeforeFirst;
  c->pos.clear();
}

namespace {
int g_lastError = kEngNoMemory;  // until the engine has started
}
// Notes the code for LocalLastError and hands it on, so a failure can be recorded and returned in
// one expression.
int Guard(int code) {
  g_lastError = code;
  return code;
}

}  // namespace eng

using namespace eng;

namespace {

bool KeyOk(EngineKeyPtr key) { return key != nullptr; }
// A key is a length byte followed by that many bytes: 3, a, b, c gives "abc". The length is taken
// from the first byte, so a zero byte may be part of a key.
std::string KeyBytes(EngineKeyPtr key) {
  return std::string(reinterpret_cast<const char*>(key + 1), key[0]);
}

// The record of a level has as its value the number of that level, in four bytes.
uint32_t LevelOf(const Cell& c) { return Get32(reinterpret_cast<const uint8_t*>(c.value.data())); }

// Hands a found record to the caller in the form it asked for.
void Deliver(const Cell& c, uint8_t* data, int16_t* length) {
  // Without a buffer just the length is reported, so a caller can ask for the size first. A level
  // counts as 0.
  if (!data) {
    if (length) *length = c.kind == kLevel ? 0 : int16_t(c.value.size());
    return;
  }
  if (c.kind == kLevel) {
    // A level has no data of its own. It is reported as length 0 with a 2 in the first content
    // byte, where an empty data record has a 0, so the two can be told apart.
    if (length) {
      *length = 0;
      data[0] = 2;
    } else {
      data[0] = 0;
      data[1] = 2;
    }
    return;
  }
  // With a length the bytes are delivered as they are and the buffer must hold the whole record.
  if (length) {
    *length = int16_t(c.value.size());
    memcpy(data, c.value.data(), c.value.size());
    if (c.value.empty()) data[0] = 0;
  } else {
    // Without a length the record comes as a counted string. The count is one byte, so a record of
    // 300 bytes is cut to 255.
    size_t n = std::min<size_t>(c.value.size(), 255);
    data[0] = uint8_t(n);
    memcpy(data + 1, c.value.data(), n);
    if (n == 0) data[1] = 0;
  }
}

void DeliverKey(const Cell& c, uint8_t* key) {
  if (!key) return;
  // The first four bytes of a stored key are its level and are not shown to the caller. The buffer
  // must hold the count and up to 255 bytes.
  size_t n = c.key.size() - 4;
  key[0] = uint8_t(n);
  memcpy(key + 1, c.key.data() + 4, n);
}

// The forward step while the tree is unchanged: straight from the cached leaf.
bool StepByHint(Cursor* c, uint8_t* key, uint8_t* data, int16_t* length, bool* found) {
  // The result tells whether the remembered leaf could be used at all; found tells whether there
  // was a next record in the level. On false the caller has to search the tree.
  Store* s = c->store;
  uint8_t at[4 + 256];
  Put32(at, c->level);
  memcpy(at + 4, c->pos.data(), c->pos.size());
  const Node* n =
      TreeNextByHint(s, &c->hint, std::string_view(reinterpret_cast<char*>(at), 4 + c->pos.size()));
  if (!n) return false;
  size_t i = c->hint.index;
  std::string_view k = n->Key(i);
  // The next key in the tree belongs to another level, so this level is at its end. That is an
  // answer too, and no search is needed.
  if (memcmp(k.data(), at, 4) != 0) {
    *found = false;
    return true;
  }
  *found = true;
  c->pos.assign(k.data() + 4, k.size() - 4);
  if (key) {
    key[0] = uint8_t(k.size() - 4);
    memcpy(key + 1, k.data() + 4, k.size() - 4);
  }
  // The usual case is copied straight out of the node, without building a Cell first; the rest
  // goes through Deliver.
  if (n->Kind(i) == kData && length && data) {
    std::string_view v = n->Value(i);
    *length = int16_t(v.size());
    if (!v.empty())
      memcpy(data, v.data(), v.size());
    else
      data[0] = 0;
    return true;
  }
  Deliver(n->At(i), data, length);
  return true;
}

bool Step(Cursor* c, bool forward, uint8_t* key, uint8_t* data, int16_t* length) {
  Store* s = c->store;
  Cell cell;
  bool found = false;
  if (forward) {
    // Stepping on after the end keeps failing; going back from there gives the level's last
    // record.
    if (c->state == kAfterLast) return false;
    if (c->state == kAtKey && StepByHint(c, key, data, length, &found)) {
      if (found) return true;
      c->state = kAfterLast;
      c->pos.clear();
      return false;
    }
    std::string prefix = LevelPrefix(c->level);
    // Before the first record the search starts at the bare level prefix, otherwise at the key
    // delivered last. That key need not exist any more.
    std::string from = c->state == kBeforeFirst ? prefix : prefix + c->pos;
    // The search runs on into the following level, so the first four bytes are compared to stop at
    // the end of this one.
    found = TreeNext(s, from, c->state == kBeforeFirst, &cell, &c->hint) &&
            cell.key.compare(0, 4, prefix) == 0;
  } else {
    if (c->state == kBeforeFirst) return false;
    // A step back leaves the remembered leaf behind, so the next forward step searches the tree
    // again.
    c->hint.pgno = 0;
    std::string prefix = LevelPrefix(c->level);
    // From the end, the search goes back from the prefix of the next level: for level 5 that is
    // the prefix of 6, and the key before it is the last of level 5.
    std::string from = c->state == kAfterLast ? LevelPrefix(c->level + 1) : prefix + c->pos;
    // The highest level has no next one, as adding 1 would wrap to 0; a key of 0xFF bytes, beyond
    // the longest key, takes its place.
    if (c->level == 0xFFFFFFFFu && c->state == kAfterLast)
      from = std::string(4, '\xFF') + std::string(256, '\xFF');
    found = TreePrev(s, from, &cell) && cell.key.size() >= 4 && cell.key.compare(0, 4, prefix) == 0;
  }
  if (!found) {
    // A failed step parks the cursor outside the level on that side, from where a step in the
    // other direction comes back in.
    c->state = forward ? kAfterLast : kBeforeFirst;
    c->pos.clear();
    return false;
  }
  c->state = kAtKey;
  c->pos = cell.key.substr(4);
  DeliverKey(cell, key);
  Deliver(cell, data, length);
  return true;
}

}  // namespace

extern "C" {

void LocalSetCacheLimit(int32_t pages) {
  // At least 16 pages, whatever is asked, zero and negative numbers included. Stores already open
  // get the new limit as well.
  g_cacheLimit = uint32_t(std::max<int32_t>(pages, 16));
  for (Store* s : g_stores) s->cacheLimit = g_cacheLimit;
}

int32_t HBGetCurCacheSize(void) { return int32_t(g_cacheLimit) * 4; }

OSErr LocalGetNewId(int16_t* id) {
  if (!id) return kEngBadArg;
  // The lowest free id is taken, so a freed one is soon given out again; an id kept after
  // LocalFreeId may then mean another cursor.
  for (int i = 1; i < kMaxIds; i++) {
    Cursor* c = Slot(i);
    if (!c->used) {
      *c = Cursor{};
      c->used = true;
      *id = int16_t(i);
      return 0;
    }
  }
  return kEngNoIds;
}

OSErr LocalFreeId(int16_t id) {
  Cursor* c = CursorOf(id);
  if (!c) return OSErr(Guard(kEngBadId));
  if (c->store && c->store->held) return OSErr(Guard(kEngBusy));  // would close it under its work
  // Unbound before the slot is cleared: clearing it alone would lose the store's reference, and
  // the store would stay open.
  Unbind(c);
  *c = Cursor{};
  return 0;
}

static OSErr OpenInto(int16_t id, const char* path, bool create, bool readOnly) {
  Cursor* c = CursorOf(id);
  if (!c) return OSErr(Guard(kEngBadId));
  if (!path || !*path) return kEngNotFound;
  // One writer per file inside this process as well as across processes: the store checks
  // the file's identity and takes its lock.
  Store* s = nullptr;
  int r = 0;
  try {
    // Room in the list is made before the store is opened and inside the try. The push_back
    // further down is outside it, and failing there would leave an open store that no id refers
    // to.
    Room(g_stores, 1);
    r = create ? CreateStore(path, &s) : OpenStore(path, readOnly, &s);
  } catch (...) {
    r = kEngNoMemory;
  }
  if (r) return OSErr(r);
  g_stores.push_back(s);
  s->refNum = LendRefNum(s->file);
  // Binding comes last, so a failed open leaves the id with the store it had; on success that one
  // is released here.
  Bind(c, s, kLevelRoot);
  return 0;
}

OSErr LocalOpen(int16_t id, const char* path, int32_t, Boolean readOnly) {
  return OSErr(Guard(OpenInto(id, path, false, readOnly != 0)));
}

OSErr LocalCreate(int16_t id, const char* path, int32_t) {
  return OSErr(Guard(OpenInto(id, path, true, false)));
}

OSErr LocalLastError(void) { return OSErr(g_lastError); }

OSErr LocalCompress(int16_t id) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  return OSErr(Protect(c->store, [&] {
    // A plain error code has to be passed on through Fail to become the result of Protect.
    if (int r = CompactStore(c->store)) Fail(r);
  }));
}

OSErr LocalGetFilePtr(int16_t id, const char** name, int32_t* identity, int16_t* refNum) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  // The pointer goes to the store's own string and is good only as long as the store stays open.
  // Each of the three results may be left out with a null pointer.
  if (name) *name = c->store->path.c_str();
  if (identity) *identity = int32_t(c->store->hdr.identity);
  if (refNum) *refNum = c->store->refNum;
  return 0;
}

Boolean LocalGet(int16_t id, EngineKeyPtr key, uint8_t* data, int16_t* length) {
  Cursor* c = BoundCursor(id);
  if (!c || !KeyOk(key)) return Guard(c ? kEngBadArg : kEngBadId), false;
  bool found = false;
  Protect(c->store, [&] {
    // The position moves to the key even when it is not found. After a failed get of "M",
    // LocalNext goes on with the first key after "M".
    c->state = kAtKey;
    c->pos = KeyBytes(key);
    uint8_t full[4 + 256];
    // Four bytes for the level and at most 255 of key always fit, so the lookup needs no
    // allocation.
    Put32(full, c->level);
    memcpy(full + 4, key + 1, key[0]);
    size_t i = 0;
    const Node* n =
        TreeFindIn(c->store, std::string_view(reinterpret_cast<char*>(full), 4 + key[0]), &i);
    if (!n) return;
    found = true;
    std::string_view v = n->Value(i);
    if (n->Kind(i) == kData && length && data) {
      *length = int16_t(v.size());
      if (!v.empty())
        memcpy(data, v.data(), v.size());
      else
        data[0] = 0;
    } else {
      Deliver(n->At(i), data, length);
    }
  });
  return found;
}

OSErr LocalPut(int16_t id, EngineKeyPtr key, const uint8_t* data, int16_t* length) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  if (!KeyOk(key)) return OSErr(Guard(kEngBadArg));
  // Without a length the first data byte is the count. A length is read as unsigned, so -25536
  // means 40000 bytes; null data stores an empty record.
  size_t n = !data ? 0 : length ? size_t(uint16_t(*length)) : data[0];
  if (n > kEngMaxData) return OSErr(Guard(kEngBadArg));
  return OSErr(ProtectWrite(c->store, [&] {
    // The caller's bytes as they are: no copy (and no allocation) per put.
    std::string_view value;
    if (data) value = std::string_view(reinterpret_cast<const char*>(length ? data : data + 1), n);
    if (c->store->readOnly) Fail(kEngWritePerm);
    std::string k = KeyBytes(key);
    std::string full = LevelPrefix(c->level) + k;
    size_t at = 0;
    // A level under this key is deleted with its records before the data replaces it. Otherwise
    // they would stay in the store with nothing leading to them.
    const Node* old = TreeFindIn(c->store, full, &at);
    if (old && old->Kind(at) == kLevel)
      DeleteLevel(c->store, Get32(reinterpret_cast<const uint8_t*>(old->Value(at).data())), 1);
    TreePut(c->store, full, kData, value);
    c->state = kAtKey;
    c->pos = k;
  }));
}

OSErr LocalPutKeys(int16_t id, const uint8_t* keys, int32_t length) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  if (!keys || length < 0) return OSErr(Guard(kEngBadArg));
  return OSErr(ProtectWrite(c->store, [&] {
    if (c->store->readOnly) Fail(kEngWritePerm);
    std::vector<Cell> cells;
    std::string last;
    // The list is a run of counted keys and ends at a zero byte, at the length, or before a key
    // that would run past it: 2, a, b, 1, c, 0 gives "ab" and "c".
    for (int32_t at = 0; at < length && keys[at] != 0 && at + 1 + keys[at] <= length; at += 1 + keys[at]) {
      last = KeyBytes(keys + at);
      cells.emplace_back();
      cells.back().key = LevelPrefix(c->level) + last;
    }
    // An empty list is no error and leaves the position alone.
    if (cells.empty()) return;
    PutCells(c->store, &cells);
    c->state = kAtKey;
    // The last key in the caller's order, which need not be the greatest.
    c->pos = last;
  }));
}

OSErr LocalPutKeysBelow(int16_t id, const uint8_t* pairs, int32_t length) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  if (!pairs || length < 0) return OSErr(Guard(kEngBadArg));
  return OSErr(ProtectWrite(c->store, [&] {
    Store* s = c->store;
    if (s->readOnly) Fail(kEngWritePerm);
    struct Pair {
      std::string_view upper, lower;
    };
    std::vector<Pair> list;
    auto view = [&](int32_t at) { return std::string_view(reinterpret_cast<const char*>(pairs + at + 1), pairs[at]); };
    // Strictly less than the length, because the count byte of the second key is read next.
    for (int32_t at = 0; at < length && pairs[at] != 0 && at + 1 + pairs[at] < length;) {
      int32_t second = at + 1 + pairs[at];
      // An incomplete pair ends the list; the whole pairs before it are still stored.
      if (pairs[second] == 0 || second + 1 + pairs[second] > length) break;
      list.push_back({view(at), view(second)});
      at = second + 1 + pairs[second];
    }
    if (list.empty()) return;
    // Sorting brings equal upper keys together, so each is looked up or given a level once; apart,
    // a new one would get two levels and lose records. Pairs b-1, a-2, b-3 become a-2, b-1, b-3,
    // the order within b being kept.
    auto before = [](const Pair& a, const Pair& b) { return KeyCompare(a.upper, b.upper) < 0; };
    if (!std::is_sorted(list.begin(), list.end(), before)) std::stable_sort(list.begin(), list.end(), before);
    // Each upper key's level: the one below it, else a new one put in its place.
    std::vector<Cell> uppers, lowers;
    std::string prefix = LevelPrefix(c->level);
    std::string_view at;
    uint32_t level = 0;
    for (const Pair& p : list) {
      // Level 0 holds the field definitions and cannot lie below a key, so 0 can mean that no
      // upper key has been handled yet.
      if (!level || p.upper != at) {
        at = p.upper;
        std::string full = prefix;
        full.append(p.upper);
        size_t i = 0;
        const Node* n = TreeFindIn(s, full, &i);
        // An existing level is added to. A missing key, or one with plain data, gets a new level
        // instead.
        if (n && n->Kind(i) == kLevel) {
          level = Get32(reinterpret_cast<const uint8_t*>(n->Value(i).data()));
        } else {
          level = NewLevel(s);
          uppers.emplace_back();
          uppers.back().key = std::move(full);
          uppers.back().kind = kLevel;
          uppers.back().value = LevelPrefix(level);
        }
      }
      lowers.emplace_back();
      lowers.back().key = LevelPrefix(level);
      lowers.back().key.append(p.lower);
    }
    PutCells(s, &uppers);
    PutCells(s, &lowers);
    c->state = kAtKey;
    // The list is sorted by now, so this is the greatest upper key, not the last one passed.
    c->pos.assign(list.back().upper);
  }));
}

Boolean LocalNextKeys(int16_t id, uint8_t* buffer, int32_t capacity, int32_t* used) {
  Cursor* c = BoundCursor(id);
  if (!c) return Guard(kEngBadId), false;
  // The longest key takes 256 bytes with its count. With that much room at least one key always
  // fits, so an empty result can only mean the end of the level or an error.
  if (!buffer || !used || capacity < 256) return Guard(kEngBadArg), false;
  *used = 0;
  if (c->state == kAfterLast) return Guard(0), false;
  int32_t filled = 0;
  Protect(c->store, [&] {
    std::string prefix = LevelPrefix(c->level);
    bool first = c->state == kBeforeFirst;
    TreeWalk w(c->store, first ? prefix : prefix + c->pos, first);
    while (w.Next()) {
      std::string_view k = w.Key();
      if (k.substr(0, 4) != prefix) break;
      size_t n = k.size() - 4;
      // A key that does not fit is not consumed: the position stays on the one before, and the
      // next call begins with it.
      if (filled + 1 + int32_t(n) > capacity) break;
      buffer[filled] = uint8_t(n);
      memcpy(buffer + filled + 1, k.data() + 4, n);
      filled += 1 + int32_t(n);
      c->pos.assign(k.data() + 4, n);
      c->state = kAtKey;
    }
    if (filled == 0) {
      c->state = kAfterLast;
      c->pos.clear();
    }
    // The walk moved the position without the remembered leaf, which is therefore dropped.
    c->hint = LeafHint{};
  });
  *used = filled;
  return filled > 0;
}

Boolean LocalDelete(int16_t id, EngineKeyPtr key) {
  Cursor* c = BoundCursor(id);
  if (!c || !KeyOk(key)) return Guard(c ? kEngBadArg : kEngBadId), false;
  bool existed = false;
  ProtectWrite(c->store, [&] {
    if (c->store->readOnly) Fail(kEngWritePerm);
    // The position is not moved here, so a walk standing on the deleted key can go on from it.
    existed = DeleteRecord(c->store, c->level, KeyBytes(key));
  });
  return existed;
}

Boolean LocalNext(int16_t id, uint8_t* key, uint8_t* data, int16_t* length) {
  Cursor* c = BoundCursor(id);
  if (!c) return Guard(kEngBadId), false;
  bool ok = false;
  Protect(c->store, [&] { ok = Step(c, true, key, data, length); });
  return ok;
}

Boolean LocalPrev(int16_t id, uint8_t* key, uint8_t* data, int16_t* length) {
  Cursor* c = BoundCursor(id);
  if (!c) return Guard(kEngBadId), false;
  bool ok = false;
  Protect(c->store, [&] { ok = Step(c, false, key, data, length); });
  return ok;
}

Boolean LocalGetPtr(int16_t parent, EngineKeyPtr key, int16_t child) {
  Cursor* p = BoundCursor(parent);
  Cursor* ch = CursorOf(child);
  if (!p || !ch || !KeyOk(key)) return Guard(p && ch ? kEngBadArg : kEngBadId), false;
  bool ok = false;
  Protect(p->store, [&] {
    Cell cell;
    p->state = kAtKey;
    // The parent moves to the key in any case; the child is bound again only when a level lies
    // there.
    p->pos = KeyBytes(key);
    if (TreeFind(p->store, LevelPrefix(p->level) + p->pos, &cell) && cell.kind == kLevel) {
      // Parent and child may be the same id: store and level are passed by value, and Bind counts
      // up before it lets go. That is how one id descends level by level.
      Bind(ch, p->store, LevelOf(cell));
      ok = true;
    }
  });
  return ok;
}

OSErr LocalPutPtr(int16_t parent, EngineKeyPtr key, int16_t child) {
  Cursor* p = BoundCursor(parent);
  Cursor* ch = CursorOf(child);
  if (!p || !ch) return OSErr(Guard(kEngBadId));
  if (!KeyOk(key)) return OSErr(Guard(kEngBadArg));
  return OSErr(ProtectWrite(p->store, [&] {
    Store* s = p->store;
    if (s->readOnly) Fail(kEngWritePerm);
    std::string k = KeyBytes(key);
    // Whatever was under the key is removed, a whole level included, so the child always starts on
    // a new, empty level. LocalGetPtr is the call that keeps an existing one.
    DeleteRecord(s, p->level, k);
    uint32_t level = NewLevel(s);
    TreePut(s, LevelPrefix(p->level) + k, kLevel, LevelPrefix(level));
    p->state = kAtKey;
    p->pos = k;
    // Done after the writing, so a failure before this point leaves the child bound as it was.
    Bind(ch, s, level);
  }));
}

Boolean LocalSetPtr(int16_t parent, int16_t child) {
  Cursor* p = BoundCursor(parent);
  Cursor* ch = CursorOf(child);
  // Works from the parent's position instead of a key. A parent that stands on no key gives false
  // but is not recorded as an error.
  if (!p || !ch || p->state != kAtKey) return Guard(p && ch ? 0 : kEngBadId), false;
  bool ok = false;
  Protect(p->store, [&] {
    Cell cell;
    if (TreeFind(p->store, LevelPrefix(p->level) + p->pos, &cell) && cell.kind == kLevel) {
      Bind(ch, p->store, LevelOf(cell));
      ok = true;
    }
  });
  return ok;
}

OSErr LocalCopyPtr(int16_t source, int16_t destination) {
  Cursor* s = CursorOf(source);
  Cursor* d = CursorOf(destination);
  if (!s || !d) return OSErr(Guard(kEngBadId));
  if (s == d) return OSErr(Guard(0));
  int r = Protect(nullptr, [&] {
    // Copied before the destination is touched: if memory runs out here, the destination is
    // unchanged, and the swap at the end cannot fail.
    std::string pos = s->pos;
    // The source may have no store; the destination then ends up without one too.
    Bind(d, s->store, s->level);
    d->state = s->state;
    d->pos.swap(pos);
  });
  return OSErr(r);
}

Boolean LocalEqPtr(int16_t first, int16_t second) {
  Cursor* a = BoundCursor(first);
  Cursor* b = BoundCursor(second);
  Guard(a && b ? 0 : kEngBadId);
  if (!a || !b) return false;
  // The key counts only when both stand on one; two cursors before the first record of the same
  // level are equal.
  return a->store == b->store && a->level == b->level && a->state == b->state &&
         (a->state != kAtKey || a->pos == b->pos);
}

OSErr LocalFlushBuffers(void) {
  int first = 0;
  for (Store* s : g_stores) {
    if (s->held) continue;  // committed by its own work, never half moved
    int r = Protect(nullptr, [&] {
      if (int e = CommitStore(s)) Fail(e);
    });
    // A failing store does not keep the others from being committed; the first error is the one
    // reported.
    if (r && !first) first = r;
  }
  return OSErr(Guard(first));
}

OSErr LocalIdleFlush(void) { return LocalFlushBuffers(); }

// ---- field definitions: level 0 of each store ----

// Nothing to set up: definitions live in each store (the call reports success).
void FD_InitDefinitions(void) { Guard(0); }

Boolean FD_GetFieldDefinition(int16_t id, EngineKeyPtr fieldKey, uint8_t* definition) {
  // Any id of the store will do, since its own level and position are neither used nor changed.
  Cursor* c = BoundCursor(id);
  if (!c || !KeyOk(fieldKey) || !definition) return Guard(c ? kEngBadArg : kEngBadId), false;
  bool ok = false;
  Protect(c->store, [&] {
    Cell cell;
    // A record of another size counts as not found, so the copy stays within a buffer of
    // kFieldDefinitionSize bytes.
    if (TreeFind(c->store, LevelPrefix(kLevelDefinitions) + KeyBytes(fieldKey), &cell) &&
        cell.kind == kData && cell.value.size() == kFieldDefinitionSize) {
      memcpy(definition, cell.value.data(), kFieldDefinitionSize);
      ok = true;
    }
  });
  return ok;
}

OSErr FD_PutFieldDefinition(int16_t id, EngineKeyPtr fieldKey, const uint8_t* definition) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  if (!KeyOk(fieldKey) || !definition) return OSErr(Guard(kEngBadArg));
  return OSErr(ProtectWrite(c->store, [&] {
    if (c->store->readOnly) Fail(kEngWritePerm);
    TreePut(c->store, LevelPrefix(kLevelDefinitions) + KeyBytes(fieldKey), kData,
            std::string(reinterpret_cast<const char*>(definition), kFieldDefinitionSize));
  }));
}

// Definitions are read through the store's page cache, so there is nothing extra to drop.
void FD_FlushDefinitions(int16_t, EngineKeyPtr) {}

// ---- start and stop ----

Boolean InitAssistsCallbacks(void* progressOps) {
  KeepProgressTable(progressOps);
  return true;
}
Boolean OSInitSupport(EngineErrorProc errorProc, void*) {
  g_errorProc = errorProc;
  // Replaces the out-of-memory code that LocalLastError gives before the start.
  Guard(0);
  return true;
}
Boolean InitCachePart1(void) { return true; }
Boolean InitHBAM(int32_t cachePages) {
  // Can only raise the limit; a smaller request leaves it as it is.
  if (cachePages > int32_t(g_cacheLimit)) LocalSetCacheLimit(cachePages);
  return true;
}
Boolean InitCachePart2(void) { return true; }

void DisposeHBAM(void) {
  // Freeing the ids closes the stores as well, each with the last id bound to it.
  for (int i = 1; i < kMaxIds; i++)
    if (Slot(i)->used) LocalFreeId(int16_t(i));
}
void DisposeCache(void) {}
void OSStopSupport(void) { g_errorProc = nullptr; }

}  // extern "C"

// Records of any size, subtree copies, and the packed form that moves a level between stores.
#include <string.h>

#include <algorithm>

#include "eng_cursors.h"

using namespace eng;

namespace {

// The largest piece LocalBigPut puts in one record. A value of 2 * kChunk + 1 bytes becomes three
// records with chunk numbers 0, 1 and 2, the last holding a single byte.
constexpr uint32_t kChunk = kEngMaxData;

std::string KeyBytes(EngineKeyPtr key) {
  return std::string(reinterpret_cast<const char*>(key + 1), key[0]);
}
// A level record's value starts with the number of the level it opens. Only meaningful for a cell
// whose kind is kLevel; for a data record these would be the user's own bytes.
uint32_t LevelOf(const Cell& c) { return Get32(reinterpret_cast<const uint8_t*>(c.value.data())); }
// A full key is the 4-byte level prefix followed by the record's own key, so the records of a
// level lie side by side in the tree and a scan ends at the first cell with another prefix.
bool InLevel(const Cell& c, const std::string& prefix) {
  return c.key.size() >= 4 && c.key.compare(0, 4, prefix) == 0;
}
// Encodes the chunk number as a level prefix is encoded, in 4 bytes. LocalBigGet reads it back
// with Get32 and needs the chunks to arrive in counting order.
std::string ChunkKey(uint32_t i) { return LevelPrefix(i); }

// Refuses a copy of `src` (a record of `level` in `from`) into level `toLevel` of `to` as
// `key` when the destination is the record itself or lies inside the subtree below it: the
// copy would read what it writes. Checked before anything is written.
// True when level `target` is `top` or lies below it.
bool LevelWithin(Store* s, uint32_t top, uint32_t target) {
  // Levels still to scan, each with its depth. An explicit stack replaces recursion, and the depth
  // limit ends the walk even if damaged level records form a loop.
  std::vector<std::pair<uint32_t, int>> todo{{top, 1}};
  while (!todo.empty()) {
    auto [l, depth] = todo.back();
    todo.pop_back();
    if (l == target) return true;
    if (depth > kMaxDepth) Fail(kEngDamaged);
    std::string prefix = LevelPrefix(l), pos = prefix;
    // The first step may land on the prefix itself, which is the full key of a record with an
    // empty key; later steps must move past the key just read.
    bool inclusive = true;
    Cell c;
    while (TreeNext(s, pos, inclusive, &c) && InLevel(c, prefix)) {
      pos = c.key;
      inclusive = false;
      if (c.kind == kLevel) todo.push_back({LevelOf(c), depth + 1});
      TrimCache(s);
    }
  }
  return false;
}

// Refuses a copy of `src` (a record of `level` in `from`) into level `toLevel` of `to` as
// `key` when the copy would read what it writes: onto the record itself, into the subtree
// below it, or over a record whose subtree holds it (replacing deletes the source first).
// Checked before anything is written.
void RefuseCopyIntoItself(Store* from, uint32_t level, const Cell& src, Store* to, uint32_t toLevel,
                          const std::string& key) {
  // Two different stores share no levels, so a copy between them can't meet itself.
  if (from != to) return;
  // src.key carries its level prefix while `key` does not, hence the comparison from byte 4.
  if (toLevel == level && src.key.compare(4, std::string::npos, key) == 0) Fail(kEngCopyIntoSelf);
  if (src.kind == kLevel && LevelWithin(from, LevelOf(src), toLevel)) Fail(kEngCopyIntoSelf);
  Cell old;
  // Example: A holds B, and B is copied over A. Putting the copy in place deletes A's subtree, and
  // B with it, before B has been read.
  if (TreeFind(to, LevelPrefix(toLevel) + key, &old) && old.kind == kLevel &&
      LevelWithin(to, LevelOf(old), level))
    Fail(kEngCopyIntoSelf);
}

// Packed entries: 1 record (key, 16-bit length, data), 2 level (key; its records follow),
// 3 end of a level, 4 end of the whole subtree.
enum : uint8_t { kPackRecord = 1, kPackLevel = 2, kPackLevelEnd = 3, kPackEnd = 4 };

// Every record of a level of one store into a level of another, each with all below it;
// a record the destination holds under the same key is replaced.
void CopyRecordsOfLevel(Store* from, uint32_t fromLevel, Store* to, uint32_t toLevel) {
  // The scan keeps its place by key, not by page. Its one caller refuses equal stores, so the
  // writes to `to` don't disturb the tree being read.
  const std::string prefix = LevelPrefix(fromLevel);
  std::string pos = prefix;
  bool inclusive = true;
  Cell c;
  while (TreeNext(from, pos, inclusive, &c) && InLevel(c, prefix)) {
    pos = c.key;
    inclusive = false;
    CopyRecordInto(from, c, to, toLevel, c.key.substr(4));
  }
}

// The field definitions, and with records also the whole tree from the root, of the
// source's store into the destination's.
OSErr CopyBetweenStores(int16_t source, int16_t destination, bool records) {
  Cursor* src = BoundCursor(source);
  Cursor* dst = BoundCursor(destination);
  if (!src || !dst) return OSErr(Guard(kEngBadId));
  // Two cursors may be bound to the same store; copying its root level onto itself would replace
  // the very records being read.
  if (src->store == dst->store) return OSErr(Guard(kEngCopyIntoSelf));
  return OSErr(Protect(
      src->store,
      [&] {
        if (dst->store->readOnly) Fail(kEngWritePerm);
        if (records) CopyRecordsOfLevel(src->store, kLevelRoot, dst->store, kLevelRoot);
        CopyRecordsOfLevel(src->store, kLevelDefinitions, dst->store, kLevelDefinitions);
      },
      dst->store));
}

}  // namespace

extern "C" {

// Stores the value as a fresh level under the key, with one data record per chunk. Whatever the
// key held before goes first, and the cursor ends up on the key.
OSErr LocalBigPut(struct EngineBigBlock* b) {
  if (!b || !b->key || b->size < 0 || (b->size > 0 && !b->data)) return OSErr(Guard(kEngBadArg));
  Cursor* c = BoundCursor(b->id);
  if (!c) return OSErr(Guard(kEngBadId));
  return OSErr(ProtectWrite(c->store, [&] {
    Store* s = c->store;
    if (s->readOnly) Fail(kEngWritePerm);
    std::string k = KeyBytes(b->key);
    DeleteRecord(s, c->level, k);
    uint32_t level = NewLevel(s);
    TreePut(s, LevelPrefix(c->level) + k, kLevel, LevelPrefix(level));
    uint32_t n = uint32_t(b->size);
    // The extra condition lets an empty value through once: it gets a single empty chunk numbered
    // 0, and the break below ends the loop.
    for (uint32_t off = 0, i = 0; off < n || (n == 0 && i == 0); off += kChunk, i++) {
      uint32_t len = std::min(kChunk, n - off);
      TreePut(s, LevelPrefix(level) + ChunkKey(i), kData,
              std::string(reinterpret_cast<const char*>(b->data) + off, len));
      TrimCache(s);
      if (n == 0) break;
    }
    c->state = kAtKey;
    c->pos = k;
  }));
}

// Reads either form of a record: flags is 1 for a plain data record and 0 for a chunked one. On
// entry size is the room in data, on success the value's length; with null data only the length is
// reported. The cursor moves to the key even when no record is found.
OSErr LocalBigGet(struct EngineBigBlock* b) {
  if (!b || !b->key) return OSErr(Guard(kEngBadArg));
  Cursor* c = BoundCursor(b->id);
  if (!c) return OSErr(Guard(kEngBadId));
  bool found = false;
  int r = Protect(c->store, [&] {
    Store* s = c->store;
    Cell cell;
    c->state = kAtKey;
    c->pos = KeyBytes(b->key);
    if (!TreeFind(s, LevelPrefix(c->level) + c->pos, &cell)) return;
    found = true;
    if (cell.kind == kData) {
      b->flags = 1;
      int32_t n = int32_t(cell.value.size());
      if (b->data && b->size < n) Fail(kEngBadArg);
      if (b->data) memcpy(b->data, cell.value.data(), size_t(n));
      b->size = n;
      return;
    }
    b->flags = 0;
    std::string prefix = LevelPrefix(LevelOf(cell));
    // Size first, then the chunks, checked to be consecutive.
    int64_t total = 0;
    uint32_t expect = 0;
    std::string pos = prefix;
    bool inclusive = true;
    Cell ch;
    std::vector<uint32_t> sizes;
    while (TreeNext(s, pos, inclusive, &ch) && InLevel(ch, prefix)) {
      // A chunk's full key is 8 bytes: level prefix plus chunk number. A gap, a nested level or a
      // key of another length means this is not an unbroken chunked value.
      if (ch.key.size() != 8 ||
          Get32(reinterpret_cast<const uint8_t*>(ch.key.data() + 4)) != expect || ch.kind != kData)
        Fail(kEngDamaged);
      expect++;
      total += int64_t(ch.value.size());
      // size is a signed 32-bit field, so a longer total could not be reported.
      if (total > 0x7FFFFFFF) Fail(kEngDamaged);
      if (b->data) {
        if (total > b->size) Fail(kEngBadArg);
        // total already includes this chunk, so its start is total less its own length: after
        // chunks of 100 and 40 bytes total is 140 and the second goes to offset 100.
        memcpy(b->data + (total - int64_t(ch.value.size())), ch.value.data(), ch.value.size());
      }
      pos = ch.key;
      inclusive = false;
      TrimCache(s);
    }
    b->size = int32_t(total);
  });
  if (r) return OSErr(r);
  return OSErr(Guard(found ? 0 : kEngNotFound));
}

// Copies the record the source cursor stands on, with all below it, to the key the destination
// cursor stands on. Both cursors must be at a key; the destination need not exist yet, since its
// position alone names the target.
OSErr LocalCopyNode(int16_t source, int16_t destination, int16_t, int16_t) {
  Cursor* src = BoundCursor(source);
  Cursor* dst = BoundCursor(destination);
  if (!src || !dst) return OSErr(Guard(kEngBadId));
  if (src->state != kAtKey || dst->state != kAtKey) return OSErr(Guard(kEngBadArg));
  return OSErr(Protect(
      src->store,
      [&] {
        Cell cell;
        if (!TreeFind(src->store, LevelPrefix(src->level) + src->pos, &cell)) Fail(kEngNotFound);
        if (dst->store->readOnly) Fail(kEngWritePerm);
        RefuseCopyIntoItself(src->store, src->level, cell, dst->store, dst->level, dst->pos);
        CopyRecordInto(src->store, cell, dst->store, dst->level, dst->pos);
      },
      dst->store));
}

OSErr LocalCopyStore(int16_t source, int16_t destination) {
  return CopyBetweenStores(source, destination, true);
}

OSErr FD_CopyDefinitions(int16_t source, int16_t destination) {
  return CopyBetweenStores(source, destination, false);
}

OSErr LocalMakeCopy(int16_t source, EngineKeyPtr sourceKey, int16_t destination,
                    EngineKeyPtr destinationKey, int16_t) {
  Cursor* src = BoundCursor(source);
  Cursor* dst = BoundCursor(destination);
  if (!src || !dst) return OSErr(Guard(kEngBadId));
  if (!sourceKey) return OSErr(Guard(kEngBadArg));
  // Without a destination key the copy keeps the source's name, which works only when the target
  // is another level or another store.
  if (!destinationKey) destinationKey = sourceKey;
  return OSErr(Protect(
      src->store,
      [&] {
        Cell cell;
        if (!TreeFind(src->store, LevelPrefix(src->level) + KeyBytes(sourceKey), &cell))
          Fail(kEngNotFound);
        if (dst->store->readOnly) Fail(kEngWritePerm);
        std::string to = KeyBytes(destinationKey);
        RefuseCopyIntoItself(src->store, src->level, cell, dst->store, dst->level, to);
        CopyRecordInto(src->store, cell, dst->store, dst->level, to);
      },
      dst->store));
}

// Writes as many whole entries as fit and returns true while more remain. The path of open levels,
// with the last key packed in each, stays in the cursor between calls, so the caller passes the
// continuation back unchanged; 0 starts over at the cursor's level.
Boolean LocalPack(uint8_t* buffer, int16_t* used, int16_t capacity, int16_t* continuation,
                  int16_t id) {
  Cursor* c = BoundCursor(id);
  if (!c || !buffer || !used || !continuation || capacity < 1300) {
    if (used) *used = 0;
    Guard(c ? kEngBadArg : kEngBadId);
    return false;
  }
  bool more = false;
  int16_t at = 0;
  int r = Protect(c->store, [&] {
    if (*continuation == 0 || c->pack.empty())
      c->pack.assign(1, PackFrame{c->level, std::string(), false});
    Store* s = c->store;
    while (!c->pack.empty()) {
      PackFrame& f = c->pack.back();
      std::string prefix = LevelPrefix(f.level);
      Cell cell;
      bool has = TreeNext(s, f.started ? prefix + f.last : prefix, !f.started, &cell) &&
                 InLevel(cell, prefix);
      size_t klen = has ? cell.key.size() - 4 : 0;
      // Bytes the entry takes: a tag and a key length, the key, and for data a 2-byte length and
      // the data. A 5-byte key with 10 bytes of data needs 4 + 5 + 10 = 19; an end mark needs 1.
      size_t need = has ? (cell.kind == kLevel ? 2 + klen : 4 + klen + cell.value.size()) : 1;
      if (c->pack.size() == 1 && !has) need = 1;
      // Tested before the frame or buffer changes, so an entry is never split and the next call
      // finds the same record again.
      if (at + need + 1 > size_t(capacity)) {
        more = true;
        return;
      }
      if (!has) {
        // The outermost frame running out ends the whole subtree; an inner one closes its level,
        // and packing goes on in the parent after its last key.
        buffer[at++] = c->pack.size() == 1 ? kPackEnd : kPackLevelEnd;
        c->pack.pop_back();
        continue;
      }
      // The frame is updated before the push below, which may move the vector's storage and leave
      // `f` dangling.
      f.started = true;
      f.last = cell.key.substr(4);
      if (c->pack.size() > size_t(kMaxDepth)) Fail(kEngDamaged);
      buffer[at++] = cell.kind == kLevel ? kPackLevel : kPackRecord;
      buffer[at++] = uint8_t(klen);
      memcpy(buffer + at, cell.key.data() + 4, klen);
      at += int16_t(klen);
      if (cell.kind == kLevel) {
        c->pack.push_back(PackFrame{LevelOf(cell), std::string(), false});
      } else {
        Put16(buffer + at, uint16_t(cell.value.size()));
        memcpy(buffer + at + 2, cell.value.data(), cell.value.size());
        at += int16_t(2 + cell.value.size());
      }
      TrimCache(s);
    }
  });
  *used = at;
  // Finished and failed packing both drop the saved path, so the next call begins afresh.
  if (r || !more) {
    c->pack.clear();
    *continuation = 0;
    return false;
  }
  *continuation = 1;
  return true;
}

Boolean LocalPackIndex(uint8_t* buffer, int16_t* used, int16_t capacity, int16_t* continuation,
                       int16_t id) {
  return LocalPack(buffer, used, capacity, continuation, id);
}

// Takes the chunks of LocalPack in order and rebuilds the subtree in the cursor's level. The stack
// of open destination levels lives in the cursor between calls; the continuation is only set here,
// not read.
OSErr LocalUnpack(const uint8_t* buffer, int16_t length, int16_t* continuation, int16_t id) {
  Cursor* c = BoundCursor(id);
  if (!c) return OSErr(Guard(kEngBadId));
  if (!buffer || length < 0 || !continuation) return OSErr(Guard(kEngBadArg));
  if (!c->unpacking) {
    c->unpack.assign(1, c->level);
    c->unpacking = true;
  }
  // Check the whole chunk first, so that a malformed one writes nothing.
  size_t depth = c->unpack.size();
  bool ended = false;
  for (int32_t at = 0; at < length;) {
    if (ended) return OSErr(Guard(kEngBadPacked));
    uint8_t t = buffer[at++];
    if (t == kPackLevelEnd) {
      // At depth 1 only the cursor's own level is open, and that one is closed by the end of the
      // whole subtree, not by a level end.
      if (depth <= 1) return OSErr(Guard(kEngBadPacked));
      depth--;
      continue;
    }
    if (t == kPackEnd) {
      if (depth != 1) return OSErr(Guard(kEngBadPacked));
      ended = true;
      continue;
    }
    if ((t != kPackRecord && t != kPackLevel) || at >= length) return OSErr(Guard(kEngBadPacked));
    int32_t klen = buffer[at++];
    if (at + klen > length) return OSErr(Guard(kEngBadPacked));
    at += klen;
    if (t == kPackLevel) {
      if (++depth > size_t(kMaxDepth)) return OSErr(Guard(kEngBadPacked));
      continue;
    }
    if (at + 2 > length) return OSErr(Guard(kEngBadPacked));
    int32_t dlen = Get16(buffer + at);
    at += 2;
    // An entry must lie wholly within its chunk, which is how LocalPack cuts them.
    if (dlen > kEngMaxData || at + dlen > length) return OSErr(Guard(kEngBadPacked));
    at += dlen;
  }
  int r = ProtectWrite(c->store, [&] {
    Store* s = c->store;
    if (s->readOnly) Fail(kEngWritePerm);
    // This pass reads lengths without bounds tests because the pass above has proved them for the
    // same bytes; a new entry type must be added to both.
    for (int32_t at = 0; at < length;) {
      uint8_t t = buffer[at++];
      if (t == kPackLevelEnd) {
        c->unpack.pop_back();
        continue;
      }
      if (t == kPackEnd) {
        c->unpacking = false;
        c->unpack.clear();
        break;
      }
      int32_t klen = buffer[at++];
      std::string key(reinterpret_cast<const char*>(buffer + at), size_t(klen));
      at += klen;
      uint32_t level = c->unpack.back();
      // Clears the old record with its subtree first; overwriting a level record alone would leave
      // its former level without an owner.
      DeleteRecord(s, level, key);
      if (t == kPackLevel) {
        uint32_t fresh = NewLevel(s);
        TreePut(s, LevelPrefix(level) + key, kLevel, LevelPrefix(fresh));
        // Entries that follow go into the new level until its end mark pops it.
        c->unpack.push_back(fresh);
      } else {
        int32_t dlen = Get16(buffer + at);
        at += 2;
        TreePut(s, LevelPrefix(level) + key, kData,
                std::string(reinterpret_cast<const char*>(buffer + at), size_t(dlen)));
        at += dlen;
      }
      TrimCache(s);
    }
  });
  // After a failed write the open levels can't be relied on, so the next call starts again at the
  // cursor's level.
  if (r) {
    c->unpacking = false;
    c->unpack.clear();
    return OSErr(r);
  }
  *continuation = c->unpacking ? 1 : 0;
  return 0;
}

}  // extern "C"

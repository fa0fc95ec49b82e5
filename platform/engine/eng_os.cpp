// The engine's file I/O for callers: numbered file references with a current position.
#include <stdlib.h>
#include <string.h>

#include "eng_internal.h"

using namespace eng;

namespace {

// Keeps a process-wide table that maps small positive numbers to open files, each with its own
// byte position. Opening takes a free slot, reads and writes look the slot up and move its
// position by what was transferred, and closing empties it. A store can also place its own file in
// the same table, and callers then use that number like any other. Failures come back as OSErr
// codes.
struct RefEntry {
  OsFile* file = nullptr;
  int64_t position = 0;
  bool lent = false;  // a store's own file: closing the reference leaves the file open
  bool write = false;
};
constexpr int kMaxRefs = 256;
RefEntry g_refs[kMaxRefs];

RefEntry* Ref(int16_t refNum) {
  if (refNum <= 0 || refNum >= kMaxRefs || !g_refs[refNum].file) return nullptr;
  return &g_refs[refNum];
}

// Slot 0 is never handed out, so a result of 0 means the table is full; at most 255 references
// exist at once.
int16_t Take(OsFile* f, bool lent, bool write) {
  for (int i = 1; i < kMaxRefs; i++)
    if (!g_refs[i].file) {
      g_refs[i] = RefEntry{f, 0, lent, write};
      return int16_t(i);
    }
  return 0;
}

}  // namespace

namespace eng {
int16_t LendRefNum(OsFile* file) { return Take(file, true, true); }
// Vacates the slot without closing the file, so it suits numbers from LendRefNum; one from OSOpen
// would lose its handle.
void ReturnRefNum(int16_t refNum) {
  if (RefEntry* r = Ref(refNum)) *r = RefEntry{};
}
}  // namespace eng

extern "C" {

OSErr OSOpen(const char* path, int16_t permission, int16_t* refNum) {
  if (!path || !refNum) return kEngNotFound;
  // Bit 1 decides: permission 1 opens for reading, 2 and 3 for writing.
  bool write = (permission & 2) != 0;
  OsFile* f = nullptr;
  if (int r = OsOpenFile(path, write, false, &f)) return OSErr(r);
  int16_t n = Take(f, false, write);
  if (!n) {
    // No slot refers to the file yet, so it must be closed here or the handle leaks.
    OsCloseFile(f);
    return kEngTooManyFiles;
  }
  *refNum = n;
  return 0;
}

OSErr OSSpecialOpen(const char* path, int16_t permission, int16_t* refNum) {
  return OSOpen(path, permission, refNum);
}

OSErr OSCreate(const char* path) {
  if (!path) return kEngNotFound;
  OsFile* f = nullptr;
  if (int r = OsOpenFile(path, true, true, &f)) return OSErr(r);
  OsCloseFile(f);
  return 0;
}

OSErr OSRead(int16_t refNum, int32_t* count, void* buffer) {
  RefEntry* r = Ref(refNum);
  if (!r) return kEngBadRefNum;
  if (!count || *count < 0 || (*count > 0 && !buffer)) return kEngBadParam;
  int32_t got = 0;
  if (int e = OsReadAt(r->file, r->position, buffer, *count, &got)) {
    *count = 0;
    return OSErr(e);
  }
  r->position += got;
  // Must be compared before *count is overwritten. Asking for 100 bytes with 30 left delivers 30,
  // advances by 30 and returns kEngEndOfFile.
  bool short_ = got < *count;
  *count = got;
  return short_ ? OSErr(kEngEndOfFile) : OSErr(0);
}

OSErr OSWrite(int16_t refNum, int32_t* count, const void* buffer) {
  RefEntry* r = Ref(refNum);
  if (!r) return kEngBadRefNum;
  if (!count || *count < 0 || (*count > 0 && !buffer)) return kEngBadParam;
  if (!r->write) return kEngWritePerm;
  if (int e = OsWriteAt(r->file, r->position, buffer, *count)) {
    *count = 0;
    return OSErr(e);
  }
  r->position += *count;
  return 0;
}

OSErr OSSetFPos(int16_t refNum, int32_t position) {
  RefEntry* r = Ref(refNum);
  if (!r) return kEngBadRefNum;
  if (position < 0) return kEngBadPosition;
  r->position = position;
  return 0;
}

OSErr OSGetEOF(int16_t refNum, int32_t* size) {
  RefEntry* r = Ref(refNum);
  if (!r) return kEngBadRefNum;
  int64_t s = 0;
  if (int e = OsFileSize(r->file, &s)) return OSErr(e);
  // Sizes beyond 32 bits are reported as 2147483647.
  if (size) *size = s > 0x7FFFFFFF ? 0x7FFFFFFF : int32_t(s);
  return 0;
}

OSErr OSGetFileSize(const char* path, int32_t* size) {
  int16_t ref = 0;
  // Borrows a slot for the duration of the call, so a full table makes this fail too.
  if (OSErr e = OSOpen(path, 1, &ref)) return e;
  OSErr e = OSGetEOF(ref, size);
  OSClose(ref);
  return e;
}

OSErr OSClose(int16_t refNum) {
  RefEntry* r = Ref(refNum);
  if (!r) return kEngBadRefNum;
  // The slot stays in use until ReturnRefNum.
  if (r->lent) return 0;  // the store closes its own file
  int e = OsCloseFile(r->file);
  *r = RefEntry{};
  return OSErr(e);
}

OSErr OSDelete(const char* path) { return path ? OSErr(OsDeletePath(path)) : OSErr(kEngNotFound); }
OSErr OSRename(const char* from, const char* to) {
  return (from && to) ? OSErr(OsRenamePath(from, to)) : OSErr(kEngNotFound);
}
Boolean OSExists(const char* path) { return path && OsPathExists(path); }

// Decimal text (optional sign) to a number; -50 for anything else or out of range.
OSErr OSStringToNum(ConstStr255Param text, int32_t* number) {
  // text[0] is the length; the characters start at index 1.
  if (!text || !number || text[0] == 0) return kEngBadParam;
  int i = 1, n = text[0];
  bool neg = false;
  if (text[1] == '-' || text[1] == '+') {
    neg = text[1] == '-';
    i++;
  }
  if (i > n) return kEngBadParam;
  int64_t v = 0;
  for (; i <= n; i++) {
    if (text[i] < '0' || text[i] > '9') return kEngBadParam;
    v = v * 10 + (text[i] - '0');
    // Checking after each digit keeps v far from overflow. 2147483648 passes here because it is
    // valid with a minus sign; the last check rejects it without one.
    if (v > 0x80000000LL) return kEngBadParam;
  }
  if (neg) v = -v;
  if (v > 0x7FFFFFFF || v < -0x80000000LL) return kEngBadParam;
  *number = int32_t(v);
  return 0;
}

}  // extern "C"

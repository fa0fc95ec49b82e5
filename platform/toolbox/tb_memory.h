// Relocatable blocks (handles) and non-relocatable blocks (pointers).
// A handle points at its master pointer; the block may move whenever its size
// changes unless it is locked. Failure returns nil or a non-zero OSErr and leaves
// MemLastError at memFullErr (-108); it never aborts, whatever the size asked.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

constexpr uint16_t kMemZeroFill = 0x40;  // flag of MemNewHandle / MemNewPtr

// Handle state bits (MemGetHandleState / MemSetHandleState).
constexpr SignedByte kHandleLocked = SignedByte(0x80);
constexpr SignedByte kHandlePurgeable = 0x40;
constexpr SignedByte kHandleResource = 0x20;

TB_BEGIN_C
Handle MemNewHandle(Size size, uint16_t flags);
Ptr MemNewPtr(Size size, uint16_t flags);
void MemDisposeHandle(Handle h);
void MemDisposePtr(Ptr p);
void MemSetHandleLock(Handle h, Boolean lock);
Size MemGetHandleSize(Handle h);
Size MemGetPtrSize(Ptr p);
OSErr MemSetHandleSize(Handle h, Size newSize);
SignedByte MemGetHandleState(Handle h);
void MemSetHandleState(Handle h, SignedByte state);
void MemMoveHandleHigh(Handle h);
void MemBlockMove(const void* source, void* destination, Size count);
// Munger: finds ptr1/len1 in h from offset and replaces it by ptr2/len2.
//   ptr1 nil: no search, the len1 bytes at offset are replaced (len1 < 0: to the end).
//   len1 0 (ptr1 not nil): ptr2 is inserted at offset.
//   ptr2 nil: search only; returns the offset where ptr1 was found.
// Returns the offset just past the replacement, or a negative number when the target
// is not found, offset lies past the end, or memory runs out.
int32_t MemMunger(Handle h, int32_t offset, const void* ptr1, int32_t len1, const void* ptr2,
                  int32_t len2);
OSErr PtrToHand(const void* source, Handle* destination, Size size);
OSErr PtrAndHand(const void* source, Handle destination, Size size);
OSErr HandAndHand(Handle source, Handle destination);  // appends source to destination
OSErr HandToHand(Handle* h);                           // replaces *h by a new copy
OSErr MemLastError(void);

// For tests: total bytes of live blocks above which allocation fails (0: no limit).
void MemSetAllocationLimit(Size limit);
Size MemBytesInUse(void);
TB_END_C

// The same routines under their classic names.
inline Handle NewHandle(Size size) { return MemNewHandle(size, 0); }
inline Handle NewHandleClear(Size size) { return MemNewHandle(size, kMemZeroFill); }
inline Ptr NewPtr(Size size) { return MemNewPtr(size, 0); }
inline Ptr NewPtrClear(Size size) { return MemNewPtr(size, kMemZeroFill); }
inline void DisposeHandle(Handle h) { MemDisposeHandle(h); }
inline void DisposePtr(Ptr p) { MemDisposePtr(p); }
inline void HLock(Handle h) { MemSetHandleLock(h, 1); }
inline void HUnlock(Handle h) { MemSetHandleLock(h, 0); }
inline Size GetHandleSize(Handle h) { return MemGetHandleSize(h); }
inline OSErr SetHandleSize(Handle h, Size s) { return MemSetHandleSize(h, s); }
inline SignedByte HGetState(Handle h) { return MemGetHandleState(h); }
inline void HSetState(Handle h, SignedByte s) { MemSetHandleState(h, s); }
inline void MoveHHi(Handle h) { MemMoveHandleHigh(h); }
inline void BlockMove(const void* s, void* d, Size n) { MemBlockMove(s, d, n); }
inline OSErr MemError() { return MemLastError(); }
inline int32_t Munger(Handle h, int32_t o, const void* p1, int32_t l1, const void* p2, int32_t l2) {
  return MemMunger(h, o, p1, l1, p2, l2);
}

// Handles: a header block holds the master pointer, so a Handle (pointer to the
// master pointer) leads back to its header. Data lives in a separate block that
// moves when the size changes, unless the handle is locked.
#include "tb_memory.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kLiveMagic = 0x48444c45;  // marks a live header
constexpr Size kMaxBlock = 0x10000000;       // 256 MB: larger requests fail as memFullErr

// size is the length callers asked for and is what gInUse counts; capacity is what the data block
// can hold. capacity is at least 1 and never below size, so a shrunken handle can grow again
// without moving.
struct HandleHeader {
  Ptr master;  // first member: the Handle is its address
  uint32_t magic;
  Size size;
  Size capacity;
  SignedByte state;
};

// Sits directly in front of the data in the same allocation, so a Ptr leads back to it by stepping
// one header down.
struct PtrHeader {
  Size size;
  uint32_t magic;
  uint64_t align;  // keeps the data 8-byte aligned
};

OSErr gLastError = noErr;
Size gLimit = 0;
Size gInUse = 0;

// The cast holds because master is the first member, which gives the Handle and its header the
// same address.
HandleHeader* HeaderOf(Handle h) {
  if (!h) return nullptr;
  auto* hdr = reinterpret_cast<HandleHeader*>(h);
  return hdr->magic == kLiveMagic ? hdr : nullptr;
}

bool MayAllocate(Size extra) {
  if (extra < 0 || extra > kMaxBlock) return false;
  // Written as a subtraction so that no sum can overflow: with a limit of 100 and 80 in use, 20
  // more bytes pass and 21 fail.
  if (gLimit > 0 && extra > gLimit - gInUse) return false;
  return true;
}

OSErr Fail(OSErr e) {
  gLastError = e;
  return e;
}

}  // namespace

extern "C" {

OSErr MemLastError(void) { return gLastError; }
void MemSetAllocationLimit(Size limit) { gLimit = limit < 0 ? 0 : limit; }
Size MemBytesInUse(void) { return gInUse; }

Handle MemNewHandle(Size size, uint16_t flags) {
  if (!MayAllocate(size)) {
    Fail(memFullErr);
    return nullptr;
  }
  auto* hdr = static_cast<HandleHeader*>(std::malloc(sizeof(HandleHeader)));
  // One byte at least, so that *h is never nil (copies of 0 bytes stay well-defined).
  Ptr data = static_cast<Ptr>(std::malloc(size > 0 ? size : 1));
  // Both allocations are tested together; freeing a null pointer does nothing, so whichever one
  // succeeded is released.
  if (!hdr || !data) {
    std::free(hdr);
    std::free(data);
    Fail(memFullErr);
    return nullptr;
  }
  // Only the new block is cleared; bytes gained later through MemSetHandleSize are not.
  if (flags & kMemZeroFill) std::memset(data, 0, size > 0 ? size : 1);
  hdr->master = data;
  hdr->magic = kLiveMagic;
  hdr->size = size;
  hdr->capacity = size > 0 ? size : 1;
  hdr->state = 0;
  gInUse += size;
  gLastError = noErr;
  return &hdr->master;
}

// Disposing a nil handle counts as success, while a non-nil one without the live mark records
// nilHandleErr. The lock is not consulted.
void MemDisposeHandle(Handle h) {
  HandleHeader* hdr = HeaderOf(h);
  if (!hdr) {
    gLastError = h ? nilHandleErr : noErr;
    return;
  }
  gInUse -= hdr->size;
  std::free(hdr->master);
  hdr->magic = 0;
  std::free(hdr);
  gLastError = noErr;
}

Ptr MemNewPtr(Size size, uint16_t flags) {
  if (!MayAllocate(size)) {
    Fail(memFullErr);
    return nullptr;
  }
  auto* hdr = static_cast<PtrHeader*>(std::malloc(sizeof(PtrHeader) + (size > 0 ? size : 1)));
  if (!hdr) {
    Fail(memFullErr);
    return nullptr;
  }
  hdr->size = size;
  hdr->magic = kLiveMagic;
  // The data starts right after the header, which is why this pointer must be released through
  // MemDisposePtr and not through free.
  Ptr p = reinterpret_cast<Ptr>(hdr + 1);
  if (flags & kMemZeroFill) std::memset(p, 0, size > 0 ? size : 1);
  gInUse += size;
  gLastError = noErr;
  return p;
}

void MemDisposePtr(Ptr p) {
  if (!p) return;
  auto* hdr = reinterpret_cast<PtrHeader*>(p) - 1;
  if (hdr->magic != kLiveMagic) return;
  hdr->magic = 0;
  gInUse -= hdr->size;
  std::free(hdr);
  gLastError = noErr;
}

Size MemGetPtrSize(Ptr p) {
  if (!p) return 0;
  auto* hdr = reinterpret_cast<PtrHeader*>(p) - 1;
  return hdr->magic == kLiveMagic ? hdr->size : 0;
}

void MemSetHandleLock(Handle h, Boolean lock) {
  if (HandleHeader* hdr = HeaderOf(h)) {
    if (lock)
      hdr->state = SignedByte(hdr->state | kHandleLocked);
    else
      hdr->state = SignedByte(hdr->state & ~kHandleLocked);
  }
}

Size MemGetHandleSize(Handle h) {
  HandleHeader* hdr = HeaderOf(h);
  if (!hdr) {
    gLastError = nilHandleErr;
    return 0;
  }
  return hdr->size;
}

OSErr MemSetHandleSize(Handle h, Size newSize) {
  HandleHeader* hdr = HeaderOf(h);
  if (!hdr) return Fail(nilHandleErr);
  if (newSize < 0) return Fail(memFullErr);
  // Also the path for every shrink, and open to locked handles. capacity stays as it was: 100
  // bytes cut to 40 can return to 90 in place.
  if (newSize <= hdr->capacity) {  // fits in place: the block does not move
    gInUse += newSize - hdr->size;
    hdr->size = newSize;
    gLastError = noErr;
    return noErr;
  }
  if (hdr->state & kHandleLocked) return Fail(memFullErr);  // cannot move a locked block
  if (!MayAllocate(newSize - hdr->size) || newSize > kMaxBlock) return Fail(memFullErr);
  // When realloc fails the old block stays valid, so the handle keeps its data and size.
  Ptr data = static_cast<Ptr>(std::realloc(hdr->master, newSize));
  if (!data) return Fail(memFullErr);
  hdr->master = data;
  // Needs the old size, so it comes before hdr->size is updated.
  gInUse += newSize - hdr->size;
  hdr->size = newSize;
  hdr->capacity = newSize;
  gLastError = noErr;
  return noErr;
}

// Returns the whole state byte, for MemSetHandleState to put back later; that restores the lock
// bit as well.
SignedByte MemGetHandleState(Handle h) {
  HandleHeader* hdr = HeaderOf(h);
  return hdr ? hdr->state : SignedByte(0);
}

void MemSetHandleState(Handle h, SignedByte state) {
  if (HandleHeader* hdr = HeaderOf(h)) hdr->state = state;
}

void MemMoveHandleHigh(Handle h) {
  // Blocks live in the C heap, where "high" has no meaning; nothing to do.
  gLastError = HeaderOf(h) ? noErr : nilHandleErr;
}

void MemBlockMove(const void* source, void* destination, Size count) {
  if (count > 0 && source && destination) std::memmove(destination, source, size_t(count));
}

// Example: in "abcdef" from offset 0, replacing "cd" by "XYZ" finds at = 2, gives newSize 7 and
// tail 2, moves "ef" to 5 and returns 5. A failed search or resize leaves the contents as they
// were.
int32_t MemMunger(Handle h, int32_t offset, const void* ptr1, int32_t len1, const void* ptr2,
                  int32_t len2) {
  HandleHeader* hdr = HeaderOf(h);
  if (!hdr || offset < 0 || offset > hdr->size || len2 < 0) return -1;
  Size size = hdr->size;
  int32_t at = offset;
  int32_t replaced = len1;
  if (ptr1 == nullptr) {
    if (len1 < 0 || len1 > size - offset) replaced = size - offset;
  } else if (len1 > 0) {
    if (len1 > size - offset) return -1;
    const char* base = hdr->master;
    at = -1;
    for (int32_t i = offset; i + len1 <= size; ++i) {
      if (std::memcmp(base + i, ptr1, size_t(len1)) == 0) {
        at = i;
        break;
      }
    }
    if (at < 0) return -1;
  } else {
    replaced = 0;  // len1 0: plain insertion at offset
  }
  if (ptr2 == nullptr) return at;
  Size newSize = size - replaced + len2;
  Size tail = size - at - replaced;
  // Growing needs the room before the tail can move. Shrinking closes the gap first, and its
  // resize stays within capacity, so it can neither fail nor move the block.
  if (len2 > replaced) {
    if (MemSetHandleSize(h, newSize) != noErr) return -1;
    std::memmove(*h + at + len2, *h + at + replaced, size_t(tail));
  } else {
    std::memmove(*h + at + len2, *h + at + replaced, size_t(tail));
    MemSetHandleSize(h, newSize);
  }
  if (len2 > 0) std::memmove(*h + at, ptr2, size_t(len2));
  gLastError = noErr;
  return at + len2;
}

OSErr PtrToHand(const void* source, Handle* destination, Size size) {
  if (!destination) return Fail(paramErr);
  *destination = nullptr;
  if (size < 0 || (size > 0 && !source)) return Fail(paramErr);
  Handle h = MemNewHandle(size, 0);
  if (!h) return Fail(memFullErr);
  if (size > 0) std::memcpy(*h, source, size_t(size));
  *destination = h;
  return noErr;
}

OSErr PtrAndHand(const void* source, Handle destination, Size size) {
  HandleHeader* hdr = HeaderOf(destination);
  if (!hdr) return Fail(nilHandleErr);
  if (size < 0 || (size > 0 && !source)) return Fail(paramErr);
  Size old = hdr->size;
  if (size > kMaxBlock - old) return Fail(memFullErr);
  if (MemSetHandleSize(destination, old + size) != noErr) return memFullErr;
  if (size > 0) std::memmove(*destination + old, source, size_t(size));
  return noErr;
}

OSErr HandAndHand(Handle source, Handle destination) {
  HandleHeader* src = HeaderOf(source);
  HandleHeader* dst = HeaderOf(destination);
  if (!src || !dst) return Fail(nilHandleErr);
  // Both lengths are taken before the resize: when a handle is appended to itself, src and dst
  // share one size that is about to change.
  Size n = src->size;
  Size old = dst->size;
  if (n > kMaxBlock - old) return Fail(memFullErr);
  if (MemSetHandleSize(destination, old + n) != noErr) return memFullErr;
  // Read *source only now: appending a handle to itself may have moved it.
  if (n > 0) std::memmove(*destination + old, *source, size_t(n));
  return noErr;
}

OSErr HandToHand(Handle* h) {
  if (!h || !HeaderOf(*h)) return Fail(nilHandleErr);
  Handle copy = nullptr;
  // The copy goes to a local first, so *h keeps the original if this fails. The original is not
  // disposed, and the copy starts unlocked.
  OSErr e = PtrToHand(**h, &copy, MemGetHandleSize(*h));
  if (e != noErr) return e;
  *h = copy;
  return noErr;
}

}  // extern "C"

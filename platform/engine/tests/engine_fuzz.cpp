// Arbitrary bytes as a store file (first byte even) or as packed subtree data (odd): opening,
// walking, verifying, rebuilding and unpacking must end in an error code, never a crash.
// Built with ENGINE_FUZZ_RESEAL, every page and header of a file gets a correct checksum and
// page number before it is opened, so that mutations reach the page and tree checks instead
// of failing their checksums.
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "eng_internal.h"
#include "engine.h"

namespace {

std::string Path(const char* what) {
  return "engfuzz_" + std::to_string(getpid()) + "_" + what + ".db";
}

#ifdef ENGINE_FUZZ_RESEAL
constexpr bool kReseal = true;
#else
constexpr bool kReseal = false;
#endif

void Reseal(std::string& file) {
  uint8_t* b = reinterpret_cast<uint8_t*>(file.data());
  for (size_t at : {size_t(0), size_t(2048), size_t(4096)})
    if (at + eng::kHeaderSize <= file.size() && memcmp(b + at, "TSSTORE", 8) == 0)
      eng::Put32(b + at + 252, eng::Crc32(b + at, 252));
  for (uint32_t pg = eng::kFirstDataPage; (pg + 1) * size_t(eng::kPageSize) <= file.size(); pg++) {
    uint8_t* p = b + size_t(pg) * eng::kPageSize;
    eng::Put32(p + 8, pg);
    eng::Put32(p, eng::Crc32(p + 4, eng::kPageSize - 4));
  }
}

void WriteFile(const std::string& p, const uint8_t* data, size_t size) {
  OSDelete(p.c_str());
  OSCreate(p.c_str());
  int16_t ref = 0;
  if (OSOpen(p.c_str(), 3, &ref) != 0) return;
  int32_t n = int32_t(size);
  OSWrite(ref, &n, data);
  OSClose(ref);
}

int g_budget = 0;

void Walk(int16_t id, int depth) {
  uint8_t rewind[] = {0}, key[256], data[kEngMaxData + 2];
  int16_t len = 0;
  LocalGet(id, rewind, nullptr, nullptr);
  while (g_budget-- > 0 && LocalNext(id, key, data, &len)) {
    if (len == 0 && data[0] == 2 && depth < 6) {
      EngineBigBlock b{0, key, nullptr, 1, id, 0, 0};
      LocalBigGet(&b);
      int16_t child = 0;
      if (LocalGetNewId(&child) == 0) {
        if (LocalGetPtr(id, key, child)) Walk(child, depth + 1);
        LocalFreeId(child);
      }
      LocalGet(id, key, nullptr, nullptr);
    }
  }
  uint8_t end[] = {1, 255};
  LocalGet(id, end, nullptr, nullptr);
  for (int i = 0; i < 50 && LocalPrev(id, key, data, &len); i++) {
  }
}

void AsFile(const uint8_t* data, size_t size) {
  std::string p = Path("in"), q = Path("out");
  if (kReseal) {
    std::string file(reinterpret_cast<const char*>(data), size);
    Reseal(file);
    WriteFile(p, reinterpret_cast<const uint8_t*>(file.data()), file.size());
  } else {
    WriteFile(p, data, size);
  }
  unsigned char version[256];
  LocalHBCheck(p.c_str(), version);
  for (Boolean readOnly : {Boolean(1), Boolean(0)}) {
    int16_t id = 0;
    LocalGetNewId(&id);
    if (LocalOpen(id, p.c_str(), 0, readOnly) == 0) {
      g_budget = 20000;
      Walk(id, 0);
      OSErr sound = LocalVerify(id);
      if (!readOnly) {
        uint8_t k[] = {2, 1, 7}, v[] = {3, 'a', 'b', 'c'};
        LocalPut(id, k, v, nullptr);
        LocalDelete(id, k);
        LocalFlushBuffers();
        // compacting a sound store must leave it sound
        if (LocalCompress(id) == 0 && sound == 0 && LocalVerify(id) != 0) __builtin_trap();
      }
    }
    LocalFreeId(id);
  }
  int32_t result[4];
  OSDelete(q.c_str());
  if (HBRebuildFile(nullptr, p.c_str(), q.c_str(), result) == 0) {
    // whatever was salvaged must make a sound store
    int16_t id = 0;
    LocalGetNewId(&id);
    if (LocalOpen(id, q.c_str(), 0, false) != 0 || LocalVerify(id) != 0) __builtin_trap();
    LocalFreeId(id);
  }
  OSDelete(p.c_str());
  OSDelete(q.c_str());
}

void AsPacked(const uint8_t* data, size_t size) {
  std::string p = Path("pk");
  OSDelete(p.c_str());
  int16_t id = 0, child = 0;
  LocalGetNewId(&id);
  LocalGetNewId(&child);
  if (LocalCreate(id, p.c_str(), 0) == 0) {
    uint8_t k[] = {2, 1, 9};
    LocalPutPtr(id, k, child);
    int16_t cont = 0;
    // chunks as the sender would cut them: a 16-bit length before each
    for (size_t at = 0; at + 2 <= size;) {
      size_t n = (size_t(data[at]) << 8 | data[at + 1]) % (kEngPackChunk + 1);
      at += 2;
      if (n > size - at) n = size - at;
      LocalUnpack(data + at, int16_t(n), &cont, child);
      at += n;
    }
    if (LocalVerify(id) != 0) __builtin_trap();
    g_budget = 20000;
    Walk(id, 0);
  }
  LocalFreeId(child);
  LocalFreeId(id);
  OSDelete(p.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] & 1)
    AsPacked(data + 1, size - 1);
  else
    AsFile(data + 1, size - 1);
  return 0;
}

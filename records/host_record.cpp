// The host record a shared file keeps in its header: the name it is shared under and the
// host that shares it.
#include "host_record.h"

#include <cstring>
#include <string>

#include "engine.h"
#include "engine_record_layer.h"
#include "hosts.h"

namespace {

constexpr int32_t kHostRecordAt = 1024;
constexpr int kHostRecordSize = 460;
constexpr int kHostEntriesAt = 256;
constexpr int kHostEntrySlots = 6;
constexpr int kHostTextMax = 32;

// The header's version is one this record is kept in: "Dex 3.0" up to, not including, "Dex 4".
bool HostRecordVersion(const unsigned char* version) {
  const std::string text(reinterpret_cast<const char*>(version + 1), version[0]);
  return text >= "Dex 3.0" && text < "Dex 4";
}

}  // namespace

void WriteHostRecord(FileNumber fileNumber, ConstStr255Param name) {
  const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
  if (entry == nullptr || entry->ReadOnly || entry->Kind != kFileNumberLocalStore) return;
  uint8_t record[kHostRecordSize] = {};
  if (name != nullptr) {
    const int n = name[0] > kSharedNameMax ? kSharedNameMax : name[0];
    record[0] = uint8_t(n);
    std::memcpy(record + 1, name + 1, size_t(n));
    std::memcpy(record + kHostEntriesAt, LocalHostBlock.bytes, sizeof LocalHostBlock.bytes);
  }
  int16_t refNum = 0;
  if (LocalGetFilePtr(entry->EngineRef, nullptr, nullptr, &refNum) != 0) return;
  int32_t count = kHostRecordSize;
  if (OSSetFPos(refNum, kHostRecordAt) == 0) OSWrite(refNum, &count, record);
}

Boolean ReadFileHost(FileSpec& spec, Str255 hostText) {
  hostText[0] = 0;
  char path[kFileSpecPathRoom];
  if (FileSpecToPath(spec, path) == 0) return false;
  unsigned char version[256];
  if (DbHBCheck(path, version) != 0 || !HostRecordVersion(version)) return false;
  int16_t refNum = 0;
  if (OSSpecialOpen(path, 1, &refNum) != 0) return false;
  uint8_t record[kHostRecordSize] = {};
  int32_t count = kHostRecordSize;
  const bool read = OSSetFPos(refNum, kHostRecordAt) == 0 && OSRead(refNum, &count, record) == 0 &&
                    count == kHostRecordSize;
  OSClose(refNum);
  // A name longer than the record allows is not a record this program wrote.
  if (!read || record[0] == 0 || record[0] > kSharedNameMax) return false;
  for (int i = 0; i < kHostEntrySlots; ++i) {
    const uint8_t* e = record + kHostEntriesAt + i * int(sizeof(ZoneEntry));
    if (e[33] == 0) break;
    if (e[33] != LocalHostBlock.bytes[33] || e[0] > kHostTextMax) continue;
    std::memcpy(hostText, e, size_t(e[0]) + 1);
    break;
  }
  std::memset(spec.name, 0, sizeof spec.name);
  std::memcpy(spec.name, record, size_t(record[0]) + 1);
  return true;
}

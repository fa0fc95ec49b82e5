// The network transport: a plug-in in the program's folder whose file name comes from the
// preferences, bound by ordinal.
#include "network_binding.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "app_globals.h"
#include "library_names.h"
#include "preferences.h"
#include "record_layer_services.h"
#include "sys_program_folder.h"
#include "tb_resources.h"

// Starts, stops and forwards calls to a network transport through one table of entry points.
// Loading releases the previous module, then loads, binds and initialises the new one, and every
// failure ends in the same release. The module handle and the table are cleared together, so the
// calls that test a slot for null give 0 once nothing is loaded.
void* NetworkModule = nullptr;
ZoneEntry NetworkHostBlock = {};
Boolean NetworkRunning = 0;

namespace {

constexpr int16_t kNetworkMessagesList = 49;
constexpr WORD kVersionOrdinal = 17021;
constexpr int kEntryCount = 20;
// The block's two status bytes: the end of its name and its kind.
constexpr size_t kStatusByteA = 32, kStatusByteB = 33;

void ReleaseTransport() {
  if (NetworkModule != nullptr) FreeLibrary(static_cast<HMODULE>(NetworkModule));
  NetworkModule = nullptr;
  // Pointers left from a freed module would still pass the null tests and call into unmapped code.
  NetworkEntryTable = NetworkEntryPoints{};
}

// Binds ordinals 1 .. 20 into the table's slots in order, then the version entry.
void BindEntries(HMODULE module, FARPROC version) {
  static_assert(sizeof(NetworkEntryPoints) == (kEntryCount + 1) * sizeof(void*), "20 entries and the version");
  void* slots[kEntryCount + 1];
  // An ordinal the module lacks leaves a null slot; only NS_NetworkInit is required, so other
  // entries need a test before use.
  for (int i = 0; i < kEntryCount; ++i)
    slots[i] = reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(i + 1)));
  slots[kEntryCount] = reinterpret_cast<void*>(version);
  std::memcpy(&NetworkEntryTable, slots, sizeof slots);
}

// Gives 0 on success, a negative kNet code when loading or binding fails, and 1 when
// NS_NetworkInit itself refuses.
int16_t LoadAndStart(StringPtr block) {
  if (NetworkModuleFile[0] == 0) return kNetNoProtocol;
  if (!IsModulePathBelowFolder(NetworkModuleFile)) return kNetModuleMissing;
  const std::string path = JoinFolderAndName(ProgramFolder(), NetworkModuleFile);
  const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return kNetModuleMissing;
  // With a full path, this flag makes Windows look for the module's own dependencies in the
  // module's folder first.
  HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (reinterpret_cast<uintptr_t>(module) < 32) return kNetModuleNotLoadable;
  // Stored before the remaining checks so that the caller's ReleaseTransport frees the module if
  // one fails.
  NetworkModule = module;
  FARPROC version = GetProcAddress(module, MAKEINTRESOURCEA(kVersionOrdinal));
  if (version == nullptr) return kNetWrongVersion;
  BindEntries(module, version);
  if (NetworkEntryTable.NS_NetworkInit == nullptr) return kNetWrongVersion;
  return NetworkEntryTable.NS_NetworkInit(FrameWindow, block, &NetworkHostBlock) ? 0 : 1;
}

}  // namespace

Boolean LoadNetworkModule(StringPtr block) {
  NetworkHostBlock.bytes[kStatusByteA] = NetworkHostBlock.bytes[kStatusByteB] = 0;
  const uint16_t word = kNetworkHostBlockWord;
  std::memcpy(NetworkHostBlock.bytes, &word, sizeof word);
  ReleaseTransport();
  // For example, -9103 puts item 6 of the list into block, while 1 leaves block as the transport
  // wrote it.
  const int16_t error = LoadAndStart(block);
  if (error == 0) {
    NetworkRunning = 1;
    return 1;
  }
  // A refused start leaves the transport's own reason in the block.
  if (error < 0) GetIndString(block, kNetworkMessagesList, NetworkErrorItem(error));
  ReleaseTransport();
  return 0;
}

void UnloadNetworkModule() {
  // The stop entry must run while its code is still mapped, hence before the release.
  if (NetworkModule != nullptr && NetworkEntryTable.NS_NetworkStop != nullptr) NetworkEntryTable.NS_NetworkStop();
  ReleaseTransport();
  NetworkRunning = 0;
}

Boolean NetAddressesEqual(const AddrBlock* a, const AddrBlock* b) {
  if (a->bytes[1] != b->bytes[1]) return 0;
  // Two kind 0 addresses match even with no transport loaded; other equal kinds then compare as
  // different.
  if (a->bytes[1] == 0) return 1;
  return NetworkEntryTable.NS_AddrBlockEqual != nullptr && NetworkEntryTable.NS_AddrBlockEqual(a, b);
}

int32_t NS_NetworkMsg(uint32_t message, uint32_t wParam, int32_t lParam) {
  if (NetworkEntryTable.NS_NetworkMsg == nullptr) return 0;
  return NetworkEntryTable.NS_NetworkMsg(message, wParam, lParam);
}

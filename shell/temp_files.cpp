// The temporary folder and the temporary stores of the windows.
#include "temp_files.h"

#include <cstring>
#include <string>

#include "app_globals.h"
#include "dialogs.h"
#include "document_windows.h"
#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "pending_services.h"
#include "pstring.h"
#include "startup.h"
#include "stored_record_access.h"
#include "tb_identity.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_text.h"
#include "temp_folder_os.h"

FileSpec TempFolderSpec = {};

namespace {
constexpr int kMaxPath = 260;
constexpr uint8_t kFirstUniqueChar = '-';
// NextUniqueChar gives this many characters before it runs past "Z": the hyphen, ten digits and 26
// capitals, 1 + 10 + 26 = 37.
constexpr int kUniqueChoices = 37;

// Tests ASCII ranges alone, so an accented Macintosh letter becomes "_" and the finished name has
// the same bytes in the Macintosh and Windows sets.
bool IsNameChar(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Steps over the gaps in the character codes: "-" goes to "0" and "9" to "A". "Z" goes on to "[",
// which MakeTempFileName hands back when no choice was free.
uint8_t NextUniqueChar(uint8_t c) {
  if (c == '-') return '0';
  if (c == '9') return 'A';
  return uint8_t(c + 1);
}

// The name as the engine takes it: the full path, Macintosh set.
bool EngineNameOf(const char* path, Str255 name) {
  size_t n = std::strlen(path);
  // A Str255 keeps its length in one byte, so a path of 256 bytes or more is refused, not cut: a
  // cut path would name another file.
  if (n > 255) return false;
  name[0] = uint8_t(n);
  std::memcpy(name + 1, path, n);
  MapText(name + 1, int32_t(n), kMapWindowsToMac);
  return true;
}

Boolean PathFits(const std::string& path) { return path.size() < size_t(kMaxPath); }
}  // namespace

Boolean TempFilePath(ConstStr255Param name, char* path, int32_t size) {
  std::string full = TempFolderSpec.location;
  std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
  full += text;
  if (size <= 0 || full.size() >= size_t(size) || !PathFits(full)) {
    if (size > 0) path[0] = 0;
    return 0;
  }
  std::memcpy(path, full.c_str(), full.size() + 1);
  return 1;
}

void MakeTempFileName(ConstStr255Param sourceName, uint8_t* uniqueChar, Boolean makeUnique,
                      Str255 name) {
  uint8_t base[9] = {};
  int length = 0;
  for (int i = 1; i <= sourceName[0] && sourceName[i] != '.' && length < 8; ++i)
    base[length++] = IsNameChar(sourceName[i]) ? sourceName[i] : uint8_t('_');
  // "Sales.zt3" gives the base "Sales", at 5 and "Sales-.TMP" with length 10. "Invoices 2024"
  // fills all 8 places, so the character replaces the "s": "Invoice-.TMP", length 12.
  const int at = length == 8 ? 7 : length;  // the 8th character, or one past the end
  const int nameLength = at + 1;
  auto build = [&](uint8_t c) {
    std::memcpy(name + 1, base, size_t(at));
    name[at + 1] = c;
    std::memcpy(name + nameLength + 1, ".TMP", 4);
    name[0] = uint8_t(nameLength + 4);
  };
  if (!makeUnique) {
    build(*uniqueChar);
    return;
  }
  uint8_t c = kFirstUniqueChar;
  for (int tries = 0; tries < kUniqueChoices; ++tries, c = NextUniqueChar(c)) {
    build(c);
    char path[kMaxPath];
    if (TempFilePath(name, path, sizeof path) && OSCreate(path) == 0) {
      OSDelete(path);
      break;
    }
  }
  // After a hit this repeats the same name; after 37 misses it builds the name with the character
  // past "Z", so name and *uniqueChar agree in both cases.
  build(c);
  *uniqueChar = c;
}

void CleanUpTempFolder(const char* folder) {
  // The names are gathered before the first deletion, so deleting does not disturb the folder
  // search.
  for (const std::string& found : TempFileNamesIn(folder)) {
    std::string path = std::string(folder) + found;
    if (!PathFits(path)) continue;
    // Read-only probes: a file another process writes is kept, and so is anything the engine
    // does not answer 0 for (a holder's lock answers -54; not a store, -1).
    if (FileHeldForWriting(path.c_str())) continue;
    if (DbHBCheck(path.c_str(), nullptr) == 0) OSDelete(path.c_str());
  }
}

ErrorNumber CreateWindowTempStore(FileRecord* file, ConstStr255Param sourceName,
                                  uint8_t* uniqueChar, FileNumber* fileNumber) {
  *fileNumber = kNoFileNumber;
  Str255 name;
  MakeTempFileName(sourceName, uniqueChar, 1, name);
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  if (number == kNoFileNumber) return MapEngineError(kNoFreeFileNumberError);
  FileSpec spec = TempFolderSpec;
  std::memcpy(spec.name, name, size_t(name[0]) + 1);
  spec.kind = kLocalFileSpec;
  // CreateStoreSkeleton does not call FreeFileNumber for the caller's number when it fails, so
  // that is done here; *fileNumber still holds kNoFileNumber.
  if (!CreateStoreSkeleton(number, &spec, 0, nullptr)) {
    int16_t error = LastEngineError();
    if (error == 1) error = 5;
    Str255 errorText;
    NumToString(error, errorText);
    ParamText(name, errorText, nullptr, nullptr);
    FreeFileNumber(number);
    return MapEngineError(error);
  }
  // DeleteWindowTempStore rebuilds the file name from this character, so it must be the one the
  // store was made with; without a window state that method falls back to "-".
  if (DocumentWindowState* state = WindowStateOf(file)) state->tempUniqueChar = *uniqueChar;
  *fileNumber = number;
  return 0;
}

void DeleteWindowTempStore(FileRecord* file, ConstStr255Param sourceName) {
  DocumentWindowState* state = WindowStateOf(file);
  uint8_t unique = state ? state->tempUniqueChar : kFirstUniqueChar;
  Str255 name;
  MakeTempFileName(sourceName, &unique, 0, name);
  char path[kMaxPath];
  if (TempFilePath(name, path, sizeof path)) OSDelete(path);
}

Boolean CreateStoreSkeleton(FileNumber fileNumber, const FileSpec* spec, int32_t creationParams,
                            Handle printRecord) {
  char path[kFileSpecPathRoom] = {};
  if (FileSpecToPath(*spec, path) == 0) return 0;
  Str255 engineName;
  if (!EngineNameOf(path, engineName) || !DbCreateFile(fileNumber, engineName, creationParams))
    return 0;
  static const unsigned char kRootMarker[] = {3, 2, 0xFF, 0xFE};
  static const unsigned char kKind1Zero[] = {3, 1, 1, 0};
  static const unsigned char kKind5Zero[] = {3, 1, 5, 0};
  static const unsigned char kKind10Zero[] = {3, 1, 10, 0};
  static const unsigned char kKind11Zero[] = {3, 1, 11, 0};
  static const unsigned char kKind6Kind5Zero[] = {5, 1, 6, 1, 5, 0};
  static const unsigned char kKind12Kind1Zero[] = {5, 1, 12, 1, 1, 0};
  KindKey kindKey;
  // One number, level, serves three branches in turn. Each DbPutPtr ties it to the branch under
  // the key of kind 4, 2 or 3, and the puts into level that follow land there, so the order of
  // these calls matters. DbUnbind lets go of the last branch before the number is freed.
  FileNumber level = kNoFileNumber;
  NewFileNumber(&level);
  if (level == kNoFileNumber) {
    // Without a second number the levels cannot be written, so the new file is closed and then
    // deleted instead of staying behind half made.
    DbCloseFile(fileNumber);
    OSDelete(path);
    return 0;
  }
  DbPutKey(fileNumber, kRootMarker);
  MakeKindKey(kindKey, 4);
  DbPutPtr(fileNumber, kindKey, level);
  DbPutKey(level, kKind5Zero);
  MakeKindKey(kindKey, 2);
  DbPutPtr(fileNumber, kindKey, level);
  KindKey kindZero;
  MakeKindKey(kindZero, 0);
  KindKey item;
  MakeKindKey(item, 1);
  DbPut(level, item, kindZero);
  if (printRecord) {
    StoredPageSetup setup{};
    setup.printRecord = printRecord;
    KindKey prefix;
    MakeKindKey(prefix, 2);
    DbPutPageSetupParts(level, prefix, &setup, kPageSetupWithPrintRecord);
  }
  DbPutKey(fileNumber, kKind1Zero);
  DbPutKey(fileNumber, kKind5Zero);
  MakeKindKey(kindKey, 3);
  DbPutPtr(fileNumber, kindKey, level);
  DbPutKey(level, kKind5Zero);
  DbPutKey(level, kKind1Zero);
  DbPutKey(fileNumber, kKind6Kind5Zero);
  DbPutKey(fileNumber, kKind10Zero);
  DbPutKey(fileNumber, kKind11Zero);
  DbPutKey(fileNumber, kKind12Kind1Zero);
  DbUnbind(level);
  FreeFileNumber(level);
  return 1;
}

void DeleteTempFiles() {
  // An empty location would make the search run in the current folder and delete stores there.
  if (TempFolderSpec.location[0] != 0) CleanUpTempFolder(TempFolderSpec.location);
}

void SetUpTempFolder() {
  char section[64] = {}, key[64] = {};
  char folder[kMaxPath] = {};
  // The preference counts when both its section and key names load; otherwise, or when it is
  // empty, folder stays empty and the system's folder is tried.
  if (ML_LoadString(ResourceInstance, kPreferencesSectionString, section, sizeof section) != 0 &&
      ML_LoadString(ResourceInstance, kTempFolderKeyString, key, sizeof key) != 0)
    ML_GetHalvardProfileString(section, key, "", folder, sizeof folder, nullptr);
  std::string candidate = folder[0] ? std::string(folder) : SystemTempFolder();
  std::string chosen;
  if (!candidate.empty() && IsExistingFolder(candidate.c_str())) {
    const char last = candidate.back();
    // The code that joins folder and name adds no separator, so one must stand here: "C:\Temp"
    // becomes "C:\Temp\".
    if (last != '\\' && last != '/') candidate += '\\';
    // The folder is usable when a new file can be made in it.
    std::string probe = candidate + "HEREISOK.YES";
    if (PathFits(probe) && CreateProbeFile(probe.c_str())) {
      OSDelete(probe.c_str());
      chosen = candidate;
    }
  }
  if (chosen.empty()) {
    char shared[kMaxPath] = {};
    GetHalvardDir(shared, sizeof shared - 1);
    chosen = std::string(shared) + '\\';
  }
  std::memset(&TempFolderSpec, 0, sizeof TempFolderSpec);
  TempFolderSpec.kind = kLocalFileSpec;
  // strncpy writes no closing zero when the text fills the room; the memset before it and the size
  // less one supply it.
  std::strncpy(TempFolderSpec.location, chosen.c_str(), sizeof TempFolderSpec.location - 1);
  CleanUpTempFolder(TempFolderSpec.location);
}

// Database files for the program-level tests: "create PATH VERSION" makes an empty store
// whose version text is VERSION ("-" for none); "hold PATH READY RELEASE" keeps a store open
// for writing, making the file READY once it holds it, until the file RELEASE exists; "check PATH" prints the engine's read-only probe of
// it and whether another process writes it; "show PATH" prints, read-only, the version text,
// the creation date and the stored record count ("none" for each that is missing);
// "password PATH TEXT WORD" adds a password item with that privilege word (hexadecimal);
// "verify PATH" prints 1 when its privilege records pass the open's check, else 0.
// "multi-user PATH" leaves the file's window settings as a file last closed Multi-User
// (it opens shared); "host PATH" prints the name its header's host record shares it under,
// "none" when it is not shared.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine.h"
#include "engine_record_layer.h"
#include "fakes.h"
#include "file_record.h"
#include "file_dates.h"
#include "file_numbers.h"
#include "file_settings.h"
#include "host_record.h"
#include "kind_keys.h"
#include "password_items.h"
#include "password_records.h"
#include "temp_files.h"
#include "temp_folder_os.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  fakes::Reset();
  InitKindKeys();  // the privilege records' keys
  DbStartEngine();
  const std::string command = argv[1];
  FileSpec spec{};
  PathToFileSpec(argv[2], spec);
  FileNumber number = kNoFileNumber;
  NewFileNumber(&number);
  int result = 0;
  if (command == "create" && argc >= 4) {
    if (!CreateStoreSkeleton(number, &spec, 0, nullptr)) return 3;
    // As a new file of the program: no passwords, and the seal of the empty password level.
    if (!StorePrivilegeRecordsCheckValue(number)) return 3;
    // Closed properly: the record count every window's closing writes.
    if (!StoreRecordCount(number, 0)) return 3;
    if (std::strcmp(argv[3], "-") != 0) {
      unsigned char key[6];
      Str255 text;
      MakeSettingsKey(5, key);
      text[0] = uint8_t(std::strlen(argv[3]));
      std::memcpy(text + 1, argv[3], text[0]);
      DbPut(number, key, text);
    }
    DbCloseFile(number);
  } else if (command == "hold") {
    Str255 name;
    name[0] = uint8_t(std::strlen(argv[2]));
    std::memcpy(name + 1, argv[2], name[0]);
    if (!DbOpenFile(number, name, 0, 0, 0)) return 4;
    // Files say when it holds and when to let go (pipes are not dependable under Wine).
    if (argc < 5 || OSCreate(argv[3]) != 0) return 5;
    while (!OSExists(argv[4])) Sleep(100);
    DbCloseFile(number);
  } else if (command == "show") {
    Str255 name;
    name[0] = uint8_t(std::strlen(argv[2]));
    std::memcpy(name + 1, argv[2], name[0]);
    if (!DbOpenFile(number, name, 0, 0, 1)) return 4;
    auto text = [](ConstStr255Param t) { return std::string(reinterpret_cast<const char*>(t + 1), t[0]); };
    unsigned char key[6];
    Str255 version = {0}, created = {0};
    MakeSettingsKey(5, key);
    const bool hasVersion = DbGet(number, key, version);
    const bool hasDate = ReadCreationDate(number, created);
    int32_t count = 0;
    const bool hasCount = ReadRecordCount(number, &count);
    std::printf("version %s\ncreated %s\ncount %s\n", hasVersion ? text(version).c_str() : "none",
                hasDate ? text(created).c_str() : "none",
                hasCount ? std::to_string(count).c_str() : "none");
    DbCloseFile(number);
  } else if (command == "password" && argc >= 5) {
    Str255 name;
    name[0] = uint8_t(std::strlen(argv[2]));
    std::memcpy(name + 1, argv[2], name[0]);
    if (!DbOpenFile(number, name, 0, 0, 0)) return 4;
    // Encoded under the file's creation time, as the program reads it at the open.
    FileRecord file{};
    file.mainFile = number;
    FileUsageStats stats;
    ReadFileStatistics(number, &stats, 0);
    WriteFileStatistics(number, &stats);  // a missing record would read as a new time each open
    file.passwordKey = stats.words[kStatsCreationTime];
    Str255 text;
    text[0] = uint8_t(std::strlen(argv[3]));
    std::memcpy(text + 1, argv[3], text[0]);
    unsigned char key[16];
    const auto word = PrivilegeWord(std::strtoul(argv[4], nullptr, 16));
    if (!AddPasswordItem(&file, text, word, key)) result = 3;
    DbCloseFile(number);
  } else if (command == "verify") {
    Str255 name;
    name[0] = uint8_t(std::strlen(argv[2]));
    std::memcpy(name + 1, argv[2], name[0]);
    if (!DbOpenFile(number, name, 0, 0, 1)) return 4;
    std::printf("%d\n", int(VerifyPrivilegeRecords(number)));
    DbCloseFile(number);
  } else if (command == "multi-user") {
    Str255 name;
    name[0] = uint8_t(std::strlen(argv[2]));
    std::memcpy(name + 1, argv[2], name[0]);
    if (!DbOpenFile(number, name, 0, 0, 0)) return 4;
    WindowSettings settings;
    if (!ReadWindowSettings(number, &settings)) {
      InitWindowSettings(&settings);
      settings.rect = Rect{0, 0, 420, 460};  // a window that fits a small frame
      settings.rectCopy = settings.rect;
    }
    settings.viewOptions &= ~kViewSingleUser;
    if (!StoreWindowSettings(number, &settings)) result = 6;
    DbCloseFile(number);
  } else if (command == "host") {
    Str255 host = {0};
    FileSpec shared = spec;
    if (ReadFileHost(shared, host))
      std::printf("host %.*s\n", int(shared.name[0]), reinterpret_cast<const char*>(shared.name + 1));
    else
      std::printf("host none\n");
  } else if (command == "check") {
    std::printf("%d %d\n", int(DbHBCheck(argv[2], nullptr)), int(FileHeldForWriting(argv[2])));
  } else {
    result = 2;
  }
  FreeFileNumber(number);
  DbStopEngine();
  return result;
}

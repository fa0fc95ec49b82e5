// The records the shell keeps in every database file: the window's settings, the usage
// statistics, the record count and the document preferences. Each is read and written
// through the record layer's converters (stored big-endian).
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

struct FileRecord;

#pragma pack(push, 2)
// The memory form of the 34-byte record (Str255 form: the length byte first).
struct WindowSettings {
  uint8_t length;  // always 33
  uint8_t sortState;
  uint8_t listOrdering;
  uint8_t reserved;
  Rect rect;
  Rect rectCopy;
  uint32_t viewOptions;
  uint8_t sizeUnit;
  uint8_t gridUnit;
  int16_t gridSpacing;
  Point tSquare;
  uint8_t alignFirst;
  uint8_t alignSecond;
};
#pragma pack(pop)
static_assert(sizeof(WindowSettings) == 34, "WindowSettings is 34 bytes");

constexpr uint32_t kDefaultViewOptions = 0x02010283;
constexpr uint32_t kViewSingleUser = 1u << 0;  // File's item reads Single-User or Multi-User
constexpr uint32_t kViewMinimised = 1u << 20;
constexpr uint32_t kViewMaximised = 1u << 21;
constexpr uint32_t kViewFormatsDiffer = 1u << 17;
constexpr uint32_t kViewUseSystemFormats = 1u << 18;
constexpr uint32_t kViewFormatChoiceDiffers = 1u << 25;
constexpr uint32_t kViewClearedFromWindow = (1u << 20) | (1u << 21) | (1u << 26) | (1u << 27);

void InitWindowSettings(WindowSettings* settings);
// The settings taken from the file's window (its record and its place).
void SaveWindowPlacement(FileRecord* file, WindowSettings* settings);
// Writes the settings, keeping bit 25 in step with a change of bit 18 against the stored copy.
Boolean StoreWindowSettings(FileNumber fileNumber, WindowSettings* settings);
Boolean ReadWindowSettings(FileNumber fileNumber, WindowSettings* settings);

// 59 words, memory order.
constexpr int kUsageStatsWords = 59;
struct FileUsageStats {
  uint32_t words[kUsageStatsWords];
};
// Word indexes (byte offset / 4).
enum UsageStatsWord {
  kStatsLocalSeconds = 0,
  kStatsLocalSessions = 1,
  kStatsLongestSession = 2,
  kStatsGuestOpenings = 3,
  kStatsGuestsNotSignedOff = 4,
  kStatsGuestsNow = 5,
  kStatsMostGuests = 6,
  kStatsLargestRecordCount = 7,
  kStatsUnknownCountOpenings = 8,
  kStatsCreationTime = 11,
  kStatsKeptMax = 13,
  kStatsLowestVersion = 15,
  kStatsHighestVersion = 16,
  kStatsOpeningsByPlatform = 17,
  kStatsSecondsByPlatform = 38,
};
constexpr int kStatsPlatformCodes = 21;

// A missing record reads as the new record's values, created now.
void ReadFileStatistics(FileNumber fileNumber, FileUsageStats* stats, uint32_t now);
Boolean WriteFileStatistics(FileNumber fileNumber, const FileUsageStats* stats);

// What an update of the statistics needs to know.
struct UsageStatsEvent {
  Boolean opening;
  Boolean guest;
  Boolean recordCountKnown;
  uint32_t now;
  uint32_t sessionStart;  // closing only
  uint16_t versionWord;   // opening only
  int16_t platformCode;
  int32_t recordCount;  // -1 unknown: leaves the largest count as it is
};
void ApplyUsageStatsEvent(FileUsageStats* stats, const UsageStatsEvent& event);
// 4 NT before 4.0, 15 NT 4.0 on, 5 Windows 95 (below 0x500), 14 later of that family,
// 6 Win32s, 0 otherwise.
int16_t PlatformCodeOf(Boolean windowsNT, Boolean windows95, Boolean win32s, uint16_t versionWord);
// Reads, updates and writes the file's statistics; nothing for a read-only file. The session
// start and the record's creation time are kept with the window state.
void UpdateFileStatistics(FileRecord* file, Boolean recordCountKnown, Boolean opening);
// The same at a given time (seconds of the toolbox clock).
void UpdateFileStatisticsAt(FileRecord* file, Boolean recordCountKnown, Boolean opening,
                            uint32_t now);

Boolean StoreRecordCount(FileNumber fileNumber, int32_t count);

// A new store under the number with the initial levels of a database file (and a default
// page setup with withPageSetup); false with the engine's error in LastEngineError.
struct FileSpec;
Boolean CreateDatabaseStore(FileNumber fileNumber, const FileSpec* spec, int32_t parameters,
                            Boolean withPageSetup);
Boolean ReadRecordCount(FileNumber fileNumber, int32_t* count);

// The 54-byte memory form of the document preferences: options word at 2, three script
// references (5 bytes each) at 4 (performed on opening), 10 and 16 (performed on closing),
// the default password (length-prefixed, at most 31 characters) at 22.
constexpr int kDocumentPrefsBytes = 54;
constexpr int kPrefsOpenScriptRef = 4;
constexpr int kPrefsSecondRef = 10;
constexpr int kPrefsCloseScriptRef = 16;
constexpr int kPrefsDefaultPassword = 22;
constexpr uint16_t kPrefsTryDefaultPassword = 0x20;
// Loads the preferences, writing the defaults when missing (unless the file is read-only),
// and copies the options word into the window state.
void ReadDocumentPrefs(FileRecord* file, uint8_t* prefs);
uint16_t DocumentPrefsOptions(const uint8_t* prefs);
// The Document page's changes: option bits 3 (smart quotes) and 5 (try the default
// password) replaced, the others kept; the password (at most 31 characters) stored.
constexpr uint16_t kPrefsSmartQuotes = 0x08;
void UpdateDocumentPrefs(uint8_t* prefs, Boolean smartQuotes, Boolean tryPassword, ConstStr255Param password);
// Writes the record under {2}{24} while holding the exclusive lock on {2}.
Boolean StoreDocumentPrefs(FileRecord* file, const uint8_t* prefs);
// Wipes the default password out of a copy of the preferences once it is not needed.
void ForgetPrefsPassword(uint8_t* prefs);

// The settings key {2}{kind}.
void MakeSettingsKey(uint8_t kind, unsigned char* key);

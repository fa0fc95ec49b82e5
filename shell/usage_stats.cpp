// The usage statistics: counters of sessions, guests and platforms.
#include <algorithm>
#include <cstring>

#include "app_globals.h"
#include "document_windows.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "file_settings.h"
#include "stored_byte_order.h"
#include "tb_time.h"

namespace {
// The starting value for a lowest-so-far word: a first version word such as 0x400 is smaller and
// replaces it.
constexpr uint32_t kLargestSigned = 2147483647u;

void Raise(uint32_t& word) { ++word; }
void Lower(uint32_t& word) {
  if (word > 0) --word;  // a count never wraps below zero
}
}  // namespace

// Fills stats from settings record 252, or with starting values when the record is missing or has
// another length. The time passed in is used only in the second case, as the creation time.
void ReadFileStatistics(FileNumber fileNumber, FileUsageStats* stats, uint32_t now) {
  unsigned char key[6];
  MakeSettingsKey(252, key);
  unsigned char data[kEngMaxData] = {};  // room for any record
  int16_t length = 0;
  if (DbGetData(fileNumber, key, data, &length) && length == kFileUsageStatsSize) {
    // The words are swapped in the buffer before the copy, so callers see them in the machine's
    // own order.
    SwapFileUsageStats(data);
    std::memcpy(stats->words, data, sizeof stats->words);
    return;
  }
  std::memset(stats, 0, sizeof *stats);
  stats->words[kStatsKeptMax] = kLargestSigned;
  stats->words[kStatsLowestVersion] = kLargestSigned;
  stats->words[kStatsCreationTime] = now;
}

Boolean WriteFileStatistics(FileNumber fileNumber, const FileUsageStats* stats) {
  unsigned char key[6];
  MakeSettingsKey(252, key);
  unsigned char data[kFileUsageStatsSize];
  std::memcpy(data, stats->words, sizeof data);
  // Swaps the local copy, which leaves the caller's words usable after the write.
  SwapFileUsageStats(data);
  return DbPutData(fileNumber, key, data, kFileUsageStatsSize);
}

// The order of the tests decides when several flags are set: win32s wins over the others. With
// windowsNT a version word of 0x351 gives 4 and 0x400 gives 15; with windows95, 0x400 gives 5.
int16_t PlatformCodeOf(Boolean windowsNT, Boolean windows95, Boolean win32s, uint16_t versionWord) {
  if (win32s) return 6;
  if (windowsNT) return versionWord < 0x400 ? 4 : 15;
  if (windows95) return versionWord < 0x500 ? 5 : 14;
  return 0;
}

// Works only on the words in memory; UpdateFileStatisticsAt reads them before and stores them
// after.
void ApplyUsageStatsEvent(FileUsageStats* stats, const UsageStatsEvent& event) {
  uint32_t* w = stats->words;
  // Guards the two per-platform tables, which are indexed by this code.
  const bool platformKnown = event.platformCode >= 0 && event.platformCode < kStatsPlatformCodes;
  if (event.opening) {
    if (!event.guest) {
      if (!event.recordCountKnown) Raise(w[kStatsUnknownCountOpenings]);
      // Guests still counted when the file is opened by a non-guest never signed off. With 2 left
      // over, the not-signed-off total grows by 2 and the present count restarts at 0.
      w[kStatsGuestsNotSignedOff] += w[kStatsGuestsNow];
      w[kStatsGuestsNow] = 0;
    } else {
      Raise(w[kStatsGuestOpenings]);
      Raise(w[kStatsGuestsNow]);
      // Taken after the raise, so the peak includes the guest now arriving.
      w[kStatsMostGuests] = std::max(w[kStatsMostGuests], w[kStatsGuestsNow]);
    }
    w[kStatsLowestVersion] = std::min<uint32_t>(w[kStatsLowestVersion], event.versionWord);
    w[kStatsHighestVersion] = std::max<uint32_t>(w[kStatsHighestVersion], event.versionWord);
    if (platformKnown) Raise(w[kStatsOpeningsByPlatform + event.platformCode]);
  } else {
    const uint32_t elapsed = event.now - event.sessionStart;
    if (!event.guest) {
      Raise(w[kStatsLocalSessions]);
      w[kStatsLocalSeconds] += elapsed;
      w[kStatsLongestSession] = std::max(w[kStatsLongestSession], elapsed);
    } else {
      Lower(w[kStatsGuestsNow]);
    }
    if (platformKnown) w[kStatsSecondsByPlatform + event.platformCode] += elapsed;
  }
  // A negative count is skipped: cast to unsigned, -1 would become 4294967295 and stay the largest
  // for good.
  if (event.recordCount >= 0)
    w[kStatsLargestRecordCount] =
        std::max(w[kStatsLargestRecordCount], uint32_t(event.recordCount));
}

void UpdateFileStatistics(FileRecord* file, Boolean recordCountKnown, Boolean opening) {
  uint32_t now = 0;
  GetDateTime(&now);
  UpdateFileStatisticsAt(file, recordCountKnown, opening, now);
}

void UpdateFileStatisticsAt(FileRecord* file, Boolean recordCountKnown, Boolean opening,
                            uint32_t now) {
  // Nothing can be stored in a read-only file, so its sessions are not counted.
  if (!file || file->readOnly) return;
  DocumentWindowState* state = WindowStateOf(file);
  FileUsageStats stats;
  ReadFileStatistics(file->mainFile, &stats, now);
  if (state) state->creationTime = stats.words[kStatsCreationTime];
  UsageStatsEvent event{};
  event.opening = opening;
  event.guest = FileIsGuest(file);
  event.recordCountKnown = recordCountKnown;
  event.now = now;
  event.versionWord = WindowsVersion;
  event.platformCode = PlatformCodeOf(IsWindowsNT, IsWindows95, IsWin32s, WindowsVersion);
  event.recordCount = file->recordCount;
  if (opening) {
    // Kept in the window state because the closing call needs it to work out the length of the
    // session.
    if (state) state->sessionStart = now;
  } else {
    // Without a window state the session counts as 0 seconds long.
    event.sessionStart = state ? state->sessionStart : now;
  }
  ApplyUsageStatsEvent(&stats, event);
  WriteFileStatistics(file->mainFile, &stats);
}

// Must run while the window state still holds the session's start. The record count flag has no
// effect here, since it is looked at only for openings.
void UpdateUsageStatsOnClose(FileRecord* file) { UpdateFileStatistics(file, 1, 0); }

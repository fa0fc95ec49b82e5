// The once-a-day update of the fields that depend on today's date: at window creation the
// date of the last update ({2}{253} in the database store) is compared with today's.
#include <cstring>

#include "engine_record_layer.h"
#include "edit_sessions.h"
#include "field_dependencies.h"
#include "field_follow_ups.h"
#include "file_commands.h"
#include "file_record.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_clock.h"
#include "record_cursors.h"
#include "tb_text.h"
#include "tb_time.h"

namespace {

const unsigned char kTodaySource[3] = {2, 1, 253};
constexpr int16_t kTodayWalkFlags = kWalkKeyOrder | kWalkNoLookups;

// A record whose edit cannot begin is left as it was, and 0 is returned as for an updated one.
int16_t UpdateOneRecord(void*, RecordCursor* cursor) {
  if (BeginRecordEdit(cursor, false) != 0) return 0;
  UpdateDependentFields(cursor, kTodaySource, 0, cursor->applyLookups, false, false);
  EndRecordEdit(cursor);
  return 0;
}

}  // namespace

void UpdateTodayValues(FileRecord* file) {
  int32_t count = 0;
  ForEachRecord(file, AllRecordsKey, nullptr, kTodayProgressDialog, kTodayWalkFlags,
                UpdateOneRecord, nullptr, &count);
}

// Without dependents nothing is read or stored. Otherwise the update runs when no date is stored
// or the stored text differs from today's.
void CheckTodayValues(FileRecord* file) {
  if (CountDependents(file, kTodaySource) == 0) return;
  Str255 today, last;
  TodayAsText(today);
  FileNumber settings = kNoFileNumber;
  NewFileNumber(&settings);
  last[0] = 0;
  const unsigned char* classKey = SettingsClassKey;
  bool haveLevel = DbFindPtr(file->mainFile, classKey, settings);
  bool stored = haveLevel && DbGet(settings, LookupBookkeepingKey, last);
  if (!stored || std::memcmp(today, last, size_t(today[0]) + 1) != 0) UpdateTodayValues(file);
  if (!haveLevel) DbGetOrPutPtr(file->mainFile, classKey, settings);
  // Written after the update: if that is cut short, the old date stays and the next check runs the
  // update again.
  DbPut(settings, LookupBookkeepingKey, today);
  FreeFileNumber(settings);
}

void AskTodayUpdate(FileRecord* file) {
  unsigned char request[kFileRequestSize] = {};
  int16_t length = 8;
  SendFileCommand(request, file->mainFile, kTodayUpdateCommand, &length);
  // The 8 passed in length gives way to the reply's size; only a one-byte, nonzero reply starts
  // the update, and the stored date is not touched.
  if (length == 1 && request[0] != 0) UpdateTodayValues(file);
}

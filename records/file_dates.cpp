// Today as the record layer's dates write it, and the creation date a new file keeps.
#include <cstring>

#include "field_follow_ups.h"
#include "file_dates.h"
#include "engine_record_layer.h"
#include "kind_keys.h"
#include "pstring.h"
#include "record_clock.h"
#include "tb_text.h"
#include "tb_time.h"

namespace {

void AppendNumber(StringPtr text, int32_t n) {
  Str255 digits;
  NumToString(n, digits);
  PStrAppend(text, digits);
}

constexpr uint8_t kSettingsKind = 2, kCreationDateKind = 10;

// {2}{10}: the two kind keys joined (made here, so that it needs no table built first).
void CreationDateKey(unsigned char* key) {
  KindKey settings, date;
  MakeKindKey(settings, kSettingsKind);
  MakeKindKey(date, kCreationDateKind);
  key[0] = uint8_t(settings[0] + date[0]);
  std::memcpy(key + 1, settings + 1, settings[0]);
  std::memcpy(key + 1 + settings[0], date + 1, date[0]);
}

}  // namespace

void TodayAsText(StringPtr text) {
  DateTimeRec date;
  SecondsToDate(RecordLayerDateTime(), &date);
  text[0] = 0;
  const unsigned char slash[2] = {1, '/'};
  AppendNumber(text, date.month);
  PStrAppend(text, slash);
  AppendNumber(text, date.day);
  PStrAppend(text, slash);
  AppendNumber(text, date.year % 100);
}

Boolean WriteCreationDate(FileNumber store) {
  Str255 today;
  TodayAsText(today);
  unsigned char key[16];
  CreationDateKey(key);
  return DbPut(store, key, today);
}

Boolean ReadCreationDate(FileNumber store, Str255 text) {
  unsigned char key[16];
  CreationDateKey(key);
  text[0] = 0;
  if (DbGet(store, key, text)) return true;
  text[0] = 0;
  return false;
}

// The creation-date record.
#include "creation_date.h"

#include "engine_record_layer.h"
#include "field_follow_ups.h"
#include "file_record.h"
#include "kind_keys.h"
#include "pstring.h"

// The copy comes first because the append extends whatever length-prefixed text key already holds;
// callers need not initialise the buffer.
void CreationDateKey(unsigned char* key) {
  PStrCopy(SettingsClassKey, key);
  PStrAppend(key, SettingsUnused10Key);
}

void WriteCreationDate(FileRecord* file) {
  if (file == nullptr) return;
  Str255 today;
  TodayAsText(today);
  unsigned char key[8];
  CreationDateKey(key);
  DbPut(file->mainFile, key, today);
}

// The value lists a translator attached to fields, kept until the new file's layouts exist.
#include "recorded_field_formats.h"

#include <cstring>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "translated_layouts.h"

namespace {

// Keeps a value list key under each recorded field's key, in a level nested inside the scratch
// level of the file's temporary store. Recording makes both levels on demand, while lookups and
// deletion just find them, so asking leaves no empty level behind. Applying runs the installed
// layout procedure before the level is deleted, because that procedure reads the entries back
// through RecordedFieldValueList.
constexpr uint8_t kScratchKind = 252, kFormatsKind = 33;
constexpr int kListKeyMax = 5;
FormatLayoutsProc FormatLayouts = nullptr;
TranslatedLayoutProc LayoutItems = nullptr;

// The temporary level below the import's scratch level; made when asked.
bool FormatsLevel(FileRecord* file, bool make, FileNumber level) {
  TemporaryNumber scratch;
  unsigned char key[4];
  MakeKindKey(key, kScratchKind);
  if (make)
    DbGetOrPutPtr(file->temporaryStore, key, scratch.n);
  else if (!DbFindPtr(file->temporaryStore, key, scratch.n))
    return false;
  MakeKindKey(key, kFormatsKind);
  if (make) {
    DbGetOrPutPtr(scratch.n, key, level);
    return true;
  }
  return DbFindPtr(scratch.n, key, level);
}

}  // namespace

Boolean RecordFieldValueList(FileRecord* file, ConstStr255Param fieldKey, ConstStr255Param listKey) {
  // Refused before FormatsLevel is called, so a bad list key does not create the levels.
  if (listKey[0] == 0 || listKey[0] > kListKeyMax) return false;
  TemporaryNumber level;
  return FormatsLevel(file, true, level.n) && DbPut(level.n, fieldKey, listKey);
}

Boolean RecordedFieldValueList(FileRecord* file, ConstStr255Param fieldKey, unsigned char* listKey) {
  TemporaryNumber level;
  if (!FormatsLevel(file, false, level.n) || !DbGet(level.n, fieldKey, listKey)) return false;
  // The length is tested again on reading: the layout code copies listKey[0] + 1 bytes into a
  // style, at most six with this bound.
  return listKey[0] > 0 && listKey[0] <= kListKeyMax;
}

Boolean FieldFormatsRecorded(FileRecord* file) {
  TemporaryNumber level;
  unsigned char key[256];
  if (!FormatsLevel(file, false, level.n)) return false;
  DbRewind(level.n);
  return DbNextKey(level.n, key);
}

void SetRecordedFormatLayouts(FormatLayoutsProc proc) { FormatLayouts = proc; }
void SetTranslatedLayouts(TranslatedLayoutProc proc) { LayoutItems = proc; }
TranslatedLayoutProc TranslatedLayouts(void) { return LayoutItems; }

int32_t ApplyRecordedFieldFormats(FileRecord* file) {
  const int32_t changed = FormatLayouts != nullptr ? FormatLayouts(file) : 0;
  DeleteRecordedFieldFormats(file);
  // Runs even when no layout procedure is installed and nothing was changed.
  EnsureDefinitionClasses(file);
  return changed;
}

void DeleteRecordedFieldFormats(FileRecord* file) {
  TemporaryNumber scratch;
  unsigned char key[4];
  MakeKindKey(key, kScratchKind);
  // No scratch level means nothing was recorded. Otherwise just the formats entry inside it goes
  // and the scratch level stays.
  if (!DbFindPtr(file->temporaryStore, key, scratch.n)) return;
  MakeKindKey(key, kFormatsKind);
  DbDelete(scratch.n, key);
}

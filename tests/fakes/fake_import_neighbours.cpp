// What an import calls of owners not built yet: field access, the record commands' found
// sets, the record view, and the definition changes that new fields need (over the real
// structure catalog of the file's settings store).
#include <cstring>
#include <map>
#include <string>

#include "access_privileges.h"
#include "catalog_paths.h"
#include "content_drawing.h"
#include "engine_record_layer.h"
#include "exchange_fakes.h"
#include "fakes.h"
#include "field_definition_changes.h"
#include "preferences.h"
#include "file_record.h"
#include "document_tables.h"
#include "document_windows.h"
#include "frame_work.h"
#include "intl_formats.h"
#include "new_layout_objects.h"
#include "open_document.h"
#include "pending_services.h"
#include "record_commands.h"
#include "view_options.h"
#include "file_paths.h"
#include "pstring.h"
#include "found_set_view.h"
#include "record_moves.h"
#include "serial_key.h"
#include "structure_catalog.h"

namespace {
// A key with its length byte.
std::string KeyText(ConstStr255Param key) { return std::string(reinterpret_cast<const char*>(key), key[0] + 1u); }
void Note(const std::string& line) { fakes::Log().push_back(line); }
}  // namespace

void ShowAllRecords(FileRecord*) { Note("ShowAllRecords"); }
void CloseWindowCommand(FileRecord* file) {
  Note("CloseWindowCommand " + std::string(reinterpret_cast<const char*>(file->spec.name + 1), file->spec.name[0]));
}
void PushHelpContext(uint16_t context) { Note("PushHelpContext " + std::to_string(context)); }
void PopHelpContext() { Note("PopHelpContext"); }

// A converted file's making and layout, as far as the conversion reaches for them.
namespace {
// The file CreateNewFile makes current; while null, CreateNewFile only logs and CurrentFile stays
// as it was.
FileRecord* CreatedFile = nullptr;
}  // namespace
void fakes::SetCreatedFile(FileRecord* file) { CreatedFile = file; }
namespace {
// Stays set until replaced, since nothing here clears it between tests; setting an empty function
// turns it off.
std::function<void(FileRecord*)> DefineFieldsHook;
}  // namespace
void fakes::SetDefineFieldsHook(std::function<void(FileRecord*)> hook) { DefineFieldsHook = std::move(hook); }
// Logs before running the hook, so whatever the hook logs follows the "DefineFields" line.
void DefineFields(FileRecord* file) {
  Note("DefineFields");
  if (DefineFieldsHook) DefineFieldsHook(file);
}
uint8_t PendingChanges = 0;
void ReloadSystemFormats() { Note("ReloadSystemFormats"); }
void CreateNewFile(FileSpec* spec, Boolean show, int16_t option) {
  Note("CreateNewFile " + std::string(reinterpret_cast<const char*>(spec->name + 1), spec->name[0]) +
       " " + std::to_string(show) + " " + std::to_string(option));
  if (CreatedFile) CurrentFile = CreatedFile;
}
void DeleteRecordCommand(FileRecord*, Boolean confirm, Boolean portalRowOnly) {
  Note("DeleteRecordCommand " + std::to_string(confirm) + " " + std::to_string(portalRowOnly));
}
void SetLayoutViewOption(FileRecord*, int16_t option, Boolean toggle, Boolean value) {
  Note("SetLayoutViewOption " + std::to_string(option) + " " + std::to_string(toggle) + " " +
       std::to_string(value));
}
// Whether "Add Fields to Layout" is on when new fields are laid out.
namespace {
// Reads the preference at the moment of the call, so the log shows whether the flag was on at each
// step, not just at the end.
std::string AddingFields() { return (PreferenceFlags & kPrefAddFieldsToLayout) ? " adding" : ""; }
}  // namespace
void BuildNewLayoutObjects(FileRecord*, uint8_t kind, ConstStr255Param) {
  Note("BuildNewLayoutObjects " + std::to_string(kind) + AddingFields());
}
void ShowListedRecords(FileRecord*, Boolean count) { Note("ShowListedRecords " + std::to_string(count)); }
// Answers 1, as if the record had been shown, so callers go on.
Boolean ShowCurrentRecordKeepField(FileRecord*, int32_t) {
  Note("ShowCurrentRecordKeepField");
  return 1;
}

// Always grants the change; the matching end is logged separately, so a test can check that the
// two calls pair up and what came between them.
Boolean BeginStructureChange(FileRecord*) {
  Note("BeginStructureChange");
  return true;
}
void EndStructureChange(FileRecord*) { Note("EndStructureChange" + AddingFields()); }

// Writes real records into the file's settings store, so that later catalog reads can find the new
// field. Under kind 3 it makes two entries: the field's own level, holding its name, and a name
// index entry leading back to the key. The new key is handed back through fieldKey, and the second
// name parameter is ignored.
int16_t CreateFieldRecords(FileRecord* file, ConstStr255Param name, ConstStr255Param,
                           StringPtr fieldKey) {
  FileNumber store = file->settingsStore;
  catalog::ScopedNumber fields, level, index, top;
  unsigned char k3[4];
  MakeKindKey(k3, 3);
  DbGetOrPutPtr(store, k3, top.n);
  // The key comes first because both the field's level and the index entry need it. On failure the
  // function returns 2 before either is written.
  if (!NextSerialKey(top.n, fieldKey)) return 2;
  catalog::GetOrMakeKindLevel(store, 3, 5, fields.n);
  DbGetOrPutPtr(fields.n, fieldKey, level.n);
  unsigned char nameRecord[4];
  MakeKindKey(nameRecord, 1);
  // The name is stored here as given; only the index below uses the folded form.
  DbPut(level.n, nameRecord, name);
  Str255 folded;
  // Folding works in place, so it is done on a copy, length byte included, to leave the caller's
  // name alone.
  std::memcpy(folded, name, size_t(name[0]) + 1);
  FoldNameForCompare(folded);
  unsigned char nameKey[256];
  catalog::NameKey(folded, nameKey);
  catalog::GetOrMakeKindLevel(store, 3, 1, index.n);
  // The index runs from folded name to field key, the reverse of the record written above.
  DbPut(index.n, nameKey, fieldKey);
  return 0;
}

// Fields and records of a new file made from a foreign file.
#include "foreign_file_conversion.h"

#include <cstring>
#include <string>
#include <vector>

#include "field_definition_changes.h"
#include "file_record.h"
#include "import_order.h"
#include "import_records_command.h"
#include "import_run.h"
#include "import_state.h"
#include "pstring.h"
#include "record_cursors.h"
#include "structure_catalog.h"
#include "translator_structure.h"

namespace {

constexpr int kMaxNumberedTries = 10000;
// The conversion's counter of generated names.
int32_t NameCounter = 0;

bool Refused(FileRecord* file, ConstStr255Param name) {
  return CheckNewFieldName(file, name, nullptr, nullptr) != 0;
}

bool IsOperator(uint8_t c) {
  static const char kOperators[] = "+-*/^&=<>(,)\\";
  // strchr also finds the terminator of kOperators, so without the test for 0 a zero byte would
  // count as an operator.
  return (c != 0 && std::strchr(kOperators, c) != nullptr) || c == 0xAD || c == 0xB2 || c == 0xB3;
}

void SetP(StringPtr to, const std::string& s) {
  to[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  std::memcpy(to + 1, s.data(), to[0]);
}

std::string AsString(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// A new stored text field of that name (made valid first); false when none could be made.
bool DefineTextField(FileRecord* file, StringPtr name) {
  // A name that is accepted as it stands is stored unchanged; only a refused one is rewritten.
  if (Refused(file, name)) MakeFieldNameValid(file, name);
  if (name[0] == 0) return false;
  unsigned char key[256];
  if (CreateFieldRecords(file, name, nullptr, key) != 0) return false;
  FieldDefinition d{};
  d.kind = kFieldKindStored;
  d.type = 1;
  d.access = 1;
  d.repetitions = 1;
  return StoreFieldDefinition(file, key, &d);
}

}  // namespace

void MakeFieldNameValid(FileRecord* file, StringPtr name) {
  std::string s = AsString(name).substr(0, kMaxFieldNameLength);
  for (char& c : s)
    if (IsOperator(uint8_t(c))) c = '_';
  // One colon goes per pass and the search starts again, so longer runs shrink too: "a:::b"
  // becomes "a::b", then "a:b".
  for (size_t at; (at = s.find("::")) != std::string::npos;) s.erase(at, 1);
  SetP(name, s);
  if (!Refused(file, name)) return;
  // s itself stays without the prefix, so the attempts below start from the plain name again. The
  // second cut keeps a name of 60 at 60: it gains "_" and loses its last character.
  SetP(name, ("_" + s).substr(0, kMaxFieldNameLength));
  if (!Refused(file, name)) return;
  for (char& c : s)
    if (c == ' ') c = '_';
  SetP(name, s);
  if (!Refused(file, name)) return;
  for (int tries = 0; tries < kMaxNumberedTries; ++tries) {
    // The counter runs on from one call to the next and restarts in BeginNewFileImport, so numbers
    // already used by this conversion are not tried again.
    SetP(name, "f" + std::to_string(++NameCounter));
    if (!Refused(file, name)) return;
  }
  name[0] = 0;
}

// A field that cannot be made is skipped and the others are still tried; a count of 0 or less
// makes none.
void DefineNumberedFields(FileRecord* file, int32_t count) {
  for (int32_t i = 1; i <= count; ++i) {
    Str255 name;
    SetP(name, "f" + std::to_string(i));
    DefineTextField(file, name);
  }
}

Boolean DefineFieldsFromSource(FileRecord* file) {
  // A translator describes the fields itself, inside a structure change of its own.
  if (SourceHasTranslator() && ReadTranslatorStructure(file) > 0) return true;
  // A translator that described no fields also arrives here; its names are not listed, so its
  // fields can only come from the numbered fallback.
  if (!BeginStructureChange(file)) return false;
  std::vector<std::string> names;
  if (!SourceHasTranslator()) ListSourceFieldNames(&names);
  for (const std::string& n : names) {
    Str255 name;
    SetP(name, n);
    DefineTextField(file, name);
  }
  // Reading the file back covers both cases: a source without names, and names of which none could
  // be made into a field.
  if (ReadTargetFields(file).empty()) DefineNumberedFields(file, CurrentImport.fieldsPerRecord);
  EndStructureChange(file);
  return !ReadTargetFields(file).empty();
}

Boolean BeginNewFileImport(FileRecord* file) {
  NameCounter = 0;
  CurrentImport.newFile = true;
  CurrentImport.autoEnter = false;
  CurrentImport.mode = kImportAddMode;
  CurrentImport.target = file;
  return DefineFieldsFromSource(file);
}

int32_t ImportIntoNewFile(FileRecord* file) {
  if (!BuildImportFieldOrder(file)) return 0;
  // Counting by difference leaves out records the file held before the run.
  const int32_t before = file->recordCount;
  RunImport(file);
  return file->recordCount - before;
}

// The two halves are also callable on their own, because CreateConvertedFile lays out the fields
// between defining them and importing.
int32_t ConvertIntoNewFile(FileRecord* file) {
  if (!BeginNewFileImport(file)) return 0;
  return ImportIntoNewFile(file);
}

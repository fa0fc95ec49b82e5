// Recording fakes of the choosers ChooseStepFile hands a step's file to: export, import,
// Save a Copy, the Open dialog, movie and picture; each chooses "CHOSEN" with what
// step_file_chooser_fakes.h says, and the file's stored export and import settings.
#include <cstring>
#include <string>

#include "error_alerts.h"
#include "export_records_command.h"
#include "export_settings.h"
#include "import_file_choice.h"
#include "import_settings.h"
#include "open_file_dialog.h"
#include "pending_services.h"
#include "save_copy.h"
#include "step_file_chooser_fakes.h"

namespace stepfilefakes {
// Built on first use and returned by reference, so a test can read and clear the one shared list.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// Zero lets Choose succeed. Any other value makes it fail, and ChooseMovieFile and
// ImportPictureDialog then return that value as their error.
ErrorNumber& Outcome() {
  static ErrorNumber outcome = 0;
  return outcome;
}
// Zero leaves the caller's type as it was; another value replaces it in the export and import
// choosers.
OSType& ChosenType() {
  static OSType type = 0;
  return type;
}
// Serves two fakes: SaveACopyAs hands it back as the kind, and ImportPictureDialog takes nonzero
// as a wish to store a reference.
int16_t& ChosenKind() {
  static int16_t kind = 0;
  return kind;
}
void Reset() {
  Calls().clear();
  Outcome() = 0;
  ChosenType() = 0;
  ChosenKind() = 0;
}
}  // namespace stepfilefakes

using namespace stepfilefakes;

namespace {
std::string Code(OSType t) {
  // The fifth byte ends the text: 0x53594C4B gives "SYLK". A zero byte inside the type ends it
  // sooner, so type 0 gives an empty text.
  const char c[5] = {char(t >> 24), char(t >> 16), char(t >> 8), char(t), 0};
  return c;
}
bool Choose(FileSpec* spec) {
  // A failed choice leaves the spec exactly as the caller passed it.
  if (Outcome() != 0) return false;
  std::memset(spec, 0, sizeof *spec);
  // The name is a Pascal string: the length byte comes first, then the six letters without a
  // terminator.
  spec->name[0] = 6;
  std::memcpy(spec->name + 1, "CHOSEN", 6);
  spec->kind = 1;
  return true;
}
}  // namespace

OSType ExportSettingsType(const ExportSettings& settings) {
  // The first letter goes into the highest byte, the order Code unpacks.
  const uint8_t* t = settings.type;
  return OSType(t[0]) << 24 | OSType(t[1]) << 16 | OSType(t[2]) << 8 | t[3];
}
// The file's last export was SYLK, its last import dBASE.
Boolean ReadExportSettings(ExportSettings* settings, FileNumber) {
  *settings = ExportSettings{6, 0, {'S', 'Y', 'L', 'K'}, 0};
  return 1;
}
Boolean ReadImportSettings(FileNumber, ImportSettings* settings) {
  *settings = ImportSettings{7, 0, {'D', 'B', 'F', ' '}, 0, 0};
  return 1;
}
Boolean ChooseExportFile(OSType* type, FileSpec* spec) {
  // Logged before the type is replaced, so the record shows the type the caller offered.
  Calls().push_back("ChooseExportFile " + Code(*type));
  if (ChosenType() != 0) *type = ChosenType();
  return Choose(spec);
}
Boolean ChooseImportFile(uint16_t options, OSType* type, FileSpec* spec) {
  Calls().push_back("ChooseImportFile " + std::to_string(options) + " " + Code(*type));
  // The type changes even when Outcome then makes the choice fail.
  if (ChosenType() != 0) *type = ChosenType();
  return Choose(spec);
}
Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec) {
  Calls().push_back("OpenFileDialog " + std::to_string(options) + " " + Code(*type));
  return Choose(spec);
}
Boolean SaveACopyAs(FileRecord*, FileSpec* spec, int16_t* kind, Boolean copyNow, Boolean ask) {
  // The name and kind must be logged first, because Choose overwrites the spec and the kind is
  // replaced below.
  Calls().push_back(
      "SaveACopyAs " + std::string(reinterpret_cast<char*>(spec->name + 1), spec->name[0]) + " " +
      std::to_string(*kind) + " " + std::to_string(int(copyNow)) + " " + std::to_string(int(ask)));
  *kind = ChosenKind();
  return Choose(spec);
}
ErrorNumber ChooseMovieFile(FileSpec* spec) {
  Calls().push_back("ChooseMovieFile");
  return Choose(spec) ? ErrorNumber(0) : Outcome();
}
ErrorNumber ImportPictureDialog(Boolean* storeReference, FileSpec* spec) {
  Calls().push_back("ImportPictureDialog");
  *storeReference = ChosenKind() != 0;
  return Choose(spec) ? ErrorNumber(0) : Outcome();
}
void ShowErrorAlert(ErrorNumber code) {
  Calls().push_back("ShowErrorAlert " + std::to_string(code));
}

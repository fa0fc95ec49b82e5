// Choosing the file to import.
#include "import_file_choice.h"

#include <cstring>

#include "engine.h"
#include "error_numbers.h"
#include "file_errors.h"
#include "open_file_dialog.h"
#include "record_layer_services.h"
#include "script_engine.h"

namespace {

bool StoredFilePresent(const FileSpec& spec) {
  if (spec.kind == kRemoteFileSpec) return true;
  char path[600];
  FileSpecToPath(spec, path);
  return OSExists(path);
}

}  // namespace

Boolean ChooseImportFile(uint16_t openOptions, OSType* type, FileSpec* spec) {
  if (ScriptEngine.running && (ScriptEngine.currentStep.options & kStepStoredFile)) {
    const FileSpec& stored = ScriptEngine.currentStep.file;
    if (StoredFilePresent(stored)) {
      std::memcpy(spec, &stored, sizeof *spec);
      *type = CurrentScriptStepFileType();
      return true;
    }
    // The report takes its title from ExchangeFileSpec, so the missing file must be copied there
    // first.
    std::memcpy(&ExchangeFileSpec, &stored, sizeof stored);
    ReportFileError(fnfErr);
    // With the flag down, another choice in the same step goes straight to the dialog and does not
    // report the file again.
    ScriptEngine.currentStep.options &= ~kStepStoredFile;
  }
  // This stands after the report above, so an error 100 left in ScriptLastError by then also ends
  // the choice here.
  if (ErrorCaptureOn && (ScriptLastError == 100 || ScriptLastError == 803)) return false;
  if (!OpenFileDialog(openOptions, type, spec)) return false;
  ScriptLastError = 0;
  return true;
}

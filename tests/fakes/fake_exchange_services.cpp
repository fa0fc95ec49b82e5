// The installed translators and the dialogs that choose files, for the exchange code's tests.
#include <cstring>

#include "exchange_fakes.h"
#include "fakes.h"
#include "open_file_dialog.h"
#include "script_engine.h"
#include "file_paths.h"
#include "translator_host.h"

namespace {
// Each record starts with the four bytes of its type, which TranslatorType reads without checking
// the size, so no record may be shorter.
std::vector<std::vector<uint8_t>> gTranslators;
OSType gStepFileType = 0;
bool gDialogChooses = false;
FileSpec gDialogFile = {};
OSType gDialogType = 0;
}  // namespace

namespace fakes {
void SetTranslators(const std::vector<std::vector<uint8_t>>& records) { gTranslators = records; }

// Split at the last slash or backslash, so that native paths work too.
void LocalSpec(const std::string& path, FileSpec& spec) {
  // Cleared first, so that a path too long for the spec leaves it all zero.
  std::memset(&spec, 0, sizeof spec);
  size_t cut = path.find_last_of("/\\");
  // The separator belongs to the folder: "a/b.txt" has its cut at 1, so the location is the 2
  // characters "a/" and the name the 5 of "b.txt".
  size_t folder = cut == std::string::npos ? 0 : cut + 1;
  if (folder > 257 || path.size() - folder > 255) return;
  std::memcpy(spec.location, path.data(), folder);
  spec.name[0] = uint8_t(path.size() - folder);
  std::memcpy(spec.name + 1, path.data() + folder, path.size() - folder);
  spec.kind = path.empty() ? kNoFileSpec : kLocalFileSpec;
}

void SetStepFile(const FileSpec& spec, OSType type) {
  // The spec goes into the script engine's current step, while the type is kept here for
  // CurrentScriptStepFileType.
  ScriptEngine.currentStep.file = spec;
  gStepFileType = type;
}

void SetOpenFileAnswer(bool chosen, const FileSpec& spec, OSType type) {
  gDialogChooses = chosen;
  gDialogFile = spec;
  gDialogType = type;
}
}  // namespace fakes

int16_t TranslatorCount(void) { return int16_t(gTranslators.size()); }

OSType TranslatorType(int16_t k) {
  if (k < 0 || k >= TranslatorCount()) return 0;
  const auto& r = gTranslators[size_t(k)];
  // The first byte is the highest, so 1, 2, 3, 4 give 0x01020304.
  return OSType(r[0]) << 24 | OSType(r[1]) << 16 | OSType(r[2]) << 8 | OSType(r[3]);
}

const uint8_t* TranslatorExtensions(int16_t k, int32_t* size) {
  if (k < 0 || k >= TranslatorCount()) {
    *size = 0;
    return nullptr;
  }
  *size = int32_t(gTranslators[size_t(k)].size());
  // Points at the whole record, type bytes included, and holds only until SetTranslators replaces
  // the list.
  return gTranslators[size_t(k)].data();
}

OSType CurrentScriptStepFileType(void) { return gStepFileType; }

Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec) {
  fakes::Log().push_back("OpenFileDialog " + std::to_string(options));
  // A cancelled dialog is still logged, but leaves the spec and the type untouched.
  if (!gDialogChooses) return false;
  *spec = gDialogFile;
  *type = gDialogType;
  return true;
}

// The export's Save dialog: no filter list, placed where the system puts it.
bool LoadFilterText(int16_t, char* text, size_t room) {
  // Two zeros, because a Windows filter list ends with an empty string.
  if (room >= 2) text[0] = text[1] = 0;
  return false;
}
void PlaceFileDialog(StdFileOptions*) {}
void TrackFileDialogMessage(uint32_t, uintptr_t, void*) {}

void RestoreScriptExportOrder(FileRecord*) { fakes::Log().push_back("RestoreScriptExportOrder"); }

// ChooseStepFile: the file a step refers to, chosen the way the step will use it (an export
// format and file, an import file and type, a copy's kind and target, a movie, a picture,
// or a file to open).
#include <cstring>

#include "error_alerts.h"
#include "export_records_command.h"
#include "export_settings.h"
#include "file_record.h"
#include "import_file_choice.h"
#include "import_settings.h"
#include "open_file_dialog.h"
#include "pending_services.h"
#include "save_copy.h"
#include "step_option_dialogs.h"

namespace {

// Runs the file dialog that suits a step's code and keeps its answer in the step. The dialogs work
// on a copy of the step's file record; the copy is taken over, and the bit for a stored file set,
// only after the user has picked something, so a cancelled choice keeps the file the step named.
// For exports and imports the first area carries a four-byte type code, for a saved copy a single
// kind byte. An area still empty after that, in a step without a data block, gets a placeholder
// that StoredCode reads as no code.
constexpr int16_t kPerformScript = 1, kOpen = 33, kClose = 34, kImportRecords = 35,
                  kExportRecords = 36, kSaveACopy = 37, kImportPicture = 56, kImportMovie = 59,
                  kRecover = 95;
constexpr uint16_t kOpenDatabaseOrImport = 52, kOpenDamaged = 36, kOpenOtherFile = 4;
constexpr OSType kAllTypes = 0x414C4C20;      // 'ALL '
constexpr OSType kDatabaseType = 0x5A544442;  // 'ZTDB'
constexpr uint32_t kStepPictureReference = 1u << 11;
constexpr uint8_t kPlaceholderKey[4] = {3, 2, 1, 0};  // the KindKey {2, 1, 0}
constexpr uint8_t kCopyOfCurrentFile = 1;

OSType CodeOf(const unsigned char* area) {
  return OSType(area[1]) << 24 | OSType(area[2]) << 16 | OSType(area[3]) << 8 | area[4];
}

void PutCode(unsigned char* area, OSType code) {
  // Clears the whole area first, so no bytes of a longer earlier value stay behind the code. 'ALL
  // ' becomes 4, then 41 4C 4C 20 in hex.
  std::memset(area, 0, sizeof(ScriptStep::firstArea));
  area[0] = 4;
  area[1] = uint8_t(code >> 24);
  area[2] = uint8_t(code >> 16);
  area[3] = uint8_t(code >> 8);
  area[4] = uint8_t(code);
}

bool IsPlaceholder(const unsigned char* area) {
  return std::memcmp(area, kPlaceholderKey, sizeof kPlaceholderKey) == 0;
}

// A stored format code, else none (the caller falls back to the file's settings).
bool StoredCode(const unsigned char* area, OSType* code) {
  // An empty area (length 0) and the placeholder (length 3) both fail the length test, and *code
  // is then left as it was.
  if (area[0] != 4 || IsPlaceholder(area)) return false;
  *code = CodeOf(area);
  return true;
}

}  // namespace

Boolean ChooseStepFile(ScriptStep* step, FileRecord* file) {
  FileSpec chosen = step->file;
  bool picked = false;
  switch (step->code) {
    case kExportRecords: {
      OSType type = 0;
      if (!StoredCode(step->firstArea, &type)) {
        ExportSettings settings{};
        ReadExportSettings(&settings, file->userStateStore);
        type = ExportSettingsType(settings);
      }
      picked = ChooseExportFile(&type, &chosen);
      if (picked) PutCode(step->firstArea, type);
      break;
    }
    case kImportRecords: {
      OSType type = 0;
      if (!StoredCode(step->firstArea, &type)) {
        ImportSettings settings{};
        ReadImportSettings(file->userStateStore, &settings);
        type = OSType(settings.type[0]) << 24 | OSType(settings.type[1]) << 16 |
               OSType(settings.type[2]) << 8 | settings.type[3];
      }
      picked = ChooseImportFile(kOpenDatabaseOrImport, &type, &chosen);
      if (picked) PutCode(step->firstArea, type);
      break;
    }
    case kSaveACopy: {
      const bool hadFile = step->file.name[0] != 0;
      if (!hadFile) chosen = file->spec;
      // The stored kind counts only together with a stored file; otherwise the dialog starts with
      // the current file's own spec and kind 1.
      int16_t kind = hadFile && step->firstArea[0] > 0 ? step->firstArea[1] : kCopyOfCurrentFile;
      picked = SaveACopyAs(file, &chosen, &kind, false, true);
      if (picked) {
        std::memset(step->firstArea, 0, sizeof step->firstArea);
        step->firstArea[0] = 1;
        step->firstArea[1] = uint8_t(kind);
      } else if (!hadFile) {
        // The step named no file before and still has none, so whatever else the record holds is
        // wiped.
        std::memset(&step->file, 0, sizeof step->file);
      }
      break;
    }
    case kImportMovie: {
      const ErrorNumber error = ChooseMovieFile(&chosen);
      picked = error == kNoError;
      if (!picked && error != kCancelled) ShowErrorAlert(error);
      break;
    }
    case kImportPicture: {
      Boolean reference = false;
      const ErrorNumber error = ImportPictureDialog(&reference, &chosen);
      picked = error == kNoError;
      if (picked) {
        // The bit follows the dialog both ways, so choosing again without the reference removes
        // it.
        step->options = reference ? step->options | kStepPictureReference
                                  : step->options & ~kStepPictureReference;
      } else if (error != kCancelled) {
        ShowErrorAlert(error);
      }
      break;
    }
    default: {
      uint16_t options = kOpenDatabaseOrImport;
      OSType type = kDatabaseType;
      // Open widens the type and keeps the options; Recover, Perform Script and Close change the
      // options and keep the database type.
      if (step->code == kOpen) {
        type = kAllTypes;
      } else if (step->code == kRecover) {
        options = kOpenDamaged;
      } else if (step->code == kPerformScript || step->code == kClose) {
        options = kOpenOtherFile;
      }
      picked = OpenFileDialog(options, &type, &chosen);
      break;
    }
  }
  if (!picked) return false;
  step->file = chosen;
  step->options |= kStepStoredFile;
  // Export and import have just stored a code of length 4 and do not meet this test; it serves
  // steps such as Open, whose area may still be empty.
  if (step->code != kSaveACopy && !(step->options & kStepHasData) && step->firstArea[0] == 0)
    std::memcpy(step->firstArea, kPlaceholderKey, sizeof kPlaceholderKey);
  return true;
}

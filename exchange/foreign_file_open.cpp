// ConvertForeignFile: a foreign file opened as a new database file of its own.
#include <cstring>

#include "converted_file_name.h"
#include "cursor_stack.h"
#include "document_tables.h"
#include "error_alerts.h"
#include "error_numbers.h"
#include "file_errors.h"
#include "file_record.h"
#include "file_type_detection.h"
#include "foreign_file_conversion.h"
#include "frame_work.h"
#include "import_records_command.h"
#include "import_source.h"
#include "import_state.h"
#include "import_types.h"
#include "exchange_separators.h"
#include "intl_formats.h"
#include "new_layout_placement.h"
#include "new_layout_objects.h"
#include "open_document.h"
#include "preferences.h"
#include "recorded_field_formats.h"
#include "record_commands.h"
#include "tb_memory.h"
#include "translated_record_list.h"
#include "view_options.h"

namespace {

constexpr int16_t kNewFileMode = 2;
constexpr int16_t kFirstViewOption = 9;
constexpr int16_t kSecondViewOption = 11;

void ReleaseImport() {
  ImportRunning = false;
  DisposeHandle(CurrentImportRecord.value);
  CurrentImportRecord.value = nullptr;
  CurrentImport = ImportState{};
}

// The fields are defined without reaching the layout, whatever "Add Fields to Layout" says,
// so that LayOutEveryField places each of them once.
Boolean DefineFieldsAside(FileRecord* file) {
  const uint16_t before = PreferenceFlags;
  PreferenceFlags &= uint16_t(~kPrefAddFieldsToLayout);
  const Boolean defined = BeginNewFileImport(file);
  PreferenceFlags = before;
  return defined;
}

// The new file's standard layout (its parts made with the file) shows every field the
// conversion defined, each once.
void LayOutEveryField(FileRecord* file) {
  SetLayoutViewOption(file, kFirstViewOption, 0, 1);
  SetLayoutViewOption(file, kSecondViewOption, 0, 1);
  const unsigned char everyField[3] = {2, 1, 0};
  const uint16_t before = PreferenceFlags;
  PreferenceFlags |= kPrefAddFieldsToLayout;
  BuildNewLayoutObjects(file, kNewFieldsOnly, everyField);
  PreferenceFlags = before;
}

}  // namespace

FileRecord* CreateConvertedFile(FileSpec* target) {
  // 5.
  PushCursor(kWaitCursor);
  if (PendingChanges & kIntlSettingsChanged) ReloadSystemFormats();
  // 6. The new file's own first record goes: every record comes from the source.
  FileRecord* before = CurrentFile;
  CreateNewFile(target, true, kNewFileMode);
  FileRecord* file = CurrentFile != before ? CurrentFile : nullptr;
  if (file != nullptr) {
    if (file->recordCount > 0) DeleteRecordCommand(file, false, false);
    // 7 to 10.
    if (DefineFieldsAside(file)) {
      // 8. A translator that laid the file out keeps its layouts.
      if (CurrentImport.layoutsStarted == 0) LayOutEveryField(file);
      // 9.
      if (FieldFormatsRecorded(file)) ApplyRecordedFieldFormats(file);
      ImportIntoNewFile(file);
      // 11.
      ShowTranslatedRecordList(file);
    }
    // 12.
    DeleteTranslatedRecordList(file);
    DeleteRecordedFieldFormats(file);
    DeleteImportScratchLevel(file);
  }
  PopCursor();
  return file;
}

FileRecord* ConvertForeignFile(OSType type, FileSpec* spec) {
  // 1.
  if (ImportRunning || spec == nullptr) return nullptr;
  ExchangeFileSpec = *spec;
  if (type == kImportAll) type = DetectFileType(*spec);
  if (type == kImportDatabase) return nullptr;
  ClearFileErrorReports();
  // 2.
  CurrentImport = ImportState{};
  CurrentImport.type = type;
  CurrentImport.newFile = true;
  CurrentImport.autoEnter = false;
  CurrentImport.quiet = true;
  CurrentImportRecord = ImportRecord{};
  CurrentImportRecord.value = NewHandle(kImportValueLimit);
  if (CurrentImportRecord.value == nullptr) {
    ShowErrorAlert(kOutOfMemory);
    return nullptr;
  }
  ResetSeparators();
  // 3.
  if (!OpenImportSource()) {
    ReleaseImport();
    return nullptr;
  }
  ImportRunning = true;
  RewindImportSource(type);
  FileRecord* file = nullptr;
  FileSpec target = *spec;
  // 4.
  if (DescribeImportSource(CurrentImport, type) && !CurrentImport.preScanCancelled &&
      AskConvertedFileName(&target)) {
    file = CreateConvertedFile(&target);
  }
  // 12.
  CloseImportSource();
  ReleaseImport();
  return file;
}

// The Open File and New File dialogs: the toolbox's standard file dialogs on the resource
// library's templates 4000, 4002 and 3999, with the Hosts button, the importable types and
// the conversion of a foreign file into a new database file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file_paths.h"
#include "tb_types.h"

struct StdFileOptions;

// Option bits of the Open dialog.
constexpr uint16_t kOpenFileNewNames = 1;        // template 4002: a name that does not exist is a new file
constexpr uint16_t kOpenFileHideSpecial = 2;     // no special names in the host lists
constexpr uint16_t kOpenFileHostsAtOnce = 8;     // the Hosts dialog instead (while the network runs)
constexpr uint16_t kOpenFileImportTypes = 16;    // the importable types instead of database files only
constexpr uint16_t kOpenFileKeepForeign = 32;    // a foreign file is not converted (the caller does it)
constexpr uint16_t kOpenFileAdministration = 64; // an administrable host may be chosen

// What the Open dialog chose so far (the Hosts dialog sets the last two).
constexpr uint8_t kOpenChoseNothing = 0;
constexpr uint8_t kOpenChoseNewFile = 1;
constexpr uint8_t kOpenChoseHostedFile = 2;
constexpr uint8_t kOpenChoseHostToAdminister = 3;

// The Open dialog's state while it runs, shared with the Hosts dialog: the option bits, the
// spec the Hosts button fills and what was chosen. typeIndex, the 0-based entry of the type
// list (0 "All Available (*.*)", 1 the program's own files), survives between calls; 2 at
// start-up.
struct OpenFileDialogState {
  uint16_t options;
  int16_t typeIndex;
  FileSpec hostSpec;
  uint8_t result;
};
extern OpenFileDialogState OpenFileDialogNow;

// True when a file was chosen: spec names it, type is its four-character type ('ZTDB' for a
// database file, also after a foreign file was converted into one) and isNew (may be nil)
// tells that the name does not exist yet (kOpenFileNewNames only). With kOpenFileImportTypes
// type on entry selects the first entry of the type list.
Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec, Boolean* isNew);
// The same for callers that tell a new name by its missing file.
Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec);

// The Open and New File dialogs' hook: hands every message to the shell's tracking of system
// dialogs; the Hosts button and the type list. Always 0.
uintptr_t OpenFileHook(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The New File dialog (template 3999, "Create New File"): the program's runtime files and all
// files, leaving out the names of files that are open. True with spec when a name was chosen.
Boolean NewFileDialog(FileSpec* spec);

// FILTER_LIST id of the resource library into text (room bytes) as the standard file
// dialog takes it, ending in two zeros; false when the resource is missing or empty.
bool LoadFilterText(int16_t id, char* text, size_t room);

// Both dialogs stand 82 pixels from the top of the screen, centred for their 348-pixel width.
void PlaceFileDialog(StdFileOptions* options);

// What the hooks hand every message to first (the message, its wParam and the hook's
// window); set by the shell at start-up; nil hands nothing on.
using FileDialogTracker = void (*)(uint32_t message, uintptr_t flag, void* dialog);
void SetFileDialogTracker(FileDialogTracker tracker);
void TrackFileDialogMessage(uint32_t message, uintptr_t flag, void* dialog);

// The standard file dialog on one of the resource library's templates, with a hook that
// sees every message of the dialog, and the few controls such a hook works with.
#pragma once

#include "tb_api.h"
#include "tb_system.h"
#include "tb_types.h"

// A file dialog's hook: the dialog (the hook's own window), the message and its two
// arguments as the system hands them over. Its answer goes back to the system (0: the
// dialog goes on with its own handling).
typedef uintptr_t (*StdFileHookProc)(void* dialog, uint32_t message, uintptr_t wParam,
                                     intptr_t lParam);

// The messages a hook tells apart: the dialog was set up; a control's notice (its item in
// the low word of wParam, the notice in the high word).
constexpr uint32_t kStdFileInitMessage = 0x0110;
constexpr uint32_t kStdFileCommandMessage = 0x0111;
// A combo box's notice that its selection changed.
constexpr uint16_t kStdFileChoiceChanged = 1;

// True for a name of the dialog's file list (the folder shown is the current one) that is
// left out of the list.
typedef Boolean (*StdFileNameFilterProc)(ConstStr255Param name);

// An Open dialog that also takes a name that does not exist (the caller makes the file).
constexpr uint16_t kStdFileNewNames = 1;

struct StdFileOptions {
  StdFileHookProc hook;       // nil: none
  int16_t templateId;         // a dialog of the toolbox's resource library; 0: the system's
  int16_t typeIndex;          // the 1-based entry of the type list shown first; 0: the first
  StdFileFilterProc filter;   // nil, or true for a chosen file that is refused (ask again)
  StdFileNameFilterProc nameFilter = nullptr;  // nil: every name of the folder is listed
  uint16_t flags = 0;         // kStdFileNewNames
  int16_t left = -1, top = -1;  // where the dialog's corner goes; -1: where the system puts it
};

TB_BEGIN_C
// As ML_StdFile, on the template with the hook (and Help shown, as the templates have it).
// The native build returns good = false.
void ML_StdFileCustom(int16_t mode, ConstStr255Param prompt, ConstStr255Param suggestedName,
                      const char* filterList, void* owner, const StdFileOptions* options,
                      StdFileReply* reply);
// A combo box of the dialog: an entry appended, the 0-based selection (-1: none) read and set.
void ML_StdFileAddChoice(void* dialog, int16_t item, ConstStr255Param text);
int16_t ML_StdFileGetChoice(void* dialog, int16_t item);
void ML_StdFileSetChoice(void* dialog, int16_t item, int16_t choice);
// The file name field (at most 255 characters). Under the new shell the hook's window is a
// child of the dialog and the field is reached through the dialog; the old one shows
// names in lower case, and a name put there is lowered as well.
void ML_StdFileGetName(void* dialog, Str255 name);
void ML_StdFileSetName(void* dialog, ConstStr255Param name);
// Ends the dialog without a choice (as Cancel does).
void ML_StdFileEnd(void* dialog);
TB_END_C

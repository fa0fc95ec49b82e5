// Document windows between their creation and their disposal: the four modes, painting
// (postponed while a script runs), and closing, alone, with a close script, or all of them
// for quitting.
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "tb_types.h"

struct EventRecord;

struct FileRecord;
struct TbMenu;
struct WindowRecord;

// Pending-work bits of a file that closing reads and writes.
constexpr uint16_t kPendingCloseNow = 0x0002;
constexpr uint16_t kPendingCloseWhenNoScript = 0x0004;
constexpr uint16_t kPendingRedrawCurrentRecord = 0x1000;
// A new window's work: its Scripts menu (0x0010), reloading the current layout (0x0200)
// and rebuilding the layouts menu before the layout pop-up is used (0x0400).
constexpr uint16_t kPendingNewWindow = 0x0610;

// Per document window state kept beside its file record, by slot.
struct DocumentWindowState {
  int16_t drawingSuspended;     // while above 0 the window is never painted
  Boolean contentFullyVisible;  // recomputed on activation while a script runs
  Boolean createdHidden;        // a hidden open: activation notices are ignored
  uint8_t tempUniqueChar;       // the unique character of the window's temporary store name
  uint8_t openedBy;             // the opener's byte: the open mode
  uint16_t documentOptions;     // the options word of the document preferences
  uint32_t viewOptions;         // the view option bits of the window settings
  uint8_t listOrdering;
  uint8_t sizeUnit, gridUnit;
  int16_t gridSpacing;
  Point tSquare;
  uint8_t alignFirst, alignSecond;
  uint32_t sessionStart;        // seconds, when the window was opened
  uint32_t creationTime;        // of the usage statistics record
  int16_t layoutCount;
  TbMenu* scriptMenu;           // the file's own Scripts menu; nil when none
  TbMenu* secondMenu;           // the file's second menu
};
// Nil for a file outside the file table.
DocumentWindowState* WindowStateOf(const FileRecord* file);
// The file was opened here, not from a host: a local file, or one shared with guests
// (whose settings may come from the window's store in Multi-User).
Boolean FileOpenedHere(const FileRecord* file);

// Document paints in progress; while above 0 every further paint request is postponed.
extern int16_t PaintDepth;
// Set once the last window has been closed for quitting; closing then leaves the menus.
extern Boolean QuitInProgress;
// Set when a close for quitting had to wait for a close script; the idle pass quits then.
extern Boolean QuitPending;

// False when the current mode could not be left (its field entry was refused), with
// nothing changed; true otherwise, also when nothing had to change. Find from Find
// rebuilds the find state; any other mode from itself does nothing.
Boolean SetWindowMode(FileRecord* file, uint8_t mode);
// The per-mode steps; LeaveWindowMode is false when field entry could not be committed.
Boolean LeaveWindowMode(FileRecord* file);
void EnterWindowMode(FileRecord* file);

// Paints the window's update region now, or postpones it (a script runs and nothing
// forces it, or drawing is suspended, or another paint is in progress).
void UpdateDocumentWindow(WindowRecord* window, Boolean force);

// Close as the command does it (menu, script, close box, idle pass).
void CloseWindowCommand(FileRecord* file);
void CloseFileWindow(FileRecord* file);
// True when the window was closed. With a close script the first call starts the script
// and returns false; the idle pass calls again once no script runs.
Boolean CloseDocumentWindow(WindowRecord* window, Boolean quitting);
// Closes every document window for quitting; when none is left the script is halted and
// the frame destroyed. Stops at the first window that stays.
void CloseAllWindowsAndQuit();
void DisposeFileWindow(FileRecord* file);
// A closing window's file leaves the open-file table; its lock context goes, and its
// temporary store is closed and deleted.
void ReleaseFileResources(FileRecord* file);

// Chooses between the system's date, time and number formats and the file's own (toggle:
// on = not currently chosen): sets or clears view option bit 18, clears bit 25, puts the
// chosen formats in force and redraws the content.
void SetUseSystemFormats(FileRecord* file, Boolean toggle, Boolean on);
// Single User or Multi-User for a file open here (toggle: the other of its state). Nothing
// when it is in that state already, or when the guests are still there.
void SetFileSingleUser(FileRecord* file, Boolean toggle, Boolean singleUser);

struct FileSpec;
// Makes the file's document window, invisible and behind all others, in the window slot
// of the file's slot. openKind 1 or 2 (a hidden open) keeps the making from activating
// anything. False when the window could not be made.
Boolean CreateFileWindow(FileRecord* file, const FileSpec* spec, int16_t openKind);

// Activation and deactivation of a document window, from its window procedure: the file's
// Scripts menu, spelling and smart quotes on activation; the scroll bars, grow box, rulers
// and the field editor follow the new state unless a paint is in progress.
void ActivateDocumentWindow(WindowRecord* window, Boolean activate);
// A mouse-down in a document window, the point in window coordinates: a window behind is
// only brought forward; otherwise the status area, the records area by mode or the rulers.
void DocumentMouseDown(WindowRecord* window, const EventRecord* event);
// Brings a clicked window to the front; false (with a beep while a script is paused) when a
// document window behind may not come forward.
Boolean SelectClickedWindow(WindowRecord* window);
// True, after a system beep, when a script is paused.
Boolean BeepIfScriptPaused();
// The pointer for the mouse position over a document window.
void AdjustDocumentCursor(WindowRecord* window);

// The Scripts menu (menu 7) of the menu bar: the one in the bar at start-up is kept as the
// default, put back when no file's own menu applies.
void KeepDefaultScriptsMenu();
void InstallScriptMenu(TbMenu* menu);
// A new window's own Scripts menu, read from the resource library and installed.
void InstallScriptMenu(FileRecord* file);
// For a file in use: its Scripts menu installed and spelling made ready for it.
void ActivateFileMenus(FileRecord* file);
// The file's two menus disposed (the default Scripts menu goes back when the file's own was
// installed).
void DisposeFileMenus(FileRecord* file);

// The Toggle Window step: the window's zoomed size for its content within bounds (rect is
// the window's rectangle, changed only when there is content), and minimising the window
// (field entry ends first; the script's file becomes the front document window's).
void ComputeZoomRect(FileRecord* file, Rect* rect, const Rect* bounds);
void MinimizeDocumentWindow(WindowRecord* window);
// The point, in window coordinates, where a context menu asked for from the keyboard opens:
// the selected objects' point in Layout mode, the edited text's selection otherwise; false
// when there is no selection.
Boolean KeyboardContextPoint(FileRecord* file, Point* where);

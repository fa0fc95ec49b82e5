// Start-up stages, the hand-over of a second copy, and shutdown. Each stage returns
// false when start-up cannot go on; the main routine then ends the process with
// kStartupFailedExit before any document is open.
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int32_t kStartupFailedExit = 255;
constexpr int32_t kHandedOverExit = 0;

// Window messages between copies of the program.
constexpr uint32_t kComeForwardMessage = 0x5F7;
constexpr uint32_t kOpenDroppedFilesMessage = 0x5F4;

// Resource string ids of the section and keys the start-up reads.
constexpr uint16_t kPreferencesSectionString = 2075;  // "3.0 Preferences"
constexpr uint16_t kFileDroppedKeyString = 10043;     // "File Dropped"
constexpr uint16_t kWindowKeyString = 2061;           // "Window"
constexpr uint16_t kUserNameKeyString = 10011;        // "User Name"
constexpr uint16_t kTempFolderKeyString = 10015;      // "Tessory Temp"

// Set once every initialiser has run and the message loop is about to start.
extern Boolean StartupFinished;

Boolean InitPlatform();
Boolean InitToolboxAndFrame();
Boolean InitManagers();
Boolean InitUnits();

// Run by a second copy: appends its command line to "File Dropped" for the first copy.
// True when there was a command line to hand over and it was written.
Boolean HandOverCommandLine();

// Writes the shell registration of the document type and the plug-in types.
void RegisterFileTypes();
void RegisterFileType(uint16_t extensionString, const char* iconNumber);

// "User Name" of the preferences, else the system's; "Unknown" when neither gives one.
void LoadUserName();
// One line of progress on the start-up screen (text in the Macintosh set).
void ShowSplashMessage(ConstStr255Param text);
// Copies a missing section of HALVARD.INI, named by a resource string, from the template.
void SeedProfileSectionById(uint16_t sectionString);

// The temporary drawing port on the frame's device context used while units start.
void OpenTemporaryFramePort();
void CloseTemporaryFramePort();

// True when the MDI system accelerators took the message (msg is a MSG*).
Boolean MdiAcceleratorFilter(void* msg);

// Loads the three accelerator tables, Browse first and current.
void LoadAcceleratorTables();

// The terminators, in their fixed order.
void QuitCleanup();

// The registry under HKEY_CLASSES_ROOT: the default value of a key. Create and query
// return the Windows error code (0 = done); a refused key is nil.
int32_t RegCreateKeyCompat(void* parent, const char* subKey, void** key);
int32_t RegQueryValueCompat(void* key, char* value, int32_t size);
int32_t RegSetValueCompat(void* key, const char* value);

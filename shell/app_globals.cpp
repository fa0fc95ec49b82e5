// Storage of the application globals.
#include "app_globals.h"
#include "startup.h"

void* FrameWindow = nullptr;
void* MdiClientWindow = nullptr;
void* StatusBarWindow = nullptr;
// Accelerator tables and About box lines are loaded through this handle, so it has to be set
// before LoadAcceleratorTables or AboutBoxLine is called.
void* ResourceInstance = nullptr;
void* ProgramInstance = nullptr;
int32_t ShowCommand = 0;
char* CommandLine = nullptr;

Boolean IsWindows95 = 0;
Boolean IsWindowsNT = 0;
Boolean IsWin32s = 0;
Boolean HasNewShell = 0;
uint16_t WindowsVersion = 0;
uint32_t KeyboardType = 0;
Boolean ColorDisplay = 0;

Boolean SoundWaveOut = 0;
Boolean SoundWaveIn = 0;
Boolean SoundMidiOut = 0;

uint32_t PostCommandMessage = 0;
void* HelpCursor = nullptr;
Str31 UserName = {0};
char DocumentExtension[8] = {0};

Boolean NetworkUp = 0;
int16_t PrintOpensPending = 0;
Boolean QuitAfterPrintOpens = 0;
Boolean WaitingForGuests = 0;
Boolean OleStarted = 0;
Boolean DragStarted = 0;

uintptr_t StackBase = 0;
int32_t WindowProcDepth = 0;

void* BrowseAccelerators = nullptr;
void* LayoutAccelerators = nullptr;
void* InPlaceAccelerators = nullptr;
// An alias of one of the tables above rather than a table of its own; LoadAcceleratorTables starts
// it at BrowseAccelerators, so both then hold the same handle.
void* CurrentAccelerators = nullptr;

Boolean StartupFinished = 0;

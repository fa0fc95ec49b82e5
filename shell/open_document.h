// Every way a database file comes to a window: the central open, the Open command, files
// chosen or named on the command line, files named by a stored reference, and new files.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_paths.h"
#include "print_opens.h"
#include "tb_types.h"

struct FileRecord;
struct WindowSettings;

// Open modes.
constexpr uint8_t kOpenNormal = 0;
constexpr uint8_t kOpenHidden = 1;
constexpr uint8_t kOpenHiddenCopy = 2;
constexpr uint8_t kOpenPrint = 3;
constexpr uint8_t kOpenHostsFirst = 4;

// Option bits of OpenDocument.
constexpr uint16_t kOpenNoConversion = 0x0001;
constexpr uint16_t kOpenTemplate = 0x0002;

// Option bits of OpenReferencedFile.
constexpr uint16_t kRefLocateMissing = 0x0001;
constexpr uint16_t kRefGiveUpWhenRefused = 0x0004;
constexpr uint16_t kRefQuiet = 0x0008;

// The frame's print command (File item 20) that a print open posts.
constexpr uint16_t kPrintCommandId = kPrintOpenCommand;

// Version classes of the stored version text.
constexpr int16_t kVersionNoBlank = 0;
constexpr int16_t kVersionOne = 1;
constexpr int16_t kVersionTwo = 3;
constexpr int16_t kVersionThree = 5;
constexpr int16_t kVersionOtherWord = 6;
constexpr int16_t kVersionMissing = 7;
// text nil: no version record.
int16_t FileVersionClass(const unsigned char* text);

// The system's error of the last engine open that OpenDocument made (0 when it succeeded);
// kFileBusyOSError when another program or window has the file open for writing. The
// opener's retry through a host and its alert read it.
constexpr int16_t kFileBusyOSError = -54;
extern int16_t OpenFileOSError;

// Reference openings nested now, and the opening depth of OpenDocument.
extern int16_t ReferenceOpenNesting;
extern int16_t OpeningDepth;

ErrorNumber OpenDocument(FileRecord** result, FileRecord* referring, FileSpec* spec, uint8_t mode,
                         ConstStr255Param password, uint16_t options, Boolean* wasOpen,
                         Boolean* converted);
FileRecord* OpenChosenFile(FileSpec* spec, uint8_t mode, ConstStr255Param password,
                           ErrorNumber* error);
void OpenCommandLineDocument(const char* path, Boolean print);
FileRecord* OpenReferencedFile(FileRecord* referring, const FileSpec* reference, uint8_t mode,
                               Boolean* wasOpen, uint16_t options);
Boolean ShiftKeysDown(Boolean both);
// A new empty database file and its window; without a spec the New File dialog asks.
void CreateNewFile(FileSpec* spec, Boolean show, int16_t option);
// The New command (the dialog asks, the window is shown), the Open command, and the Open
// script step's stored file.
void CreateNewFile();
void OpenCommand(int16_t mode);
void OpenReferencedFile(int16_t mode);
void ResetReferenceOpenNesting();
// A record the open-file table has just opened into a slot: every member its other owners
// keep starts afresh (a slot may have held another file), the open-file table's stay.
void ResetOpenedFileRecord(FileRecord* file);

// The window of an opened file: view state, counts, menus, the layout, its place.
ErrorNumber CreateDocumentWindow(FileRecord* file, const uint8_t* prefs, WindowSettings* settings,
                                 uint8_t mode);
// Where the window goes in a client area: maximised, or this rectangle.
void PlaceDocumentWindowIn(const Rect& client, WindowSettings* settings, uint8_t mode,
                           Boolean* maximise, Rect* bounds);
void PlaceDocumentWindow(FileRecord* file, WindowSettings* settings, uint8_t mode);

// The documents of the command line, at start-up or handed over.
void OpenCommandLineDocuments(Boolean atStartup);

// Test seam: when set, called at each numbered step of OpenDocument; a non-zero answer
// fails that step with it.
extern ErrorNumber (*OpenStepProbe)(int16_t step);

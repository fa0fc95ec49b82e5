// One open database file and its document window: an entry of the program's file table.
// The record layer, the dispatcher, the toolkit and the shell each read and write their own
// members; the areas of the record whose owners have not landed yet are added by them.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "file_paths.h"
#include "tb_ports.h"
#include "tb_types.h"

struct FieldRef;
struct FieldValue;
struct LockContext;
struct RecordCursor;
struct WindowRecord;

// A field-read or field-write hook: false when it handled the call (result in *error).
typedef Boolean (*FieldValueHook)(FieldValue* value, const FieldRef* field, int16_t* error,
                                  RecordCursor* cursor);

// Sort states.
constexpr uint8_t kUnsorted = 0;
constexpr uint8_t kSorted = 1;
constexpr uint8_t kSemiSorted = 2;

// Privilege flag bits of the first privilege byte.
constexpr uint8_t kMayEditRecords = 0x02;
constexpr uint8_t kMayCreateRecords = 0x20;
constexpr uint8_t kMayDeleteRecords = 0x40;

// State flag word: the current layout may not be seen, is read-only for the user.
constexpr uint32_t kLayoutHidden = 0x4000;
constexpr uint32_t kLayoutReadOnly = 0x80000;
// Record-change flags.
constexpr uint8_t kRecordsChanged = 0x01;
constexpr uint8_t kHeaderFooterDependsOnRecord = 0x10;

// Main file number of a free slot.
constexpr FileNumber kFreeFileSlot = kNoFileNumber;

constexpr int kGuestSlotCount = 32;
constexpr int16_t kFileLockNotHeld = -1;

// Modes of a document window.
constexpr uint8_t kBrowseMode = 0;
constexpr uint8_t kFindMode = 1;
constexpr uint8_t kLayoutMode = 2;
constexpr uint8_t kPreviewMode = 3;

// Pending-work bits: close requested (also when the current password no longer exists);
// the deferred-deletion list is not empty; the change queue of other users' record notices
// may hold entries.
constexpr uint16_t kPendingCloseRequested = 0x02;
constexpr uint16_t kPendingDeferredDeletions = 0x20;
constexpr uint16_t kPendingRecordChanges = 0x40;
constexpr uint16_t kPendingRebuildLayoutsMenu = 0x0400;  // before the layout pop-up is used

struct FileRecord {
  // The five stores of the file.
  FileNumber mainFile;            // file number of the main store; kFreeFileSlot = free slot
  FileNumber settingsStore;       // store that structure and settings are read from
  FileNumber temporaryStore;      // the window's temporary store
  FileNumber userStateStore;      // store of the per-user state
  FileNumber settingsWriteStore;  // store that window settings are written to

  // Host side: the lock contexts of the guests that have the file open.
  LockContext* guestSlots[kGuestSlotCount];
  uint8_t shared;  // non-zero while the file is multi-user
  uint8_t mode;    // kBrowseMode ... kPreviewMode

  WindowRecord* window;   // the document window; nil until it exists
  GrafPtr secondaryPort;  // when set, drawing for the file goes here
  int16_t zoom;           // percent, 100 = actual size
  uint32_t printJob;      // non-zero while the window prints or counts its pages (the job's mode)
  uint8_t windowFrozen;   // Freeze Window: no paint forced under a dialog until a refresh
  uint8_t focusArea;      // area last focused, 0 = none
  Point scrollPosition;
  Rect areaRect;  // clipping rectangle of the focused area

  LockContext* localLockContext;  // the local user's; nil for a file opened from a host
  uint16_t pendingWork;           // kPending* bits
  int16_t fileLockCount;          // nesting count of the file lock
  int16_t fileLockLevel;          // count at which the file lock was taken; kFileLockNotHeld
  uint8_t readOnly;               // non-zero: opened read-only, or damaged
  uint16_t definitionState;       // the record layer's state of the definition classes

  // Cursors of the window and the file's cursor list.
  RecordCursor* shownCursor;    // the cursor the window currently shows
  RecordCursor* recordCursor;   // the window's record cursor
  RecordCursor* requestCursor;  // the window's find-request cursor
  RecordCursor* cursorList;     // head of the file's cursors (RecordCursor::nextInFile)

  // Entry counts of the standard lists, kept as they change and never counted by walking.
  int32_t recordCount;
  int32_t foundCount;
  int32_t requestCount;
  uint8_t sortState;    // kUnsorted, kSorted, kSemiSorted
  uint8_t hasFoundSet;  // non-zero while the window shows a found set
  // Summaries: values are cached under {9} of the found-set store; both changed flags are
  // set by every invalidation so that windows redraw them; the sort order holds a summary
  // entry.
  uint8_t summariesCached;
  uint8_t summariesChanged[2];
  uint8_t summarySort;

  int16_t cachedCopyCount;  // record copies cached in the record-list store since the last flush
  int16_t fetchUnderLock;   // negative: copy records into the cache under a shared lock
  uint8_t privilegeFlags;   // kMay* bits: the low byte of currentPassword's word
  // The user's PasswordRecord (password_records.h): the PrivilegeWord at offset 2 in memory
  // order, the given text in plain form at 4, the matched item's encoding from 36. A secret:
  // wiped when the file closes.
  unsigned char currentPassword[68];
  uint32_t passwordKey;      // the file's creation time stamp, the key of its password texts
  uint16_t documentOptions;  // the DocumentPrefs options word; 0x40 withdraws design rights
  FieldValueHook readHook;
  FieldValueHook writeHook;

  // The window's layout and its access state (kLayoutHidden, kLayoutReadOnly).
  unsigned char currentLayoutKey[16];
  int16_t currentLayoutNumber;  // -1 when not valid
  uint32_t stateFlags;
  uint8_t recordChangeFlags;          // kRecordsChanged, kHeaderFooterDependsOnRecord, ...
  uint8_t hasRecordDependentObjects;  // layout objects redraw when a record's session ends
  unsigned char lastRecordId[8];      // the record the user last worked with; empty when none
  unsigned char previousRecordId[8];  // the one worked with before it; empty when none
  // Set while a delete command has collected every record of the file.
  uint8_t allRecordsDeleted;
  // Related lists built since their last flush (more than 300 flush them all first).
  int16_t relatedListCount;
  // Host side: the record count of the file as it is served to its users.
  int32_t servedRecordCount;
  // The open files that have relationships into this one.
  FileRecord** relatingFiles;
  int16_t relatingFileCount;
  // The relationship table (RelationshipEntry, relationships.h) and its entry count; the id
  // of the relationship last chosen in a relationship pop-up.
  Handle relationshipTable;
  int16_t relationshipCount;
  unsigned char popupRelationshipId[6];
  // The font table: this machine's font number for each stored index (bit 15: a substitute),
  // nil when there is none; the highest index loaded, -1 when empty.
  Handle fontTable;
  int16_t fontTableHighest;

  // Structure presence, kept by UpdateStructureFlags: fields, container fields and stored
  // container fields exist; the dependency table has entries under {0}, {252} and FF 00.
  uint8_t hasFields;
  uint8_t hasContainerFields;
  uint8_t hasStoredContainerFields;
  uint8_t hasCreationDependencies;
  uint8_t hasModificationDependencies;
  uint8_t hasDependencyBranchFF00;

  // The file's own copy of the formats (a FileFormatBlock: length byte 49 and 49 bytes), set
  // when its window is made; formatsInUse points at it or at the system's block.
  uint8_t formatBlock[50];
  uint8_t formatsLoaded;        // 1 once formatBlock holds the file's copy
  const uint8_t* formatsInUse;  // nil until the window's formats are chosen

  // The open-file table's: the file's spec, the next open file (most recently linked
  // first), the head of its list of located referenced files, the engine's open parameters.
  FileSpec spec;
  FileRecord* nextOpenFile;
  Handle locatedFiles;
  int32_t openParameters;
  uint32_t viewOptions;  // the window's view option bits (the shell's window settings)
  // The order field lists show: 0 creation, 1 by name, 2 by type, 3 custom (Define Fields).
  uint8_t fieldView;
  // Set by closing before it performs the file's closing script.
  uint8_t closingScriptStarted;
  // Set when Find mode is entered; cleared once the new-request question was asked.
  uint8_t confirmNewRequest;
  // Set while the script catalogue is checked out for editing: readers of the working copy
  // read the per-user store.
  uint8_t scriptsCheckedOut;
  // Non-zero while the file's window has its record layer set up: until then (and after)
  // a notice from another user finds nothing to act on and is ignored (messages excepted).
  uint32_t takesNotices;
};

// Placement of a file's stores.
Boolean FileIsLocal(const FileRecord* file);
Boolean FileIsGuest(const FileRecord* file);
Boolean FileIsGuestOfFlaggedHost(const FileRecord* file);
Boolean FileHasUserStore(const FileRecord* file);

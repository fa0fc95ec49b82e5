// The edit session's record and the states it moves through outside a field's own life.
#include "edit_session.h"

#include <cstring>

#include "file_record.h"
#include "format_prompt.h"
#include "pending_services.h"
#include "portal_rows.h"
#include "record_cursors.h"
#include "zoom.h"

uint8_t EditActivity = kEditNone;
uint8_t EditKind = kEditKindNone;
FileRecord* EditOwner = nullptr;
void* ActiveTextEdit = nullptr;
void* ActiveTextEditCopy = nullptr;
// Set when the caret was placed by a click, Select All or an Undo: the next typing is an undo
// step of its own (text_input.h).
Boolean TextUndoStale = 0;
uint32_t EditSessionSerial = 1;
FileRecord* InPlaceObjectWindow() {
  return EditOwner != nullptr && EditActivity != kEditNone && (Edit.flags & kEditOleInPlace) ? EditOwner : nullptr;
}

// Zero counts as a real object index, so both indexes must start at -1. The zeroed object has
// portalIndex 0, and only the portal's -1 keeps it from matching as a field inside a portal.
EditSession Edit = [] {
  EditSession s{};
  s.objectIndex = -1;
  s.portal.objectIndex = -1;
  return s;
}();

void PartialEditReset() {
  EditActivity = kEditNone;
  ActiveTextEdit = nullptr;
  ActiveTextEditCopy = nullptr;
  Edit.flags = 0;
  Edit.changed = 0;
  Edit.oleObject = nullptr;
  Edit.writeHookUndoKind = 0;
  // Skips 0 when the counter wraps, so the serial is never 0.
  if (++EditSessionSerial == 0) ++EditSessionSerial;
  TextUndoStale = 1;
}

// The object copy, field and rectangles keep their old contents; the cleared kind, owner and
// indexes are what mark them as stale, so test those before reading the rest.
void FullEditReset() {
  PartialEditReset();
  EditKind = kEditKindNone;
  EditOwner = nullptr;
  Edit.cursor = nullptr;
  Edit.objectIndex = -1;
  Edit.portal.objectIndex = -1;
  Edit.portal.currentRow = 0;
  Edit.portal.hasScrollBar = 0;
}

// Sets only what is listed here. The cursor, rectangles and changed mark stay as they were and are
// the caller's to set.
void BeginTextEditSession(FileRecord* owner, void* textRecord, uint8_t kind, uint16_t flags) {
  EditActivity = kEditText;
  EditKind = kind;
  EditOwner = owner;
  ActiveTextEdit = textRecord;
  ActiveTextEditCopy = textRecord;
  Edit.flags = flags;
  Edit.changeDepth = 0;
  if (kind == kEditKindField || kind == kEditKindLayout) MarkRulersDirty(owner);
}

void EndTextEditSession() {
  // The rulers are marked before the reset, which clears the kind and owner this test needs.
  if ((EditKind == kEditKindField || EditKind == kEditKindLayout) && EditOwner != nullptr)
    MarkRulersDirty(EditOwner);
  FullEditReset();
}

void ClearEditState() { FullEditReset(); }

void EndEditAndPortalState() {
  DropPortalScrollState();
  FullEditReset();
}

// EditActivity is not changed, so the file owns the edit before any field is active. A null file
// leaves a null cursor, and OwnerShowsEditedRecord then answers 0.
void ClaimFieldEditing(FileRecord* file) {
  EditOwner = file;
  EditKind = kEditKindField;
  Edit.cursor = file != nullptr ? file->shownCursor : nullptr;
}

void BeginLayoutOleSession(FileRecord* window, void* oleObject, int16_t objectIndex,
                           const LayoutObject* object) {
  EditActivity = kEditLayoutOle;
  EditKind = kEditKindLayout;
  EditOwner = window;
  Edit.objectIndex = objectIndex;
  Edit.object = *object;
  // The object's storage key: a length-prefixed string of at most 7 characters.
  uint8_t length = object->dataKey[0];
  // The length byte comes from the object and is capped before the copy: 12 becomes 7, which with
  // the length byte itself fills the 8 bytes of containerKey.
  if (length > sizeof object->dataKey - 1) length = sizeof object->dataKey - 1;
  Edit.containerKey[0] = length;
  std::memcpy(Edit.containerKey + 1, object->dataKey + 1, length);
  Edit.containerFile = window;
  Edit.flags = kEditOleLoaded;
  // A copy is zoomed, so Edit.object keeps its unzoomed bounds while the frame and text rectangles
  // are in zoomed pixels.
  Rect r = object->bounds;
  ZoomRect(&r);
  Edit.frame = Edit.text = r;
  Edit.oleObject = oleObject;
}

FileRecord* EditingFile() {
  if (EditOwner == nullptr || (EditOwner->viewOptions & kViewUseSystemFormats)) return nullptr;
  return EditOwner;
}

Boolean OwnerShowsEditedRecord() {
  if (EditOwner == nullptr || Edit.cursor == nullptr) return 0;
  RecordCursor* shown = EditOwner->shownCursor;
  // Two different cursors can stand on the same record, so comparing the pointers alone would miss
  // a match.
  return shown != nullptr && (shown == Edit.cursor || CursorsOnSameRecord(shown, Edit.cursor));
}

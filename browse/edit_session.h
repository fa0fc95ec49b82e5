// The one in-place edit of the program: what is being edited (EditActivity), who owns it
// (EditKind, EditOwner), the styled-text record in use (ActiveTextEdit), and the rest of
// the session: the edited record and field, the field object's copy, its rectangles, the
// flags, Changed and Was-empty, and the portal state. One static record, reset field by
// field and never freed.
#pragma once

#include <cstdint>

#include "field_values.h"
#include "layout_objects.h"
#include "tb_types.h"
#include "value_list_keys.h"

struct FileRecord;
struct RecordCursor;

// EditActivity.
constexpr uint8_t kEditNone = 0;
constexpr uint8_t kEditText = 1;
constexpr uint8_t kEditContainer = 2;
constexpr uint8_t kEditButtons = 3;   // check boxes or radio buttons of a value list
constexpr uint8_t kEditPopUpMenu = 4;
constexpr uint8_t kEditLayoutOle = 5;
constexpr uint8_t kEditPortalRow = 6;
// EditKind.
constexpr uint8_t kEditKindNone = 0;
constexpr uint8_t kEditKindField = 1;
constexpr uint8_t kEditKindLayout = 2;
constexpr uint8_t kEditKindTabOrder = 3;
constexpr uint8_t kEditKindSizePalette = 4;
// A small text edit of another owner; ended like a tab-order number or a Size value.
constexpr uint8_t kEditKindSmallText = 5;

// Edit flags.
constexpr uint16_t kEditReadOnly = 0x0001;
constexpr uint16_t kEditScrollBarField = 0x0004;
constexpr uint16_t kEditPopUpPending = 0x0008;
constexpr uint16_t kEditReturnRefused = 0x0010;
constexpr uint16_t kEditPlainText = 0x0020;
constexpr uint16_t kEditMovieLoaded = 0x0040;
constexpr uint16_t kEditMovieController = 0x0080;
constexpr uint16_t kEditMoviePlaying = 0x0100;
constexpr uint16_t kEditOleLoaded = 0x0200;
constexpr uint16_t kEditOleOpenInServer = 0x0400;
constexpr uint16_t kEditOleInPlace = 0x0800;
constexpr uint16_t kEditOleDeactivating = 0x1000;

// Display styles of a field object.
constexpr uint8_t kStyleStandard = 0;
constexpr uint8_t kStylePopUpList = 1;
constexpr uint8_t kStylePopUpMenu = 2;
constexpr uint8_t kStyleCheckBoxes = 3;
constexpr uint8_t kStyleRadioButtons = 4;
constexpr uint8_t kStyleScrollBar = 5;
// Entry options of a field object (its entry flags): select the entire contents on entry.
constexpr uint16_t kSelectAllOnEntry = 0x0002;

extern uint8_t EditActivity;
extern uint8_t EditKind;
extern FileRecord* EditOwner;
extern void* ActiveTextEdit;
// The window procedures' copy of ActiveTextEdit.
extern void* ActiveTextEditCopy;

// The portal the active field or selected row belongs to.
struct PortalEditState {
  int16_t objectIndex;  // -1: not in a portal
  LayoutObject object;
  int32_t currentRow;   // 1-based; 0 none
  int32_t firstVisibleRow;
  int32_t recordCount;
  Rect content;         // all visible rows, window coordinates
  Rect firstRow;        // relative to the content's top-left
  int16_t rowHeight;
  int16_t rowOffset;    // 0 or negative: the part of the first row scrolled out at the top
  int32_t scrollValue, scrollMaximum;
  Boolean hasScrollBar;
  Rect scrollBar;
  Boolean rowSelected;
};

struct EditSession {
  RecordCursor* cursor;
  FieldRef field;      // its layoutObject points at object below
  int16_t objectIndex; // -1 none
  LayoutObject object;
  uint16_t flags;
  uint8_t changed;
  uint8_t wasEmpty;
  unsigned char containerKey[8];
  FileRecord* containerFile;
  Rect frame, text;
  Point insetTopLeft, insetBottomRight;
  void* valueList;
  void* popUpMenu;
  int16_t choice;
  void* oleObject;
  uint8_t backgroundPattern;
  ColorValue background;
  PortalEditState portal;
  // The related record of the entered portal row, open while a field of the row or the
  // whole row is edited; committed and closed before its parent record.
  RecordCursor* portalRowCursor;
  int16_t changeDepth;
  uint32_t lastContainerClick;
  uint8_t writeHookUndoKind;
  // The field's own scroll bar (kept where the check boxes keep their highlight).
  int32_t fieldScrollValue, fieldScrollMaximum;
  // Check boxes and radio buttons: the highlighted item (1-based; 0 none) and the grid the
  // renderer drew the items in (recorded while an item is highlighted).
  int16_t buttonItem;
  CheckBoxGrid grid;
};

extern EditSession Edit;

// Counts the ends of edits: what was saved for Undo during one edit is not put into the next.
extern uint32_t EditSessionSerial;

// The partial reset: activity, text record and copy, flags, Changed, the OLE object and the
// write hook's undo kind. Kind and owner survive it. The edit's text undo ends with it: the
// next typing is a step of its own.
void PartialEditReset();
// The owner while its field holds an OLE object active in place, or nil (the frame and the
// help hand their messages to that object: ole_frame_services.h).
FileRecord* InPlaceObjectWindow();
// Everything, also kind, owner and cursor; no object, no portal, row 0.
void FullEditReset();

void BeginTextEditSession(FileRecord* owner, void* textRecord, uint8_t kind, uint16_t flags);
void EndTextEditSession();
void ClearEditState();
// Drops the portal's scroll state first (its content and bar are invalidated when scrolled).
void EndEditAndPortalState();
// Kind 1 for the file, on its current cursor, before a field is entered.
void ClaimFieldEditing(FileRecord* file);
// Layout mode's OLE object activated in place: activity 5 with kind 2.
void BeginLayoutOleSession(FileRecord* window, void* oleObject, int16_t objectIndex,
                           const LayoutObject* object);
// The file whose conventions the editor converts numbers, dates and times to: the owner,
// or nil when it uses the system's formats.
FileRecord* EditingFile();
// The owner's window shows the edited record.
Boolean OwnerShowsEditedRecord();

// The value-list pop-up window of a pop-up-list field: a small window under the field that
// lists the items of its value list (class ZTDB3POPUPLIST, a child of the document area),
// where it is placed, and how the field opens it and takes its answer.
#pragma once

#include <cstdint>

#include "format_records.h"
#include "tb_events.h"
#include "tb_types.h"

struct FileRecord;

// What the placement reads, in screen coordinates.
struct ValueListPopupPlacement {
  Rect usable;          // the document area's client area within the desktop
  Rect field;           // the field's text rectangle
  int16_t lineHeight;
  int16_t itemCount;    // items counted (at most ValueListPopupItemLimit)
  int16_t widestItem;   // the widest item text, in pixels
  int16_t scrollBarWidth;
};
// At most this many items are measured and shown for a usable height.
int16_t ValueListPopupItemLimit(int16_t usableHeight);
// Rows shown: the items counted, at least 5.
int16_t ValueListPopupRows(int16_t itemCount, int16_t limit);
// The pop-up's rectangle: under the field (3 pixels below it), as wide as its widest item
// or the field with room for a scroll bar, kept 2 pixels inside the usable area's right
// edge; above the field when it would pass the bottom by more than the field's height less
// a line, else moved up by what passes.
Rect PlaceValueListPopup(const ValueListPopupPlacement* in);

// The pop-up window itself (the program; natively a recording fake). The pop-up of the
// session's value list at the field's rectangle (window coordinates); with select, the row
// of the field's text is selected and the text selected with it. An open pop-up only gets
// the focus back to the document window.
void OpenValueListPopup(Boolean select, const TextFormat* format, const Rect* field);
// Creates, sizes and fills the pop-up for window; false (nothing left behind) when the
// window, the list or its rows cannot be made or the user stopped the count.
Boolean BuildValueListPopupWindow(FileRecord* window, const Rect* field, const TextFormat* format,
                                  void** list);
// Closes the pop-up without a choice (the field is left).
void CloseValueListPopup();

// The field's side: opens the pop-up under the active pop-up-list field.
void ShowValueListPopup(Boolean selectAll);
// The pop-up's answer: dismissed on cancel or on Backspace, Tab, Escape or Delete; else its
// selected row pasted over the field's selection ("Edit..." runs the value-list editor).
void EndValueListPopup(const EventRecord* event, Boolean cancel);
// The shell's questions: whether a pop-up is open, and closing it.
Boolean ValueListPopupOpen();
void EndValueListPopup();

// The session's value list as the pop-up reads it (the list's own header cannot be seen
// beside the list control's): whether there is one (opened when needed), rewinding it,
// the next item's display text, item n's value and whether it is "Edit...", and whether
// its items come from a field's index.
Boolean FieldHasValueList();
void RewindFieldValueList();
Boolean NextFieldValueListItem(StringPtr display);
Boolean FieldValueListItem(int16_t n, StringPtr value, Boolean* isEdit);
Boolean FieldValueListFromIndex();
// The choice of item n (as ChooseValueListItem).
Boolean ChooseFieldValueListItem(int16_t n);

// A point of the window's content (window coordinates) in screen coordinates.
void WindowPointToScreen(FileRecord* window, Point* point);

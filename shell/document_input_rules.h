// Where a press in a document window goes and which pointer the window shows, decided from
// facts the caller gathers, so the routing needs no window.
#pragma once

#include <cstdint>

// What a mouse-down in a document window comes to.
enum class DocumentClick : uint8_t {
  kSelectWindow,    // a window behind: only brought forward
  kCommitAndStop,   // an OLE object active in place while a script runs: entry ends
  kStatusArea,      // the status area and bottom bar (also every press while a script runs)
  kBeep,            // tab-order mode without its dialog
  kLayoutContent,   // Layout mode's records area
  kBrowseContent,   // Browse or Find records area
  kRuler,           // in the content but outside the records area
  kNothing,         // Preview's records area
};

struct DocumentClickFacts {
  bool frontWindow;       // the window is the front non-floating window
  bool scriptRunning;
  bool oleActiveInPlace;  // a container's OLE object is active in place
  bool inContent;         // the point lies in the content rectangle
  bool tabOrderOrphaned;  // tab-order mode is on but its dialog is gone
  bool inRecordsArea;
  uint8_t mode;
};

DocumentClick ChooseDocumentClick(const DocumentClickFacts& facts);

// The pointer a document window asks for.
enum class DocumentCursor : uint8_t {
  kLeave,         // the pointer is left as it is
  kArrow,
  kIBeam,
  kLayout,        // Layout mode's own pointer
  kOutsideContent // the ruler's pointer, else the status area's
};

struct DocumentCursorFacts {
  bool scriptRunning;
  bool helpMode;            // context-help mode
  bool dialogTracking;      // the dialog manager tracks a dialog
  bool hasWindow;
  bool tabOrderDialogOpen;
  bool documentWindow;
  bool inContent;           // in the visible content
  bool editingHere;         // a field of this Browse or Find window is being edited
  bool inEditView;          // in the edited text's view rectangle
  bool dragText;            // the drag-text preference
  bool inSelection;         // in the edited text's selection
  uint8_t mode;
};

DocumentCursor ChooseDocumentCursor(const DocumentCursorFacts& facts);

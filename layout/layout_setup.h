// Layout Setup: the current layout's name and the printing settings of its header (in the
// layouts menu or not, columns, fixed page margins, facing pages), and the rules its OK
// applies to them.
#pragma once

#include <cstdint>

#include "layout_storage.h"
#include "tb_types.h"

struct FileRecord;

constexpr int16_t kMarginsInvalidError = 3408, kMarginsInsideBorderWarning = 3409;
constexpr int16_t kLayoutSetupMaxColumns = 99;

// What the dialog shows and the user chose; margins in points from the paper's edges.
struct LayoutSetupChoices {
  Boolean inMenu;
  Boolean columnsDown;
  Boolean inColumns;
  Boolean fixedMargins;
  Boolean facingPages;
  Boolean bodyToRenderer;
  int16_t columns;
  Rect margins;
};

// The header's settings as the dialog opens: without fixed margins the margins shown are
// the printer's border.
void LayoutSetupChoicesFromHeader(const LayoutHeader& header, const Rect& border,
                                  LayoutSetupChoices* choices);

// OK's rules on a copy of the header, given the printer's border and the printable page
// (points). 0: accepted; kMarginsInsideBorderWarning: accepted after the warning (a margin
// lies inside the border); kMarginsInvalidError: refused (less than 18 points left across
// or down), header untouched. Other flag bits stay as they were.
int16_t ApplyLayoutSetupChoices(const LayoutSetupChoices& choices, const Rect& border,
                                int16_t pageWidth, int16_t pageHeight, LayoutHeader* header);

// The string list 12 items captioning the side margins: Left and Right, or Inside and
// Outside for facing pages.
void SideMarginCaptionItems(Boolean facingPages, int16_t* leftItem, int16_t* rightItem);

// The Layout Setup command (Windows build: the dialog runs on the dialog manager).
void LayoutSetupCommand(FileRecord* file);
// Runs the dialog on the window's header copy and the name (in/out, at most 63
// characters); true for OK with the copy changed.
Boolean LayoutSetupDialog(FileRecord* file, Str255 name);

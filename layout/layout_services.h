// Services of neighbours that have no header of their own yet: the shell's default text
// font and status area; the file's font table comes from the record layer's header.
// The tests link tests/fakes/fake_layout_services.cpp.
#pragma once

#include <cstdint>

#include "file_font_table.h"
#include "tb_types.h"

struct FileRecord;

// Redraws the status area's pen and fill swatches from the window's copy (the shell).
void DrawStatusFormatPanel(FileRecord* file);
// The program's default text font (the font named by its font defaults, else "Helvetica",
// else the system font) and size.
// Also the small interface font the part labels and the "Access Denied" box use.
struct InterfaceFonts {
  int16_t textFont;  // system font number
  int16_t textSize;
  int16_t smallFont;
  int16_t smallSize;
};
const InterfaceFonts* GetInterfaceFonts();

// The current user's password allows designing layouts (privilege bit 0x0008).
Boolean LayoutDesignAllowed(const FileRecord* file);
// The status area is redrawn at the next paint (the shell).
void InvalidateStatusArea(FileRecord* file);

// The status area's layout pop-up redrawn with the current layout's name (the shell).
void DrawStatusLayoutPopup(FileRecord* file);
// The frame window's rectangle on the screen and the system's caption height (the shell).
void GetFrameScreenRect(Rect* rect);
int16_t CaptionHeight();

// Layouts kept in step with field definition changes (built with the layout objects; the
// program links stand-ins until then). Modes of AddFieldToLayouts: 0 the field's objects
// (not related ones) and the labels showing its name are deleted; 1 labels are renamed from
// oldName to newName; 2 the field's objects are refreshed for its kind and type; 3 they show
// at most the field's repetitions. Changed layouts are saved.
void AddFieldToLayouts(FileRecord* file, ConstStr255Param fieldKey, int16_t mode,
                       ConstStr255Param newName, ConstStr255Param oldName);
// Whether the window's current layout may be changed (layout_commands.h).
Boolean CanModifyLayout(FileRecord* file);

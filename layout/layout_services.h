// Services of neighbours that have no header of their own yet: the file's font list (the
// record layer), the text engine's format font (browse) and the shell's default text font.
// The tests link tests/fakes/fake_layout_services.cpp.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct TextFormat;

// The file's index of a system font number, adding the font to the file's list when it is
// missing and the file may be written.
int16_t FileFontIndex(int16_t fontNumber, FileRecord* file);
// Makes the format's font, size and face the port's and stores the font's ascent and line
// height (ascent + descent + leading) into the format; the face is plain again afterwards.
void UseTextFormatFont(FileRecord* owner, TextFormat* format);
// Redraws the status area's pen and fill swatches from the window's copy (the shell).
void DrawStatusFormatPanel(FileRecord* file);
// The program's default text font (the font named by its font defaults, else "Helvetica",
// else the system font) and size.
struct InterfaceFonts {
  int16_t textFont;  // system font number
  int16_t textSize;
};
const InterfaceFonts* GetInterfaceFonts();

// The current user's password allows designing layouts (privilege bit 0x0008).
Boolean LayoutDesignAllowed(const FileRecord* file);
// The status area is redrawn at the next paint (the shell).
void InvalidateStatusArea(FileRecord* file);

// What the frame window and the help hand to an OLE object active in place in a field: the
// window whose field holds it (the edit session's), and the OLE layer's frame calls. The OLE
// layer is not there yet: the program links do-nothing stand-ins of its calls
// (pending_stand_ins.cpp), and since nothing can then be activated in place the window is
// always nil.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;

// The window whose edited field holds an object active in place, or nil.
FileRecord* InPlaceObjectWindow();

void ZtOleDocContextSensitiveHelp(FileRecord* window, Boolean on);
void ZtOleFrameSetF1HelpState(uint8_t state);
void ZtOleFrameWindowActivate(Boolean active);
void ZtOleFrameWindowResized(int16_t width, int16_t height);
void ZtOleSetIPFocus();

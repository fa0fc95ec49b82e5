// What Layout mode asks of the OLE objects of its pictures: the primary verb, opening the
// object in its server's window, and the end of an in-place activation. The OLE layer is not
// built: the program links do-nothing stand-ins (shell/pending_stand_ins.cpp), the tests the
// recording fakes of tests/fakes/fake_layout_ole.cpp.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct FileRecord;
struct LayoutObject;

// The single selected picture object's OLE object: a verb performed, or opened in its server.
void PerformLayoutOleVerb(FileRecord* file, int16_t verb);
void OpenLayoutOleObject(FileRecord* file);
// Whether a picture object's stored value holds an OLE object (a part of type 'EMBO').
Boolean PictureHoldsOleObject(FileRecord* file, const LayoutObject* picture);
// The in-place activation of the window's layout OLE object ends (uiOnly: only its user
// interface).
void DeactivateLayoutOle(Boolean uiOnly);

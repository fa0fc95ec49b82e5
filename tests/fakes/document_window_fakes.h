// State the document windows' fakes answer from (fake_document_window_services.cpp).
// Calls are recorded in shellfakes::Calls(); Boolean routines without state below answer
// shellfakes::Answer.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tb_types.h"

struct FileRecord;
struct WindowRecord;

namespace docfakes {
// How calls name a file (default "file", or "none" for nil).
extern std::string (*NameOf)(const FileRecord* file);
// The MDI client's document children, first first; destroying a window removes it.
extern std::vector<WindowRecord*> Children;
extern Boolean FrameDestroyed;
extern Boolean ListView;
extern Boolean HasVisibleArea;
extern std::map<const FileRecord*, Boolean> CloseScripts;
// Files opened from a host (every other file is local).
extern std::set<const FileRecord*> GuestFiles;
// The record layer's last error, as LastEngineError answers it.
extern int16_t LastError;
// Where KeyboardContextPoint puts the selection (nil: there is none), and where the last
// press reached DocumentMouseDown.
extern const Point* ContextPoint;
extern Point LastPress;
// A drag in the content is auto-scrolling (DragUnderWay).
extern Boolean Dragging;
}  // namespace docfakes

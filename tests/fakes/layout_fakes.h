// Fakes of what the layouts call in subsystems and passes not built yet: the selection,
// part-label and part-change passes, Undo recording, the design privilege, the status area,
// the file's font list, the status area's format panel and the default
// text font. Every call is appended to fakes::Log().
#pragma once

#include <cstdint>
#include <vector>

#include "tb_types.h"

struct FileRecord;

namespace fakes {

// Whether the current user may design layouts (true after reset).
void SetLayoutDesignAllowed(Boolean allowed);
// The file's font list: system font numbers by index (index 0 first). Cleared by reset.
std::vector<int16_t>& FileFonts();
// The default text font the shell would have chosen (system number) and its size.
void SetDefaultTextFont(int16_t fontNumber, int16_t size);
void ResetLayoutFakes();
// The top of the body part in a list view: objects above it take no data entry
// (ObjectUsableInView). -1, a form view, after reset.
int16_t& ListViewBodyTop();
// Whether the field being edited may be left when another layout is shown (fake_layout_window_neighbours.cpp).
void SetFieldEditorLetsGo(Boolean letsGo);
// The text object being edited in Layout mode: its view rectangle and index; index -1, none
// (fake_layout_click_partners.cpp).
void SetActiveTextObject(Rect view, int16_t index);

}  // namespace fakes

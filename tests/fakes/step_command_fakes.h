// The shell's menu commands as the step dispatcher sees them, recorded in fakes::Log().
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "error_numbers.h"
#include "layout_objects.h"
#include "preferences.h"
#include "preview_state.h"

namespace stepfakes {

// IsCommandEnabled answers false for this item from now on.
void DisableCommand(int16_t menuId, int16_t item);
// DLG 513 answers Replace for every pair it asks about (else Keep).
void ReplaceInSettingsDialog(bool replace);
// What GoToFieldByName does and answers for a key (0 when unset): the test's edit session.
std::function<ErrorNumber(const unsigned char*)>& OnGoToField();
// The layouts LayoutNameByNumber walks (keys with their length byte), in order; GoToLayout
// shows any of them but the hidden ones.
void SetLayouts(const std::vector<std::string>& keys, const std::set<std::string>& hidden = {});
// The current layout's objects; the portal FirstFieldInPortal finds (-1 none), its first
// field and the rows PortalRowCount counts.
std::vector<LayoutObject>& LayoutObjects();
void SetPortal(int16_t portal, int16_t firstField, int32_t rows);
// Preview's state of every window.
PreviewState& Preview();
// What PasteTextIntoField answers.
void SetPasteResult(ErrorNumber result);
// The OLE object OleObjectRefCon reads: its record or none, the record's link bytes, and
// what UpdateOleLink answers.
void SetOleObject(bool hasRecord, bool isLink, bool canUpdate, bool updates);
// The script window's place in the MDI client (640 by 400), whether it is minimised or
// maximised (the front window is never the script's); the zoomed rectangle ComputeZoomRect
// gives.
void SetWindowPlacement(const Rect& place, bool minimised, bool maximised);
void SetZoomRect(const Rect& rect);
// What GoToCursorRecordInFile answers.
void SetGoToCursorRecord(bool succeeds);
// The modem's settings and the current dialing location LoadModemSettings and
// LoadDialingLocation give (the defaults and empty fields after Reset).
ModemSettings& Modem();
DialingLocation& Dialing();
// Every command enabled again, Keep in DLG 513, nothing edited.
void Reset();

}  // namespace stepfakes

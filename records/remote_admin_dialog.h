// The parts of the host administration dialog (8403) and its message and action dialogs
// (8402, 8406, 8407). The state is the administration's (remote_administration.h).
#pragma once

#include <cstdint>

#include "remote_administration.h"
#include "tb_types.h"

// Dialog 8403 made and filled for the first time; false when it cannot be had.
Boolean OpenAdminDialog(ServerAdminState& state);
// Steps until Done (or a host's close request); the dialog refreshed after every change
// and every 900 ticks.
void RunAdminDialog(ServerAdminState& state);
void CloseAdminDialog(ServerAdminState& state);
// The host asked again (unless the session ended), then the dialog rebuilt from the tables
// or left in its ended state.
void RefreshAdminDialog(ServerAdminState& state);
// The texts, the list for the view and its filter, the pop-ups; no target chosen.
void RebuildAdminDialog(ServerAdminState& state);
void FillAdminFilesMenu(ServerAdminState& state);
void FillAdminGuestsMenu(ServerAdminState& state);
// The row's guest in the by-guest view of every guest; -1 for any other row or view.
int16_t AdminRowToGuest(const ServerAdminState& state, int32_t row);
// The user and file (1-based, 0 none) the next request names, with their names.
void SetAdminTarget(ServerAdminState& state, uint8_t user, uint8_t file, ConstStr255Param userName,
                    ConstStr255Param fileName);

// Dialog 8402: one of the host's listed messages sent to the target.
void AdminMessageDialog(ServerAdminState& state);
// The host's listed messages (command 51) into the menu; their count (0 when there are none,
// the menu then holding one disabled item saying so).
int16_t GetAdminMessageList(ServerAdminState& state, void* menu);
// Command 50 with the chosen text; true when the host sent it.
Boolean SendAdminMessage(ServerAdminState& state, ConstStr255Param text);
// Items 3 (close files) and 4 (disconnect): dialog 8406 with the delay; 5: dialog 8407.
void AdminActionDialog(ServerAdminState& state, int16_t action);
// The command-48 request for the action and the target, with the message (at most 255
// characters) and, for actions 3 and 4, the delay; its length.
int16_t BuildAdminAction(const ServerAdminState& state, int16_t action, ConstStr255Param message,
                         uint8_t delay, uint8_t* request);

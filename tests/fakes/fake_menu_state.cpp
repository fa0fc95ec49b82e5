/*
 * Answers the menus' questions about a file from a state that tests fill in, while keeping what
 * the caller has already worked out. ReadPendingMenuState overlays the two, and RefreshFileScripts
 * only counts its calls.
 */
#include "menu_state_fake.h"

#include <cstring>

#include "pending_services.h"

namespace shellfakes {
MenuRuleState PendingMenuState{};
int RebuiltScriptsMenus = 0;
void ResetPendingMenuState() {
  PendingMenuState = MenuRuleState{};
  // Only the reset sets these values; a test that never calls it starts from a plain
  // MenuRuleState{}.
  PendingMenuState.privileges = 0x07FF;
  PendingMenuState.hasFields = 1;
  PendingMenuState.layoutCount = 1;
  RebuiltScriptsMenus = 0;
}
}  // namespace shellfakes

void ReadPendingMenuState(FileRecord*, MenuRuleState* state) {
  // The copy must come first, because the next assignment overwrites the whole state. A field not
  // restored below comes from the test, so one that the caller computes needs its own line here.
  const MenuRuleState built = *state;
  *state = shellfakes::PendingMenuState;
  // What ReadMenuRuleState took from the tables, the frame and the file record.
  state->context = built.context;
  state->fullAdjustment = built.fullAdjustment;
  state->documentWindows = built.documentWindows;
  state->anyProgramWindow = built.anyProgramWindow;
  state->iconicDocumentWindow = built.iconicDocumentWindow;
  state->windowMenuItems = built.windowMenuItems;
  state->networkUp = built.networkUp;
  state->accessMenuExists = built.accessMenuExists;
  std::memcpy(state->sizeMenuPoints, built.sizeMenuPoints, sizeof built.sizeMenuPoints);
  state->scriptRunning = built.scriptRunning;
  state->scriptPaused = built.scriptPaused;
  state->lastShownMode = built.lastShownMode;
  state->hasFile = built.hasFile;
  state->mode = built.mode;
  state->readOnly = built.readOnly;
  state->isLocal = built.isLocal;
  state->isGuest = built.isGuest;
  state->scriptsMenuStale = built.scriptsMenuStale;
  state->clipboardAny = built.clipboardAny;
  state->clipboardText = built.clipboardText;
  state->clipboardContainer = built.clipboardContainer;
}

void RefreshFileScripts(FileRecord*) { ++shellfakes::RebuiltScriptsMenus; }

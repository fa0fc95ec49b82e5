// Recording fakes of the help states and keys (shell/help.h) for window procedures driven
// in process: Shift+F1 enters context-help mode, Escape leaves it, plain F1 shows contents.
#include <string>

#include "help.h"
#include "shell_fakes.h"

Boolean HelpMode = 0;
uint8_t F1HelpState = 0;

Boolean SetContextHelpMode(Boolean on) {
  shellfakes::Calls().push_back("SetContextHelpMode " + std::to_string(int(on != 0)));
  if ((HelpMode != 0) == (on != 0)) return 0;
  HelpMode = on ? 1 : 0;
  return 1;
}

void SetF1HelpState(uint8_t state) {
  shellfakes::Calls().push_back("SetF1HelpState " + std::to_string(int(state)));
  F1HelpState = state;
}

Boolean HandleHelpKey(int16_t key, Boolean shift, void*) {
  shellfakes::Calls().push_back("HandleHelpKey " + std::to_string(key) + " " +
                                std::to_string(int(shift != 0)));
  if (key == 0x70) {  // F1
    if (shift) {
      HelpMode = 1;
      return 1;
    }
    return 1;
  }
  if (key == 0x1B) {
    const bool was = HelpMode;
    HelpMode = 0;
    return was;
  }
  return 0;
}

void DocumentHelpClick(Point point, WindowRecord*) {
  shellfakes::Calls().push_back("DocumentHelpClick " + std::to_string(point.h) + "," +
                                std::to_string(point.v));
  HelpMode = 0;
}

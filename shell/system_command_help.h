// A system command's help route carried out by the window procedure that received it (the
// frame and the document windows route alike).
#pragma once

#include "frame_work.h"
#include "help.h"

// Help mode or the F1 state ended, or the command ignored: true when the command is taken
// so; false for default handling.
inline Boolean TakeSystemCommandRoute(SystemCommandRoute route) {
  switch (route) {
    case SystemCommandRoute::kIgnored:
      return 1;
    case SystemCommandRoute::kEndHelpMode:
      SetContextHelpMode(0);
      return 1;
    case SystemCommandRoute::kF1StateEnded:
      SetF1HelpState(0);
      return 1;
    case SystemCommandRoute::kDefault:
      break;
  }
  return 0;
}

// Print opens' commands, run one after another, and the close posted once the last has run.
#include "print_opens.h"

#include "app_globals.h"
#include "command_dispatch.h"
#include "frame_queries.h"
#include "menu_setup.h"

namespace {
constexpr int16_t kPrintWithDefaultsItem = 20;
constexpr uint32_t kCloseMessage = 0x0010;  // WM_CLOSE
Boolean PrintRunning = 0;
int16_t ArrivedWhilePrinting = 0;
}  // namespace

void RunPrintOpenCommand() {
  if (PrintRunning) {
    // Taken from the queue by the running print's dialog: printed when that one ends.
    ++ArrivedWhilePrinting;
    return;
  }
  PrintRunning = 1;
  for (int16_t runs = 1; runs > 0; --runs) {
    DoMenuCommand(nullptr, kFileMenuId, kPrintWithDefaultsItem);
    if (PrintOpensPending > 0) --PrintOpensPending;
    runs += ArrivedWhilePrinting;
    ArrivedWhilePrinting = 0;
  }
  PrintRunning = 0;
  if (QuitAfterPrintOpens && PrintOpensPending == 0) {
    QuitAfterPrintOpens = 0;
    PostFrameMessage(kCloseMessage);
  }
}

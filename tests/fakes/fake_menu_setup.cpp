// Recording fakes of the menu set-up and the frame's pending changes, for the start-up tests (tests
// of the menus themselves link the real ones).
#include <string>

#include "pending_services.h"
#include "shell_fakes.h"

void InitMenus() { shellfakes::Calls().push_back("InitMenus"); }
void AdjustMenus(FileRecord* file, int16_t menuId) {
  shellfakes::Calls().push_back(std::string("AdjustMenus ") + (file ? "file " : "none ") +
                                std::to_string(menuId));
}
void ClearPendingChanges() { shellfakes::Calls().push_back("ClearPendingChanges"); }

// The Set Tab Order dialog, for native tests: the command logs itself and opens nothing.
#include "fakes.h"
#include "tab_order_marks.h"

Boolean TabOrderDialogOpen() { return 0; }
void SetTabOrderCommand(FileRecord*) { fakes::Log().push_back("SetTabOrderCommand"); }

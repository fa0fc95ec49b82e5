#include "tb_menu_data.h"

namespace tb {
void SeamMenuChanged(TbMenu*) {}  // no system menu in the native build
void SeamMenuDisposed(TbMenu*) {}
}  // namespace tb

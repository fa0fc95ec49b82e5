// Recording fakes of the ruler drawing (layout_rulers' rulers.cpp). Each real file of the
// library has a fake file of its own with the same symbols, so that a test linking the real
// library before the fakes never takes both for one of them.
#include <string>

#include "fakes.h"
#include "layout_mode_passes.h"
#include "tb_types.h"

void DrawRulers(FileRecord*, uint8_t flags) { fakes::Log().push_back("DrawRulers " + std::to_string(flags)); }
void DrawRulerLines(FileRecord*) { fakes::Log().push_back("DrawRulerLines"); }

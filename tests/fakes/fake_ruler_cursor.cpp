// Recording fake of the rulers' start (layout_rulers' ruler_cursor.cpp).
#include <string>

#include "fakes.h"
#include "layout_mode_passes.h"

void InitRulerBitmaps() { fakes::Log().push_back("InitRulerBitmaps"); }

// Switching a window to a layout: loads the layout's objects into a cache slot and makes it
// the window's current layout (the slot in LayoutStateOf (file)). Nothing when no key is
// given. Built with layout storage; the tests link tests/fakes/fake_layout_services.cpp.
#pragma once

#include "tb_types.h"

struct FileRecord;

void SwitchToLayout(FileRecord* file, ConstStr255Param key);

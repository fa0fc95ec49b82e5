// The native build's record of drawing: one line per call on any port, in call order,
// beside the cursor changes (tb_pointer.h). The Windows build keeps no record
// (always empty).
#pragma once

#include <string>
#include <vector>

namespace tb {
std::vector<std::string>& PortRecord();
}  // namespace tb

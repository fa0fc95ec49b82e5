// Preview's page drawing, recorded, for layout's tests (its own object, so that tests of
// Preview itself link the real one).
#include <string>

#include "fakes.h"
#include "preview_pages.h"

void DrawPreviewPage(FileRecord*, int32_t page, Boolean draw) {
  fakes::Log().push_back("DrawPreviewPage " + std::to_string(page) + (draw ? " draw" : ""));
}

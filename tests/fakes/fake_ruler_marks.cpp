// The rulers marked for a redraw, recorded. A file of its own, so that a test whose
// document window fakes mark the rulers already never links this one too.
#include <string>

#include "file_record.h"
#include "pending_services.h"
#include "shell_fakes.h"

void MarkRulersDirty(FileRecord* file) {
  shellfakes::Calls().push_back(std::string("MarkRulersDirty ") + (file ? "file" : "none"));
}

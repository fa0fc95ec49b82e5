// Undo's PerformUndo, modelled for the layout tests: the object array recorded by the fake
// RecordUndoAction is put back.
#include <cstring>
#include <string>

#include "fakes.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_window_state.h"
struct FileRecord;
void PerformUndo(FileRecord* file);
#include "tb_memory.h"

namespace fakes {
std::string& UndoCopy();
}

void PerformUndo(FileRecord* file) {
  fakes::Log().push_back("PerformUndo");
  int16_t count = 0;
  Handle h = CachedLayoutObjects(LayoutStateOf(file)->layoutSlot, &count);
  if (h != nullptr && fakes::UndoCopy().size() == size_t(count) * sizeof(LayoutObject))
    std::memcpy(*h, fakes::UndoCopy().data(), fakes::UndoCopy().size());
}

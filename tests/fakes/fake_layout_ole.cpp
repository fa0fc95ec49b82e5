// What Layout mode asks of its pictures' OLE objects (layout_ole.h), recorded in
// fakes::Log() ("PerformLayoutOleVerb 0", "OpenLayoutOleObject", "DeactivateLayoutOle 0");
// no picture holds an OLE object.
#include <string>

#include "fakes.h"
#include "layout_ole.h"

Boolean PictureHoldsOleObject(FileRecord*, const LayoutObject*) { return 0; }
void PerformLayoutOleVerb(FileRecord*, int16_t verb) {
  fakes::Log().push_back("PerformLayoutOleVerb " + std::to_string(verb));
}
void OpenLayoutOleObject(FileRecord*) { fakes::Log().push_back("OpenLayoutOleObject"); }
void DeactivateLayoutOle(Boolean uiOnly) {
  fakes::Log().push_back("DeactivateLayoutOle " + std::to_string(int(uiOnly)));
}

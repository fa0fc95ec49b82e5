// What container drawing asks of the OLE layer and the picture import host, for its tests:
// link updates are logged, no picture file can be read.
#include <string>
#include <vector>

#include "container_drawing_services.h"

namespace fakes {
std::vector<std::string>& LinkUpdates() {
  static std::vector<std::string> updates;
  return updates;
}
}  // namespace fakes

void UpdateLinkBeforePrinting(WindowRecord*, const ContainerDrawing*, const unsigned char* itemKey) {
  fakes::LinkUpdates().push_back(std::string(reinterpret_cast<const char*>(itemKey + 1), itemKey[0]));
}

Boolean ImportPictureFile(const FileSpec&, Handle* picture, MetafilePicture* metafile, Handle* eps) {
  *picture = nullptr;
  *eps = nullptr;
  *metafile = MetafilePicture{};
  return 0;
}

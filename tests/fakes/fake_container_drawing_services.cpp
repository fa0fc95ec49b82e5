// What container drawing asks of the OLE layer and the picture import host, for its tests:
// link updates and font downloads are logged (a download sends one line), no picture file
// can be read.
#include <string>
#include <vector>

#include "container_drawing_services.h"
#include "eps_pass_through.h"

namespace fakes {
std::vector<std::string>& LinkUpdates() {
  static std::vector<std::string> updates;
  return updates;
}
std::vector<std::string>& DownloadedFonts() {
  static std::vector<std::string> fonts;
  return fonts;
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

void DownloadFont(ConstStr255Param name) {
  const std::string font(reinterpret_cast<const char*>(name + 1), name[0]);
  fakes::DownloadedFonts().push_back(font);
  const std::string line = "%font " + font;
  SendPostScriptLine(line.data(), int32_t(line.size()), 1);
}

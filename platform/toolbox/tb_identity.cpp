// The user's name and the maker's shared folder.
#include "tb_identity.h"

#include <cstring>
#include <string>

#include "tb_identity_seam.h"
#include "tb_profile.h"

namespace {
// Text that does not fit is refused whole rather than cut: with size 4, three bytes are copied,
// while four give an empty buffer and 0.
int32_t CopyOut(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (text.size() > size_t(size - 1)) {
    buffer[0] = 0;
    return 0;
  }
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
  return int32_t(text.size());
}

std::string WithoutTrailingSeparator(std::string path) {
  // A drive root keeps its separator, because "C:" alone means the drive's current folder: "C:\"
  // stays, while "D:\Fonts\" becomes "D:\Fonts".
  while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
         !(path.size() == 3 && path[1] == ':'))
    path.pop_back();
  return path;
}
}  // namespace

extern "C" {

int32_t GetHalvardUserName(char* buffer, int32_t size) {
  return CopyOut(tb::SystemUserName(), buffer, size);
}

int32_t GetHalvardDir(char* buffer, int32_t size) {
  char configured[260];
  ML_GetHalvardProfileString("Halvard", "Halvard Directory", "", configured, sizeof configured,
                             nullptr);
  // The separator goes before the existence check, so the path that is tested is the one handed
  // out.
  std::string folder = WithoutTrailingSeparator(configured);
  if (folder.empty() || !tb::FolderExists(folder)) folder = tb::ProgramFolder();
  return CopyOut(folder, buffer, size);
}

int32_t GetProgramFolder(char* buffer, int32_t size) {
  return CopyOut(tb::ProgramFolder(), buffer, size);
}

}  // extern "C"

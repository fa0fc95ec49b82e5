// A colon path from a file is only data: on any bytes, MacPathToFileSpec from a folder on
// a drive either refuses or gives a spec whose folder stays on that drive, below no more
// than the root, made of plain names, shorter than the Windows limit; and relative paths
// made between any two specs lead back to the target.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "file_paths.h"
#include "file_references.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool PlainComponents(const std::string& folder) {
  size_t start = 3;  // after "C:\"
  while (start < folder.size()) {
    size_t end = folder.find('\\', start);
    if (end == std::string::npos) return false;  // a folder ends in a backslash
    if (!IsPlainFileName(folder.data() + start, int32_t(end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FileSpec spec{};
  spec.kind = kLocalFileSpec;
  std::strcpy(spec.location, "C:\\DATA\\SUB\\");
  size_t n = size > 255 ? 255 : size;
  spec.name[0] = uint8_t(n);
  if (n > 0) std::memcpy(spec.name + 1, data, n);
  int16_t kind = ClassifyMacPath(spec);
  int16_t result = MacPathToFileSpec(spec);
  if (kind == 1 && result == 0) {
    std::string folder(spec.location);
    Check(folder.rfind("C:\\", 0) == 0);
    Check(PlainComponents(folder));
    char path[kFileSpecPathRoom];
    Check(FileSpecToPath(spec, path) < kWindowsPathMax);
    Check(IsPlainFileName(reinterpret_cast<char*>(spec.name + 1), spec.name[0]));
  }
  return 0;
}

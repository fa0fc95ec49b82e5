// Arbitrary bytes as a file: detection, the four delimited readers and the SYLK, DIF and WKS
// readers end, and stay within their buffers. The first byte picks the character set of the reading.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "exchange_fakes.h"
#include "exchange_test_files.h"
#include "file_paths.h"
#include "file_type_detection.h"
#include "import_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = exchangetest::TempPath("fuzz_" + std::to_string(getpid()) + ".txt");
  uint8_t charset = size > 0 ? data[0] % 4 : 0;
  exchangetest::WriteBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  FileSpec spec;
  fakes::LocalSpec(path, spec);
  DetectFileType(spec);
  for (OSType type : {kImportTabs, kImportCommas, kImportBasic, kImportMerge, kImportSylk, kImportDif,
                      kImportWks}) {
    // Every value consumes at least one character (a WKS cell a record), so a file gives at most one value
    // more than it has bytes (and none past 255 per line end); more is a hang.
    auto in = exchangetest::ReadAll(path, type, charset, 2 * size + 4);
    if (in.values.size() > 2 * size + 2) __builtin_trap();
  }
  return 0;
}

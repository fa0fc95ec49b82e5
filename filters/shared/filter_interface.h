// The blocks that cross between the program and a picture filter, as their bytes lie in
// memory (little-endian, packed), the result codes and the preference block sizes. The
// converters here are the only code that reads or writes those bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace filters {

// Results of ImportGR / ImportGr.
enum FilterResult : int16_t {
  kFilterOk = 0,
  kFilterNotFormat = 5301,
  kFilterBadDirectory = 5307,
  kFilterReadError = 5309,
  kFilterCancelled = 5310,
  kFilterNoMemory = 5311,
  kFilterNoMetafile = 5313,
  kFilterNoPrefs = 5315,
  kFilterNoPicture = 5317,
  kFilterNoActiveWindow = 5353,
  kFilterPrefsCancelled = 5355,
  kFilterCannotOpen = 5381,
  kFilterLabelMemory = 5001,
};

constexpr uint16_t kFilterInterfaceVersion = 2;

constexpr size_t kImportFileSpecSize = 140;
constexpr size_t kImportFileSpecPathSize = 126;   // 125 characters and the terminator
constexpr size_t kImportPictureInfoSize = 22;
constexpr size_t kMetafileHeaderSize = 18;

// The file block: zero-filled by the host, which sets the flag and the path.
struct ImportFileSpec {
  uint32_t reserved = 0;
  uint32_t noDialog = 0;       // non-zero: convert without any window
  int16_t fileHandle = 0;      // the filter's own use
  std::string path;            // Windows character set, at most 125 characters
  uint32_t position = 0;       // the filter's own use
};

// The result block: the metafile bits' handle, the picture's box and its units per inch.
struct ImportPictureInfo {
  uint32_t bits = 0;           // handle of a moveable global block
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t unitsPerInch = 0;
};

// Little-endian field access on a block's bytes.
inline uint16_t GetLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t GetLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLE16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLE32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Reads a file block; a path without its terminator inside the field is cut at 125.
void ReadImportFileSpec(const uint8_t bytes[kImportFileSpecSize], ImportFileSpec& out);
// Writes a file block; a longer path is refused (false) and the block left zero.
bool WriteImportFileSpec(const ImportFileSpec& in, uint8_t bytes[kImportFileSpecSize]);

void ReadImportPictureInfo(const uint8_t bytes[kImportPictureInfoSize], ImportPictureInfo& out);
void WriteImportPictureInfo(const ImportPictureInfo& in, uint8_t bytes[kImportPictureInfoSize]);

// The preference blocks of the own filters, in bytes.
constexpr size_t kCgmPrefsSize = 20;
constexpr size_t kHpglPrefsSize = 432;
constexpr size_t kPicPrefsSize = 4;
constexpr size_t kMacPrefsSize = 20;

}  // namespace filters

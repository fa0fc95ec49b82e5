/*
 * Converts the two blocks shared with the host between packed little-endian bytes and structs,
 * field by field at fixed offsets. This makes struct padding and alignment irrelevant. Each reader
 * and its writer must keep the same offsets: in the file block the path runs from 10 to 135 and
 * the position follows at 136, ending at 140.
 */
#include "filter_interface.h"

#include <cstring>

namespace filters {

void ReadImportFileSpec(const uint8_t bytes[kImportFileSpecSize], ImportFileSpec& out) {
  out.reserved = GetLE32(bytes);
  out.noDialog = GetLE32(bytes + 4);
  out.fileHandle = static_cast<int16_t>(GetLE16(bytes + 8));
  const char* path = reinterpret_cast<const char*>(bytes + 10);
  // Looks at no more than 125 bytes, so an unterminated field cannot run on into the position.
  out.path.assign(path, strnlen(path, kImportFileSpecPathSize - 1));
  out.position = GetLE32(bytes + 136);
}

bool WriteImportFileSpec(const ImportFileSpec& in, uint8_t bytes[kImportFileSpecSize]) {
  std::memset(bytes, 0, kImportFileSpecSize);
  // 125 characters fit, leaving byte 135 as the zero from memset; 126 are refused. An embedded
  // zero is refused because a reader would stop there.
  if (in.path.size() >= kImportFileSpecPathSize || in.path.find('\0') != std::string::npos)
    return false;
  PutLE32(bytes, in.reserved);
  PutLE32(bytes + 4, in.noDialog);
  PutLE16(bytes + 8, static_cast<uint16_t>(in.fileHandle));
  std::memcpy(bytes + 10, in.path.data(), in.path.size());
  PutLE32(bytes + 136, in.position);
  return true;
}

void ReadImportPictureInfo(const uint8_t bytes[kImportPictureInfoSize], ImportPictureInfo& out) {
  out.bits = GetLE32(bytes);
  out.left = static_cast<int32_t>(GetLE32(bytes + 4));
  out.top = static_cast<int32_t>(GetLE32(bytes + 8));
  out.right = static_cast<int32_t>(GetLE32(bytes + 12));
  out.bottom = static_cast<int32_t>(GetLE32(bytes + 16));
  out.unitsPerInch = static_cast<int16_t>(GetLE16(bytes + 20));
}

void WriteImportPictureInfo(const ImportPictureInfo& in, uint8_t bytes[kImportPictureInfoSize]) {
  PutLE32(bytes, in.bits);
  PutLE32(bytes + 4, static_cast<uint32_t>(in.left));
  PutLE32(bytes + 8, static_cast<uint32_t>(in.top));
  PutLE32(bytes + 12, static_cast<uint32_t>(in.right));
  PutLE32(bytes + 16, static_cast<uint32_t>(in.bottom));
  PutLE16(bytes + 20, static_cast<uint16_t>(in.unitsPerInch));
}

}  // namespace filters

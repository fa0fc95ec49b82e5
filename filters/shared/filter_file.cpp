/*
 * Gives the length or the whole content of a file under 4 GB, opening it for shared reading and
 * closing it again within each call.
 */
#include "filter_shell.h"

namespace filters {

bool FilterFileLength(const char* path, size_t& length) {
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD high = 0, low = GetFileSize(f, &high);
  CloseHandle(f);
  if (low == INVALID_FILE_SIZE || high != 0) return false;
  length = low;
  return true;
}

FilterResult ReadFilterFile(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
  bytes.clear();
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return kFilterNotFormat;
  DWORD high = 0, low = GetFileSize(f, &high);
  FilterResult r = kFilterOk;
  // Tested before resize, so an oversized file never costs its memory.
  if (low == INVALID_FILE_SIZE || high != 0 || low > limit) {
    r = kFilterNoMemory;
  } else {
    bytes.resize(low);
    DWORD got = 0;
    if (low > 0 && (!ReadFile(f, bytes.data(), low, &got, nullptr) || got != low)) r = kFilterReadError;
  }
  CloseHandle(f);
  // A failed read may have filled part of the buffer; callers get either the whole file or
  // nothing.
  if (r != kFilterOk) bytes.clear();
  return r;
}

}  // namespace filters

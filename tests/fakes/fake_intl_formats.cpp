// Format blocks of files: the system's defaults with the separators a test sets.
#include <map>

#include "fake_catalog.h"
#include "intl_formats.h"

namespace {
struct Block {
  uint8_t bytes[kFileFormatBlockSize];
};
std::map<const FileRecord*, Block>& Blocks() {
  static std::map<const FileRecord*, Block> blocks;
  return blocks;
}
Block DefaultBlock() {
  Block b{};
  // The first byte counts the bytes after it, as in a Pascal string, hence the size less one.
  b.bytes[0] = kFileFormatBlockSize - 1;
  b.bytes[kFormatListSeparator] = ';';
  b.bytes[3] = ',';
  b.bytes[kFormatDecimalSeparator] = '.';
  return b;
}
}  // namespace

namespace fakes {
void ResetFormats() { Blocks().clear(); }
void SetSeparators(FileRecord* file, uint8_t listSeparator, uint8_t decimalSeparator) {
  // Starts from the defaults, so a second call for the same file keeps nothing of the first.
  Block b = DefaultBlock();
  b.bytes[kFormatListSeparator] = listSeparator;
  b.bytes[kFormatDecimalSeparator] = decimalSeparator;
  Blocks()[file] = b;
}
}  // namespace fakes

// Files without a block of their own share one default block. A file's own block stays at its
// address until ResetFormats.
const uint8_t* FileFormatBlockOf(const FileRecord* file) {
  static Block system = DefaultBlock();
  auto it = Blocks().find(file);
  return it == Blocks().end() ? system.bytes : it->second.bytes;
}

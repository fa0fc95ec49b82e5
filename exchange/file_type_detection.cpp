// File-type detection for Import Records and the Open File dialog.
#include "file_type_detection.h"

#include <cstring>

#include "engine.h"
#include "exchange_separators.h"
#include "import_types.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr int32_t kChunk = 255;
constexpr int32_t kSignatureOffset = 525;  // where the program's own files say "HBAM"
constexpr uint16_t kDocumentExtensionId = 2081;

bool Equals(ConstStr255Param s, const char* text) {
  size_t n = std::strlen(text);
  return s[0] == n && std::memcmp(s + 1, text, n) == 0;
}

OSType TypeForExtension(const FileSpec& spec) {
  ConstStr255Param name = spec.name;
  int dot = 0;
  for (int i = name[0]; i >= 1; --i)
    if (name[i] == '.') {
      dot = i;
      break;
    }
  if (name[0] < 4 || dot == 0) return kImportAll;
  Str255 extension;
  extension[0] = uint8_t(name[0] - dot);
  std::memcpy(extension + 1, name + dot + 1, extension[0]);
  UpperString(extension, true);
  if (extension[0] > 3) return kImportAll;
  Str255 document;
  bool haveDocument = ML_GetTableString(nullptr, kDocumentExtensionId, document) && document[0] > 1;
  if (Equals(extension, "ZT") || Equals(extension, "ZT3") ||
      (haveDocument && extension[0] == document[0] - 1 &&
       std::memcmp(extension + 1, document + 2, extension[0]) == 0))
    return kImportDatabase;
  if (Equals(extension, "TAB")) return kImportTabs;
  if (Equals(extension, "CSV")) return kImportCommas;
  if (Equals(extension, "SLK")) return kImportSylk;
  if (Equals(extension, "DIF")) return kImportDif;
  if (Equals(extension, "WK1") || Equals(extension, "WKS")) return kImportWks;
  if (Equals(extension, "BAS")) return kImportBasic;
  if (Equals(extension, "MER")) return kImportMerge;
  OSType type = kImportAll;
  if (TranslatorTypeForExtension(extension, &type)) return type;
  return kImportAll;
}

enum class Signature { kNone, kDecided, kUndecided };

// The signatures of a file's first chunk. A later chunk starts anywhere inside the text,
// where bytes such as "st" and a line end would pass for a dBASE header: only the
// start of the file is tested.
Signature TestSignatures(int16_t ref, const uint8_t* b, int32_t n, OSType* type) {
  auto at = [&](int32_t i) -> int { return i < n ? b[i] : -1; };
  if (b[0] == 0) {
    uint8_t tag[4] = {};
    int32_t count = 4;
    if (OSSetFPos(ref, kSignatureOffset) == noErr && OSRead(ref, &count, tag) == noErr &&
        count == 4 && std::memcmp(tag, "HBAM", 4) == 0) {
      *type = kImportDatabase;
      return Signature::kDecided;
    }
    if (at(1) == 0) {
      *type = kImportWks;
      return Signature::kDecided;
    }
    return Signature::kUndecided;
  }
  if (b[0] >= 1 && b[0] <= 4 && at(4) == 'B' && at(5) == 'O') {
    *type = kImportPlexa;
    return Signature::kDecided;
  }
  if (n >= 3 && std::memcmp(b, "ID;", 3) == 0) {
    *type = kImportSylk;
    return Signature::kDecided;
  }
  if (n >= 5 && std::memcmp(b, "TABLE", 5) == 0) {
    *type = kImportDif;
    return Signature::kDecided;
  }
  if ((b[0] & 7) == 3 && n >= 3 && (b[1] == 0 || b[1] >= 80) && b[2] <= 12) {
    *type = kImportDbf;
    return Signature::kDecided;
  }
  return Signature::kNone;
}

struct Counts {
  int32_t commas = 0, tabs = 0, quotes = 0;
  int32_t firstLineCommas = 0, firstLineQuotes = 0;
  int32_t lineEnds = 0;
  bool afterCr = false;
};

// False once the fourth line end was counted. An LF that does not follow a CR ends a line
// as well: files written on Unix end their lines so.
bool CountBytes(Counts& c, const uint8_t* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    uint8_t x = b[i];
    bool lineEnd = false;
    if (x == ExchangeSeparators[kCommaSeparator]) {
      ++c.commas;
    } else if (x == ExchangeSeparators[kTabSeparator]) {
      ++c.tabs;
    } else if (x == ExchangeSeparators[kQuoteCharacter]) {
      ++c.quotes;
    } else if (x == ExchangeSeparators[kRecordSeparator]) {
      lineEnd = true;
    } else if (x == 10 && !c.afterCr) {
      lineEnd = true;
    }
    c.afterCr = x == 13;
    if (lineEnd) {
      if (++c.lineEnds == 1) {
        c.firstLineCommas = c.commas;
        c.firstLineQuotes = c.quotes;
      }
      if (c.lineEnds == 4) return false;
    }
  }
  return true;
}

OSType TypeForCounts(const Counts& c) {
  if (c.tabs > c.commas || c.commas == 0) return kImportTabs;
  if (c.quotes > c.commas) {
    // A file of one line has that line as its first.
    int32_t firstQuotes = c.lineEnds ? c.firstLineQuotes : c.quotes;
    int32_t firstCommas = c.lineEnds ? c.firstLineCommas : c.commas;
    return firstQuotes == 0 || firstQuotes < firstCommas ? kImportMerge : kImportBasic;
  }
  return kImportCommas;
}

OSType TypeForContent(const FileSpec& spec) {
  char path[600];
  FileSpecToPath(spec, path);
  int16_t ref = 0;
  if (OSOpen(path, 1, &ref) != noErr) return kImportDatabase;
  Counts counts;
  OSType type = kImportAll;
  uint8_t chunk[kChunk];
  bool first = true;
  for (;;) {
    int32_t n = kChunk;
    OSRead(ref, &n, chunk);  // bytes delivered with an error are used
    if (n <= 0) break;
    if (first) {
      Signature s = TestSignatures(ref, chunk, n, &type);
      if (s == Signature::kDecided) break;
      if (s == Signature::kUndecided) break;
      first = false;
    }
    if (!CountBytes(counts, chunk, n) || n < kChunk) break;
  }
  OSClose(ref);
  return type != kImportAll ? type : TypeForCounts(counts);
}

}  // namespace

OSType DetectFileType(const FileSpec& spec) {
  ResetSeparators();
  if (spec.kind == kRemoteFileSpec) return kImportDatabase;
  OSType type = TypeForExtension(spec);
  if (type != kImportAll) return type;
  return TypeForContent(spec);
}

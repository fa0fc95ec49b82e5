// The scrap's flavours: codes mapped to clipboard formats, and data put and read by code.
#include <cstring>

#include "tb_memory.h"
#include "tb_scrap.h"
#include "tb_scrap_seam.h"
#include "tb_text.h"

namespace {

// The standard clipboard formats the codes map to.
constexpr uint16_t kCfText = 1, kCfBitmap = 2, kCfMetafilePict = 3, kCfTiff = 6, kCfDib = 8,
                   kCfWave = 12;

constexpr OSType Code(const char (&c)[5]) { return MakeResType(c[0], c[1], c[2], c[3]); }

struct NamedFormat {
  OSType code;
  const char* name;
};
// The OLE codes take the names under which OLE itself offers their data.
constexpr NamedFormat kOleFormats[] = {
    {Code("EMBO"), "Embedded Object"}, {Code("EMBS"), "Embed Source"},
    {Code("LNKS"), "Link Source"},     {Code("OFN "), "FileName"},
    {Code("ODES"), "Object Descriptor"},
};

enum class Form { kText, kWindowsText, kPictureHandle, kBlock, kPrivate };

uint16_t StandardFormat(OSType code, Form* form) {
  struct Entry {
    OSType code;
    uint16_t format;
    Form form;
  };
  static constexpr Entry kStandard[] = {
      {Code("TEXT"), kCfText, Form::kText},
      {Code("WTXT"), kCfText, Form::kWindowsText},
      {Code("META"), kCfMetafilePict, Form::kPictureHandle},
      {Code("BIT "), kCfBitmap, Form::kPictureHandle},
      {Code("DIB "), kCfDib, Form::kBlock},
      {Code("TIFF"), kCfTiff, Form::kBlock},
      {Code("WAVE"), kCfWave, Form::kBlock},
  };
  for (const Entry& e : kStandard)
    if (e.code == code) {
      *form = e.form;
      return e.format;
    }
  *form = Form::kPrivate;
  return 0;
}

uint16_t FormatOf(OSType code, Form* form) {
  if (uint16_t format = StandardFormat(code, form)) return format;
  if (code == 0) return 0;
  const char* name = nullptr;
  for (const NamedFormat& f : kOleFormats)
    if (f.code == code) name = f.name;
  char own[5] = {char(code >> 24), char(code >> 16), char(code >> 8), char(code), 0};
  // Registered numbers lie in 0xC000..0xFFFF; anything else is no format of ours.
  uint32_t format = tb::ScrapRegisteredFormat(name ? name : own);
  return format >= 0xC000 && format <= 0xFFFF ? uint16_t(format) : 0;
}

void PutLength(uint8_t* out, uint32_t n) {
  out[0] = uint8_t(n >> 24);
  out[1] = uint8_t(n >> 16);
  out[2] = uint8_t(n >> 8);
  out[3] = uint8_t(n);
}
uint32_t GetLength(const uint8_t* in) {
  return uint32_t(in[0]) << 24 | uint32_t(in[1]) << 16 | uint32_t(in[2]) << 8 | uint32_t(in[3]);
}

// The text of a CF_TEXT block: up to its first NUL, never past the block.
int32_t TextLength(const uint8_t* bytes, int32_t size) {
  const void* nul = size > 0 ? std::memchr(bytes, 0, size_t(size)) : nullptr;
  return nul ? int32_t(static_cast<const uint8_t*>(nul) - bytes) : size;
}

// CR LF back to the program's lone CR, then the Macintosh set; in place, the new length.
int32_t TextToMacintosh(uint8_t* text, int32_t length) {
  int32_t out = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] == 10 && i > 0 && text[i - 1] == 13) continue;
    text[out++] = text[i];
  }
  MapText(text, out, 1);
  return out;
}

}  // namespace

extern "C" {

uint16_t ML_MapMacToWinType(OSType code) {
  Form form;
  return FormatOf(code, &form);
}

Boolean ML_TestScrap(OSType code) {
  uint16_t format = ML_MapMacToWinType(code);
  // A bitmap is offered in either form: each is made from the other on demand.
  if (format == kCfBitmap) return tb::ScrapHas(kCfBitmap) || tb::ScrapHas(kCfDib);
  return format != 0 && tb::ScrapHas(format);
}

int16_t ML_PutScrap(int32_t length, OSType code, const void* source) {
  Form form;
  uint16_t format = FormatOf(code, &form);
  if (length < 0 || form == Form::kPictureHandle || (length > 0 && source == nullptr))
    return paramErr;
  if (format == 0) return -1;
  if (form == Form::kText) return ML_PutScrapTEXT(source, length);
  if (form == Form::kBlock) return tb::ScrapPut(format, source, length) ? 0 : -1;
  // Windows text ends in its NUL; private data starts with its length.
  const int32_t head = form == Form::kPrivate ? 4 : 0, tail = form == Form::kPrivate ? 0 : 1;
  if (length > 0x7FFFFFFF - 4) return memFullErr;
  Ptr block = NewPtrClear(length + head + tail);
  if (block == nullptr) return memFullErr;
  if (head) PutLength(reinterpret_cast<uint8_t*>(block), uint32_t(length));
  if (length > 0) std::memcpy(block + head, source, size_t(length));
  bool ok = tb::ScrapPut(format, block, length + head + tail);
  DisposePtr(block);
  return ok ? 0 : -1;
}

int32_t ML_GetScrap(Handle destination, OSType code) {
  Form form;
  uint16_t format = FormatOf(code, &form);
  if (format == 0) return noTypeErr;
  Handle copy = nullptr;
  if (format == kCfMetafilePict) {
    // A metafile picture with its own copy of the metafile, which the caller deletes.
    int32_t fields[4] = {0, 0, 0, 0};
    uint32_t metafile = 0;
    if (int16_t err = tb::ScrapGetMetafilePicture(&fields[0], &fields[1], &fields[2], &metafile))
      return err;
    if (destination == nullptr) {
      tb::DeleteMetafile(metafile);
      return 16;
    }
    fields[3] = int32_t(metafile);
    if (SetHandleSize(destination, 16) != noErr) {
      tb::DeleteMetafile(metafile);
      return memFullErr;
    }
    std::memcpy(*destination, fields, 16);
    return 16;
  }
  // A bitmap is read as a packed device-independent one.
  if (int16_t err = tb::ScrapGet(format == kCfBitmap ? kCfDib : format, &copy)) return err;
  const int32_t size = int32_t(GetHandleSize(copy));
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*copy);
  int32_t start = 0, length = size;
  switch (form) {
    case Form::kText:
      length = TextToMacintosh(bytes, TextLength(bytes, size));
      break;
    case Form::kWindowsText:
      length = TextLength(bytes, size);
      break;
    case Form::kPrivate:
      // The stated length must lie inside the block: anyone may register the same name.
      if (size < 4 || GetLength(bytes) > uint32_t(size - 4)) {
        DisposeHandle(copy);
        return paramErr;
      }
      start = 4;
      length = int32_t(GetLength(bytes));
      break;
    default:
      break;
  }
  int32_t result = length;
  if (destination != nullptr) {
    if (SetHandleSize(destination, length) != noErr)
      result = memFullErr;
    else if (length > 0)
      std::memmove(*destination, bytes + start, size_t(length));
  }
  DisposeHandle(copy);
  return result;
}

}  // extern "C"

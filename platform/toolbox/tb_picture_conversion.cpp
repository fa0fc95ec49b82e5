// Conversions between the program's picture and sound forms and the Windows ones.
#include <cstring>
#include <vector>

#include "tb_memory.h"
#include "tb_scrap_pictures.h"
#include "tb_scrap_seam.h"

namespace {

// Big-endian output, as pictures and sound resources are stored.
struct BigEndian {
  std::vector<uint8_t> bytes;
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    // The high byte goes out first whatever the host's byte order: 0x02FF is stored as 02 FF. U32
    // and RectOf are built on this, so they keep the same order.
    U8(uint8_t(v >> 8));
    U8(uint8_t(v));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v >> 16));
    U16(uint16_t(v));
  }
  void RectOf(int16_t top, int16_t left, int16_t bottom, int16_t right) {
    U16(uint16_t(top));
    U16(uint16_t(left));
    U16(uint16_t(bottom));
    U16(uint16_t(right));
  }
};

// Little-endian input of a block of known size: every read is checked.
struct Reader {
  const uint8_t* p;
  int64_t size;
  // U16 and U32 do no checking of their own, so a caller has to establish the range first, here or
  // by a size test. The sums are 64-bit, so a 32-bit chunk length from the data cannot wrap around
  // and pass.
  bool Has(int64_t at, int64_t n) const { return at >= 0 && n >= 0 && at + n <= size; }
  uint16_t U16(int64_t at) const { return uint16_t(p[at] | p[at + 1] << 8); }
  uint32_t U32(int64_t at) const { return uint32_t(U16(at)) | uint32_t(U16(at + 2)) << 16; }
};

OSErr ToHandle(const std::vector<uint8_t>& bytes, Handle* out) {
  return PtrToHand(bytes.data(), out, Size(bytes.size())) == noErr ? noErr : memFullErr;
}

// The handle's contents are a raw copy of this struct, in host byte order: ML_MetaToPicMeta writes
// it and ReadMetaPicture reads it back. Field order and sizes therefore have to change together
// with kMetaPictBytes.
struct MetaPicture {
  int32_t mappingMode, xExtent, yExtent;
  uint32_t metafile;
};
// Fails for a nil or emptied handle, one that is too short, and one whose metafile is 0. The
// metafile still belongs to the handle; the copy in m only borrows it.
bool ReadMetaPicture(Handle h, MetaPicture* m) {
  if (h == nullptr || *h == nullptr || GetHandleSize(h) < kMetaPictBytes) return false;
  std::memcpy(m, *h, sizeof *m);
  return m->metafile != 0;
}

// The pixel size of a metafile picture: its extents (0.01 mm) at 72 points an inch, or the
// frame a picture without extents is given.
void MetaSize(const MetaPicture& m, int16_t* width, int16_t* height) {
  // Each side is worked out separately, so one missing extent gives 100 for that side only. Adding
  // 1270, half of 2540, rounds to nearest: an extent of 1000 gives 73270 / 2540 = 28 pixels. The
  // result is held between 1 and kPictureMaxSide.
  auto side = [](int32_t extent) -> int16_t {
    if (extent <= 0) return 100;
    int64_t pixels = (int64_t(extent) * 72 + 1270) / 2540;
    return int16_t(pixels < 1 ? 1 : pixels > kPictureMaxSide ? kPictureMaxSide : pixels);
  };
  *width = side(m.xExtent);
  *height = side(m.yExtent);
}

}  // namespace

extern "C" {

// Decodes an uncompressed bitmap (header, palette, then rows) pixel by pixel and writes it as a
// version 2 picture holding one 32-bit image, whatever the source depth. On failure the picture
// stays nil.
OSErr ML_BitmapToPict(const void* bitmap, int32_t size, Handle* picture) {
  *picture = nullptr;
  if (bitmap == nullptr || size < 40) return paramErr;
  const Reader in{static_cast<const uint8_t*>(bitmap), size};
  const uint32_t headerSize = in.U32(0);
  const int32_t width = int32_t(in.U32(4)), rawHeight = int32_t(in.U32(8));
  const uint16_t bits = in.U16(14);
  const uint32_t compression = in.U32(16), used = in.U32(32);
  if (headerSize < 40 || headerSize > uint32_t(size) || compression != 0) return paramErr;
  // The height's lower bound is tested before the sign is dropped below, so the most negative
  // 32-bit value never gets negated.
  if (width <= 0 || width > kPictureMaxSide || rawHeight == 0 || rawHeight < -kPictureMaxSide ||
      rawHeight > kPictureMaxSide)
    return paramErr;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return paramErr;
  const bool bottomUp = rawHeight > 0;
  const int32_t height = bottomUp ? rawHeight : -rawHeight;
  // A count of 0, or one too large for the depth, means the full palette. With 4 bits, a count of
  // 10 gives 10 entries (40 bytes), and a count of 0 gives 16. Deeper bitmaps are read without a
  // palette.
  const int64_t colours = bits <= 8 ? (used != 0 && used < (1u << bits) ? used : 1u << bits) : 0;
  const int64_t palette = headerSize, pixels = palette + colours * 4;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
  const int64_t stride = ((int64_t(width) * bits + 31) / 32) * 4;
  // This one test covers the whole palette and all rows, which is why the pixel reader below can
  // index without checking.
  if (!in.Has(palette, colours * 4) || !in.Has(pixels, stride * height)) return paramErr;

  // The pixel at (x, y) of the shown picture (y from the top), as red, green, blue.
  auto pixel = [&](int32_t x, int32_t y, uint8_t rgb[3]) {
    // A positive height means the bottom row is stored first: with 3 rows, y = 0 reads stored row
    // 2.
    const int64_t row = pixels + stride * (bottomUp ? height - 1 - y : y);
    int64_t index = 0;
    switch (bits) {
      case 1: index = (in.p[row + x / 8] >> (7 - x % 8)) & 1; break;
      case 4: index = (in.p[row + x / 2] >> (x % 2 ? 0 : 4)) & 15; break;
      case 8: index = in.p[row + x]; break;
      default: {
        // Stored order is blue, green, red; the fourth byte of a 32-bit pixel is ignored.
        const uint8_t* q = in.p + row + int64_t(x) * (bits / 8);
        rgb[0] = q[2], rgb[1] = q[1], rgb[2] = q[0];
        return;
      }
    }
    // A short palette can leave pixel values without an entry. They take the first colour instead
    // of reading pixel data as a palette.
    if (index >= colours) index = 0;
    const uint8_t* q = in.p + palette + index * 4;
    rgb[0] = q[2], rgb[1] = q[1], rgb[2] = q[0];
  };

  const int16_t w = int16_t(width), h = int16_t(height);
  BigEndian out;
  out.U16(0);  // the size word, set at the end
  out.RectOf(0, 0, h, w);
  out.U16(0x0011), out.U16(0x02FF);  // version 2
  out.U16(0x0C00);                   // header: extended form, 72 dpi
  out.U16(0xFFFE), out.U16(0);
  out.U32(72u << 16), out.U32(72u << 16);
  out.RectOf(0, 0, h, w);
  out.U32(0);
  out.U16(0x001E);  // default highlight
  // The region's size of 10 counts its own two bytes plus the eight of the rectangle.
  out.U16(0x0001), out.U16(10), out.RectOf(0, 0, h, w);  // clip to the frame
  // One direct-pixel image, 32 bits a pixel, rows unpacked.
  const uint16_t rowBytes = uint16_t(int32_t(w) * 4);
  out.U16(0x009A);
  out.U32(0x000000FF);  // base address of a direct image
  // The high bit marks the row size as that of a pixel map rather than a plain bitmap.
  out.U16(uint16_t(rowBytes | 0x8000));
  out.RectOf(0, 0, h, w);
  out.U16(0), out.U16(1), out.U32(0);        // version, pack type: none, pack size
  out.U32(72u << 16), out.U32(72u << 16);    // resolutions
  out.U16(16), out.U16(32), out.U16(3), out.U16(8);  // RGB direct, 32 bits, 3 x 8
  out.U32(0), out.U32(0), out.U32(0);        // plane bytes, table, reserved
  out.RectOf(0, 0, h, w);                    // source
  out.RectOf(0, 0, h, w);                    // destination
  out.U16(0);                                // copy mode
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t rgb[3];
      pixel(x, y, rgb);
      out.U8(0), out.U8(rgb[0]), out.U8(rgb[1]), out.U8(rgb[2]);
    }
  out.U16(0x00FF);
  // Only the low 16 bits fit: 70000 bytes are stored as 4464. For larger pictures the real length
  // is the handle's size.
  const uint16_t total = uint16_t(out.bytes.size());
  out.bytes[0] = uint8_t(total >> 8), out.bytes[1] = uint8_t(total);
  return ToHandle(out.bytes, picture);
}

// Walks the chunks for the format and the samples, then writes a sound resource of 8-bit mono
// samples at the original rate. Stereo is averaged and 16-bit sound loses its low byte.
OSErr ML_WaveToSnd(const void* wave, int32_t size, Handle* sound) {
  *sound = nullptr;
  if (wave == nullptr || size < 12) return paramErr;
  const Reader in{static_cast<const uint8_t*>(wave), size};
  if (std::memcmp(in.p, "RIFF", 4) != 0 || std::memcmp(in.p + 8, "WAVE", 4) != 0) return paramErr;
  // A dataAt of -1 means no data chunk was found. The values are judged only after the walk, so
  // chunks may come in either order, and a later one of the same kind replaces an earlier one.
  int64_t at = 12, dataAt = -1, dataSize = 0;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  while (in.Has(at, 8)) {
    const int64_t chunk = in.U32(at + 4);
    if (!in.Has(at + 8, chunk)) {
      // A data chunk cut short is taken as far as it goes.
      if (std::memcmp(in.p + at, "data", 4) == 0) dataAt = at + 8, dataSize = in.size - at - 8;
      break;
    }
    if (std::memcmp(in.p + at, "fmt ", 4) == 0 && chunk >= 16) {
      format = in.U16(at + 8), channels = in.U16(at + 10);
      rate = in.U32(at + 12), bits = in.U16(at + 22);
    } else if (std::memcmp(in.p + at, "data", 4) == 0) {
      dataAt = at + 8, dataSize = chunk;
    }
    // Chunks start on even offsets, so an odd length is followed by a pad byte: a length of 5
    // advances by 14.
    at += 8 + chunk + (chunk & 1);
  }
  // The rate limit keeps the 16.16 value written below within 32 bits: 22050 becomes 0x56220000.
  if (format != 1 || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
      rate == 0 || rate > 65535 || dataAt < 0)
    return paramErr;
  const int64_t frameBytes = int64_t(channels) * (bits / 8);
  // The division drops an incomplete last frame.
  const int64_t frames = dataSize / frameBytes;
  // The margin of 64 leaves room for the 42 bytes written ahead of the samples, so the total still
  // fits a signed 32-bit size.
  if (frames > 0x7FFFFFFF - 64) return memFullErr;

  BigEndian out;
  out.U16(1), out.U16(1);                // format 1, one synthesizer
  out.U16(5), out.U32(0x80);             // the sampled synthesizer, mono
  out.U16(1);                            // one command:
  // The offset counts from the start of the resource: the fields up to and including this command
  // take 20 bytes.
  out.U16(0x8051), out.U16(0), out.U32(20);  // the buffer at offset 20
  out.U32(0), out.U32(uint32_t(frames));     // samples follow; their count
  out.U32(rate << 16);                       // rate, unsigned 16.16
  out.U32(0), out.U32(0);                    // no loop
  out.U8(0), out.U8(60);                     // standard header, base note middle C
  for (int64_t f = 0; f < frames; ++f) {
    int32_t sum = 0;
    for (int c = 0; c < channels; ++c) {
      const int64_t s = dataAt + f * frameBytes + c * (bits / 8);
      // 8-bit samples are offset binary already; 16-bit ones signed.
      sum += bits == 8 ? int32_t(in.p[s]) : (int16_t(in.U16(s)) >> 8) + 128;
    }
    out.U8(uint8_t(sum / channels));
  }
  return ToHandle(out.bytes, sound);
}

// Produces a fixed header followed by the metafile's bits. The source picture keeps its metafile;
// the intermediate bits handle is released on both outcomes.
OSErr ML_MetaToMetaFlat(Handle metaPicture, Handle* flat) {
  *flat = nullptr;
  MetaPicture m;
  if (!ReadMetaPicture(metaPicture, &m)) return paramErr;
  Handle bits = nullptr;
  if (!tb::MetafileBits(m.metafile, &bits)) return paramErr;
  int16_t width, height;
  MetaSize(m, &width, &height);
  uint8_t header[kFlatMetaHeaderBytes] = {};
  const int16_t rect[4] = {0, 0, width, height};
  std::memcpy(header, rect, sizeof rect);
  const uint16_t signature = kFlatMetaSignature;
  // ML_MetaFlatToMeta looks for the signature at this offset to tell this header from the older
  // one, and reads the three 32-bit fields from 12, 16 and 20.
  std::memcpy(header + 10, &signature, 2);
  std::memcpy(header + 12, &m.mappingMode, 4);
  std::memcpy(header + 16, &m.xExtent, 4);
  std::memcpy(header + 20, &m.yExtent, 4);
  OSErr err = PtrToHand(header, flat, kFlatMetaHeaderBytes) == noErr ? noErr : memFullErr;
  if (err == noErr && HandAndHand(bits, *flat) != noErr) {
    DisposeHandle(*flat);
    *flat = nullptr;
    err = memFullErr;
  }
  DisposeHandle(bits);
  return err;
}

OSErr ML_MetaFlatToMeta(const void* flat, int32_t size, Handle* metaPicture) {
  *metaPicture = nullptr;
  // A nil block counts as empty, so the length test below rejects it.
  const Reader in{static_cast<const uint8_t*>(flat), flat ? size : 0};
  if (!in.Has(0, 18)) return paramErr;
  int32_t mode, x, y, length;
  if (in.Has(0, kFlatMetaHeaderBytes) && in.U16(10) == kFlatMetaSignature) {
    mode = int32_t(in.U32(12)), x = int32_t(in.U32(16)), y = int32_t(in.U32(20));
    length = kFlatMetaHeaderBytes;
  } else {
    // The older header: 16-bit fields.
    mode = int16_t(in.U16(12)), x = int16_t(in.U16(14)), y = int16_t(in.U16(16));
    length = 18;
  }
  uint32_t metafile = tb::MetafileFromBits(in.p + length, size - length);
  if (metafile == 0) return paramErr;
  OSErr err = ML_MetaToPicMeta(mode, x, y, metafile, metaPicture);
  // Until the new handle exists nothing else holds the metafile, so a failure here has to delete
  // it.
  if (err != noErr) tb::DeleteMetafile(metafile);
  return err;
}

OSErr ML_MetaToBitmap(Handle metaPicture, Handle* bitmap) {
  *bitmap = nullptr;
  MetaPicture m;
  if (!ReadMetaPicture(metaPicture, &m)) return paramErr;
  int16_t width, height;
  MetaSize(m, &width, &height);
  return tb::MetafileToDib(m.mappingMode, m.xExtent, m.yExtent, m.metafile, width, height, bitmap)
             ? noErr
             : paramErr;
}

// Goes through a bitmap: the metafile is rendered at its MetaSize dimensions, and those pixels
// become the picture.
OSErr ML_MetaToPict(Handle metaPicture, Handle* picture) {
  *picture = nullptr;
  Handle dib = nullptr;
  if (OSErr err = ML_MetaToBitmap(metaPicture, &dib)) return err;
  // The bitmap is passed as a bare pointer into its handle. ML_BitmapToPict finishes reading it
  // before it allocates the picture's handle.
  OSErr err = ML_BitmapToPict(*dib, int32_t(GetHandleSize(dib)), picture);
  DisposeHandle(dib);
  return err;
}

// On success the handle takes over the metafile, to be released by ML_KillPicMeta; on failure the
// caller still owns it.
OSErr ML_MetaToPicMeta(int32_t mappingMode, int32_t xExtent, int32_t yExtent, uint32_t metafile,
                       Handle* metaPicture) {
  *metaPicture = nullptr;
  if (metafile == 0) return paramErr;
  const MetaPicture m{mappingMode, xExtent, yExtent, metafile};
  return PtrToHand(&m, metaPicture, kMetaPictBytes) == noErr ? noErr : memFullErr;
}

void ML_KillPicMeta(Handle metaPicture) {
  MetaPicture m;
  // The metafile goes first, since its number is read from the handle. A handle that fails the
  // test is still disposed.
  if (ReadMetaPicture(metaPicture, &m)) tb::DeleteMetafile(m.metafile);
  if (metaPicture != nullptr) DisposeHandle(metaPicture);
}

}  // extern "C"

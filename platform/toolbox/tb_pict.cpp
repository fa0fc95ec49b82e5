// The picture interpreter: opcodes of version 1 (byte opcodes) and 2 (word opcodes, data
// word aligned) drawn through the port's shapes, so both builds decide the same pixels.
// Regions in a picture (its clip, region shapes) count by their bounding rectangle.
#include "tb_pict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tb_port_seam.h"

namespace {

// Walks a picture's opcodes in stored order and turns them into port calls. Source hands out the
// bytes, from the handle or a port's reader, and Interpreter keeps the picture's own pen, colours,
// patterns and last shapes, applying them to the port as it draws. ML_CheckPicture runs the same
// walk without a port, so it consumes the same data and draws nothing. ML_DrawPicture saves the
// port's state and clip around the walk and puts them back even when the picture breaks off. This
// map holds the procs set for each port.
std::map<GrafPtr, PictProcs>& PortProcs() {
  static std::map<GrafPtr, PictProcs> procs;
  return procs;
}

// The picture's bytes: the handle, or its first ten bytes and then the reader.
class Source {
 public:
  // Keeps the data pointer without copying, so the bytes must stay in place while the Source is
  // used. With a reader the handle must still hold the first ten bytes, which ML_GetPictureFrame
  // has checked for the callers here.
  Source(const uint8_t* data, int32_t size, const PictProcs* procs)
      : data_(data), size_(size), get_(procs ? procs->getPic : nullptr),
        refCon_(procs ? procs->refCon : nullptr) {}

  // Fills out completely or fails. A request may cross from the handle into the reader: 12 bytes
  // from position 0 take 10 from the handle on the first round and 2 from the reader on the
  // second.
  bool Read(void* out, int32_t n) {
    if (n < 0 || failed_) return Fail();
    auto* to = static_cast<uint8_t*>(out);
    while (n > 0) {
      const int32_t inHandle = (get_ && pos_ >= 10) ? 0 : std::min(n, (get_ ? 10 : size_) - pos_);
      if (inHandle > 0) {
        std::memcpy(to, data_ + pos_, size_t(inHandle));
      } else if (get_ && pos_ >= 10) {
        // The reader delivers the whole remainder in one call, so nothing is left to loop for.
        if (!get_(refCon_, to, n)) return Fail();
        pos_ += n;
        return true;
      } else {
        return Fail();
      }
      to += inHandle;
      pos_ += inHandle;
      n -= inHandle;
    }
    return true;
  }
  // Skipping reads into a scrap buffer because a reader can only move forward by delivering bytes.
  // A length beyond the end therefore fails as a read does.
  bool Skip(int64_t n) {
    uint8_t scrap[256];
    if (n < 0) return Fail();
    while (n > 0) {
      const int32_t step = int32_t(std::min<int64_t>(n, sizeof scrap));
      if (!Read(scrap, step)) return false;
      n -= step;
    }
    return true;
  }
  bool U8(uint8_t* v) { return Read(v, 1); }
  bool U16(uint16_t* v) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    *v = uint16_t((b[0] << 8) | b[1]);
    return true;
  }
  bool S16(int16_t* v) {
    uint16_t u;
    if (!U16(&u)) return false;
    *v = int16_t(u);
    return true;
  }
  bool U32(uint32_t* v) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    *v = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    return true;
  }
  // A rectangle in stored order: top, left, bottom, right.
  bool StoredRect(Rect* r) {
    return S16(&r->top) && S16(&r->left) && S16(&r->bottom) && S16(&r->right);
  }
  bool StoredPoint(Point* p) { return S16(&p->v) && S16(&p->h); }
  bool Colour(RGBColor* c) { return U16(&c->red) && U16(&c->green) && U16(&c->blue); }
  // Counts from the start of the picture, so pos_ must advance for bytes from the reader as well.
  bool AlignWord() { return (pos_ & 1) ? Skip(1) : true; }
  bool Fail() {
    // Failure is sticky: each later Read refuses too, so a caller may chain reads and test the
    // last.
    failed_ = true;
    return false;
  }

 private:
  const uint8_t* data_;
  int32_t size_;
  int32_t pos_ = 0;
  PictGetProc get_;
  void* refCon_;
  bool failed_ = false;
};

constexpr Pattern kBlackPat = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pattern kWhitePat = {0, 0, 0, 0, 0, 0, 0, 0};
constexpr RGBColor kBlackRgb = {0, 0, 0};
constexpr RGBColor kWhiteRgb = {0xFFFF, 0xFFFF, 0xFFFF};

// The values equal the low three bits of the shape opcodes, which ShapeOp casts straight to a
// Verb.
enum Verb { kFrame = 0, kPaint, kErase, kInvert, kFill };

// Keeps the high byte of each 16-bit component, as 0x00RRGGBB, the form the pixel buffers use.
uint32_t Rgb32(const RGBColor& c) {
  return (uint32_t(c.red >> 8) << 16) | (uint32_t(c.green >> 8) << 8) | uint32_t(c.blue >> 8);
}

// PackBits of units of 1 or 2 bytes into exactly `length` bytes; false for a bad run.
bool UnpackBits(const uint8_t* in, int32_t inLength, uint8_t* out, int32_t length, int unit) {
  int32_t i = 0, o = 0;
  while (o < length && i < inLength) {
    // A count byte n from 0 up copies n + 1 units; a negative one repeats the next unit 1 - n
    // times; -128 does nothing. The bytes 02 A B C FE D give ABCDDD.
    const int8_t n = int8_t(in[i++]);
    if (n >= 0) {
      const int32_t count = (int32_t(n) + 1) * unit;
      // Both ends are tested before copying, so a damaged run can neither read past the packed row
      // nor write past the unpacked one.
      if (i + count > inLength || o + count > length) return false;
      std::memcpy(out + o, in + i, size_t(count));
      i += count;
      o += count;
    } else if (n != -128) {
      const int32_t repeat = 1 - int32_t(n);
      if (i + unit > inLength || o + repeat * unit > length) return false;
      for (int32_t k = 0; k < repeat; ++k, o += unit) std::memcpy(out + o, in + i, size_t(unit));
      i += unit;
    }
  }
  return o == length;
}

// Colours row by row from the top, width entries to a row without padding.
struct Pixels {
  int32_t width = 0, height = 0;
  std::vector<uint32_t> rgb;
  bool bitmapOnly = false;  // a one-bit bitmap: black and white take the picture's colours
};

// The state machine behind checking and drawing. Members hold the picture's settings in picture
// coordinates; H, V and the Scale functions convert them at the moment of drawing. Source is held
// by reference and must outlive the interpreter.
class Interpreter {
 public:
  Interpreter(GrafPort* port, Source* in, const Rect& frame, const Rect* dst, const PictProcs* procs)
      : port_(port), in_(*in), frame_(frame), procs_(procs) {
    if (dst) dst_ = *dst;
  }

  bool Run() {
    uint8_t first;
    // The frame was already taken from these ten bytes by ML_GetPictureFrame; they are passed over
    // here so that the position matches the opcodes.
    if (!in_.Skip(10) || !in_.U8(&first)) return false;  // size word and frame
    // Version 1 starts with the bytes 11 01, version 2 with the words 0011 and 02xx. The first
    // byte is enough to tell them apart.
    if (first == 0x11) {
      uint8_t version;
      if (!in_.U8(&version) || version != 1) return false;
      version_ = 1;
    } else if (first == 0x00) {
      uint8_t b;
      uint16_t marker;
      if (!in_.U8(&b) || b != 0x11 || !in_.U16(&marker) || (marker >> 8) != 0x02) return false;
      version_ = 2;
    } else {
      return false;
    }
    for (int guard = 0;; ++guard) {
      uint16_t op;
      if (version_ == 1) {
        uint8_t b;
        if (!in_.U8(&b)) return false;
        op = b;
      } else {
        // Version 2 data of odd length is followed by a pad byte, so alignment comes before each
        // opcode and not after its data.
        if (!in_.AlignWord() || !in_.U16(&op)) return false;
      }
      // Only the end opcode makes a picture whole; running out of bytes before it is a failure.
      if (op == 0x00FF) return true;
      if (!Opcode(op)) return false;
    }
  }

 private:
  bool drawing() const { return port_ != nullptr; }

  // Picture coordinates to the port's: the frame mapped onto the destination.
  int16_t H(int32_t x) const { return Map(x, frame_.left, frame_.right, dst_.left, dst_.right); }
  int16_t V(int32_t y) const { return Map(y, frame_.top, frame_.bottom, dst_.top, dst_.bottom); }
  static int16_t Map(int32_t x, int32_t f0, int32_t f1, int32_t d0, int32_t d1) {
    const int64_t span = f1 - f0;
    // A frame without width or height puts all its points on the destination's first edge instead
    // of dividing by zero.
    if (span == 0) return int16_t(d0);
    // Worked in 64 bits and then clamped. With a frame of 0 to 100 on a destination of 20 to 220,
    // x = 25 becomes 20 + 25 * 200 / 100 = 70.
    int64_t v = int64_t(d0) + (int64_t(x) - f0) * (d1 - d0) / span;
    return int16_t(std::clamp<int64_t>(v, -32768, 32767));
  }
  Rect MapRect(const Rect& r) const { return Rect{H(r.left), V(r.top), H(r.right), V(r.bottom)}; }
  int16_t ScaleH(int32_t w) const { return Scale(w, frame_.right - frame_.left, dst_.right - dst_.left); }
  int16_t ScaleV(int32_t h) const { return Scale(h, frame_.bottom - frame_.top, dst_.bottom - dst_.top); }
  static int16_t Scale(int32_t w, int32_t from, int32_t to) {
    if (w <= 0 || from <= 0) return int16_t(std::max(w, 0));
    // A size above zero stays at least 1, so a one-pixel pen at half scale does not vanish. The
    // absolute value lets a mirrored destination still give a positive size.
    const int64_t v = int64_t(w) * std::abs(to) / from;
    return int16_t(std::clamp<int64_t>(std::max<int64_t>(v, 1), 0, 32767));
  }

  // Repeated ahead of each shape, line and text, since an erase leaves the port's foreground set
  // to the background colour.
  void UseColours() {
    ML_RGBForeColor(port_, &fore_);
    ML_RGBBackColor(port_, &back_);
  }

  // One shape (rectangle, rounded rectangle, oval, arc, polygon or region bounds) drawn with
  // the verb.
  enum Shape { kRect, kRRect, kOval, kArc, kPoly, kRgn };
  void Draw(Shape shape, Verb verb, const Rect& r) {
    if (!drawing()) return;
    const Rect m = MapRect(r);
    UseColours();
    // Framed rectangles, rounded rectangles, ovals and polygons have direct port calls and return
    // here. A framed arc or region goes on with the pen already set, and needs a region first.
    if (verb == kFrame) {
      ML_PenSize(port_, ScaleH(pnSize_.h), ScaleV(pnSize_.v));
      ML_PenPat(port_, pnPat_);
      ML_PenMode(port_, pnMode_);
      switch (shape) {
        case kRect: ML_FrameRect(port_, &m); return;
        case kRRect: ML_FrameRoundRect(port_, &m, ScaleH(ovSize_.h), ScaleV(ovSize_.v)); return;
        case kOval: ML_FrameOval(port_, &m); return;
        case kPoly: FramePolygon(); return;
        default: break;
      }
    }
    RgnHandle rgn = ML_NewRgn();
    if (!rgn) return;
    switch (shape) {
      case kRect: case kRgn: ML_RectRgn(rgn, &m); break;
      case kRRect: ML_RoundRectRgn(rgn, &m, ScaleH(ovSize_.h), ScaleV(ovSize_.v)); break;
      case kOval: ML_OvalRgn(rgn, &m); break;
      case kArc: ArcRegion(m, verb == kFrame, rgn); break;
      case kPoly: PolygonRegion(rgn); break;
    }
    // A framed arc does not come here: its region is already the ring the pen covers, so Apply
    // paints it.
    if (shape == kRgn && verb == kFrame) {
      ML_FrameRgn(port_, rgn);
    } else {
      Apply(verb, rgn);
    }
    ML_DisposeRgn(rgn);
  }

  void Apply(Verb verb, RgnHandle rgn) {
    switch (verb) {
      case kFrame:
      case kPaint:
        ML_PenPat(port_, pnPat_);
        ML_PenMode(port_, pnMode_);
        ML_PaintRgn(port_, rgn);
        break;
      case kErase:
        ML_RGBForeColor(port_, &back_);
        ML_PenPat(port_, bkPat_);
        ML_PenMode(port_, kPatCopy);
        ML_PaintRgn(port_, rgn);
        break;
      case kInvert:
        ML_InvertRgn(port_, rgn);
        break;
      case kFill:
        ML_PenPat(port_, fillPat_);
        ML_PenMode(port_, kPatCopy);
        ML_PaintRgn(port_, rgn);
        break;
    }
  }

  void FramePolygon() {
    // The line runs through the points as stored and is not closed, and a single point draws
    // nothing.
    if (polygon_.size() < 2) return;
    ML_MoveTo(port_, H(polygon_[0].h), V(polygon_[0].v));
    for (size_t i = 1; i < polygon_.size(); ++i) ML_LineTo(port_, H(polygon_[i].h), V(polygon_[i].v));
  }

  void PolygonRegion(RgnHandle rgn) {
    std::vector<Point> mapped;
    for (const Point& p : polygon_) mapped.push_back(Point{H(p.h), V(p.v)});
    ML_PolygonRgn(rgn, mapped.data(), int32_t(mapped.size()));
  }

  // The wedge of the oval in r from startAngle over arcAngle degrees (0 at the top,
  // clockwise); framed, only the ring the pen covers.
  void ArcRegion(const Rect& r, bool framed, RgnHandle rgn) {
    // Starts from the whole oval; a framed arc then loses the inner oval, and last the result is
    // cut to the wedge.
    ML_OvalRgn(rgn, &r);
    if (framed) {
      RgnHandle inner = ML_NewRgn();
      if (inner) {
        const int16_t pw = ScaleH(pnSize_.h), ph = ScaleV(pnSize_.v);
        Rect in = {int16_t(r.left + pw), int16_t(r.top + ph), int16_t(r.right - pw), int16_t(r.bottom - ph)};
        ML_OvalRgn(inner, &in);
        ML_DiffRgn(rgn, inner, rgn);
        ML_DisposeRgn(inner);
      }
    }
    int32_t start = arcStart_, sweep = arcSweep_;
    // A negative sweep is turned into the same arc run forwards: start 90 with sweep -30 becomes
    // start 60 with sweep 30.
    if (sweep < 0) {
      start += sweep;
      sweep = -sweep;
    }
    // A full turn needs no cut, and a wedge polygon could not describe it.
    if (sweep >= 360) return;
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    // About twice the oval's larger half-axis, so the straight edges between the wedge's outer
    // points stay outside the oval and only the two radii cut it.
    const double radius = std::max(r.right - r.left, r.bottom - r.top) + 2.0;
    std::vector<Point> wedge{Point{int16_t(std::lround(cx)), int16_t(std::lround(cy))}};
    for (int32_t a = 0;; a += 5) {
      // Steps of 5 degrees with the last held to the sweep itself: a sweep of 12 gives points at
      // 0, 5, 10 and 12.
      const int32_t at = std::min(a, sweep);
      const double rad = (start + at) * 3.14159265358979323846 / 180.0;
      wedge.push_back(Point{int16_t(std::lround(cx + radius * std::sin(rad))),
                            int16_t(std::lround(cy - radius * std::cos(rad)))});
      if (at == sweep) break;
    }
    RgnHandle cut = ML_NewRgn();
    if (!cut) return;
    ML_PolygonRgn(cut, wedge.data(), int32_t(wedge.size()));
    ML_SectRgn(rgn, cut, rgn);
    ML_DisposeRgn(cut);
  }

  void Line(Point from, Point to) {
    // Moved even when nothing is drawn, and kept in picture coordinates, because the next line
    // opcode may start from here.
    pnLoc_ = to;
    if (!drawing()) return;
    UseColours();
    ML_PenSize(port_, ScaleH(pnSize_.h), ScaleV(pnSize_.v));
    ML_PenPat(port_, pnPat_);
    ML_PenMode(port_, pnMode_);
    ML_MoveTo(port_, H(from.h), V(from.v));
    ML_LineTo(port_, H(to.h), V(to.v));
  }

  bool Text(int32_t count) {
    // Callers pass a count read from one byte, so at most 255 characters arrive.
    unsigned char text[256];
    if (!in_.Read(text, count)) return false;
    if (!drawing() || count == 0) return true;
    UseColours();
    ML_TextFont(port_, txFont_);
    // A stored size of 0 or less means 12, and scaling never brings the size below 1.
    ML_TextSize(port_, std::max<int16_t>(1, ScaleV(txSize_ > 0 ? txSize_ : 12)));
    ML_TextFace(port_, txFace_);
    HTBDrawStringPtr(port_, text, int16_t(count), H(textLoc_.h), V(textLoc_.v), 0, kJustLeft);
    return true;
  }

  bool ReadPolygon(bool keep) {
    uint16_t size;
    Rect bounds;
    if (!in_.U16(&size) || size < 10 || !in_.StoredRect(&bounds)) return false;
    // The stored size includes its own two bytes and the eight of the bounds, so 22 means three
    // points. Sizes under 10 are refused above, which keeps the subtraction from wrapping.
    const int32_t n = (size - 10) / 4;
    std::vector<Point> points(size_t(std::max(n, 0)));
    for (Point& p : points)
      if (!in_.StoredPoint(&p)) return false;
    if ((size - 10) % 4 && !in_.Skip((size - 10) % 4)) return false;
    // A reserved opcode's polygon is read to get past it but must not replace the one that later
    // opcodes reuse.
    if (keep) polygon_ = std::move(points);
    return true;
  }

  bool ReadRegion(Rect* bounds) {
    uint16_t size;
    if (!in_.U16(&size) || size < 10 || !in_.StoredRect(bounds)) return false;
    // The size word counts itself and the bounds, so a plain rectangle of size 10 has nothing left
    // to skip.
    return in_.Skip(size - 10);
  }

  // A colour table into colours by pixel value.
  bool ReadColourTable(std::vector<uint32_t>* colours) {
    uint32_t seed;
    uint16_t flags;
    int16_t last;
    if (!in_.U32(&seed) || !in_.U16(&flags) || !in_.S16(&last) || last < -1 || last > 255) return false;
    // Always 256 entries, so a pixel value of up to 8 bits finds one; values the table does not
    // list stay black.
    colours->assign(256, 0);
    for (int32_t i = 0; i <= last; ++i) {
      uint16_t value;
      RGBColor c;
      if (!in_.U16(&value) || !in_.Colour(&c)) return false;
      // With the top flag bit set the entries count by position and their stored values are
      // ignored; otherwise the low byte of the value places them.
      const uint32_t at = (flags & 0x8000) ? uint32_t(i) : (value & 0xFF);
      (*colours)[at] = Rgb32(c);
    }
    return true;
  }

  struct PixMapInfo {
    uint16_t rowBytes = 0;
    Rect bounds{};
    uint16_t packType = 0, pixelSize = 1, cmpCount = 1;
    bool isPixMap = false;
  };

  bool ReadPixMapFields(PixMapInfo* pm, bool haveRowBytes) {
    if (!haveRowBytes && !in_.U16(&pm->rowBytes)) return false;
    // The top bit of rowBytes tells a pixel map from a plain bitmap, so it must be taken before
    // the mask removes it. A bitmap ends after its bounds and keeps the defaults of one bit and no
    // packing.
    pm->isPixMap = (pm->rowBytes & 0x8000) != 0;
    pm->rowBytes &= 0x3FFF;
    if (!in_.StoredRect(&pm->bounds)) return false;
    if (!pm->isPixMap) return true;
    uint16_t version, pixelType, cmpSize;
    uint32_t packSize, hRes, vRes, planeBytes, table, reserved;
    return in_.U16(&version) && in_.U16(&pm->packType) && in_.U32(&packSize) && in_.U32(&hRes) &&
           in_.U32(&vRes) && in_.U16(&pixelType) && in_.U16(&pm->pixelSize) && in_.U16(&pm->cmpCount) &&
           in_.U16(&cmpSize) && in_.U32(&planeBytes) && in_.U32(&table) && in_.U32(&reserved);
  }

  // The rows of a bitmap or pixel map into colours; false for damage or absurd sizes.
  bool ReadRows(const PixMapInfo& pm, const std::vector<uint32_t>& colours, Pixels* out) {
    const int32_t width = pm.bounds.right - pm.bounds.left, height = pm.bounds.bottom - pm.bounds.top;
    // The product is formed in 64 bits and limited before anything is allocated, since the bounds
    // come straight from the picture.
    if (width <= 0 || height <= 0 || int64_t(width) * height > kPictMaxPixels) return false;
    const int32_t depth = pm.isPixMap ? pm.pixelSize : 1;
    if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16 && depth != 32) return false;
    const int32_t rowBytes = pm.rowBytes;
    // A row must hold all its pixels, or the loop below would index past the row buffer.
    if (int64_t(rowBytes) * 8 < int64_t(width) * depth) return false;
    // The bytes of one unpacked row: 32-bit pixels packed by components come as planes.
    bool planes = depth == 32 && pm.packType != 1 && rowBytes >= 8 && pm.packType != 2;
    // Three planes are red, green and blue; a fourth comes in front of them and is passed over.
    // Other counts are forced into this range.
    const int32_t components = std::clamp<int32_t>(pm.cmpCount, 3, 4);
    int32_t unpacked = rowBytes;
    if (planes) unpacked = width * components;
    // Pack type 2 leaves out the unused byte of each pixel, so a row is three bytes a pixel
    // whatever rowBytes says.
    if (depth == 32 && pm.packType == 2) unpacked = width * 3;
    out->width = width;
    out->height = height;
    out->bitmapOnly = !pm.isPixMap;
    out->rgb.assign(size_t(width) * size_t(height), 0);
    std::vector<uint8_t> row(static_cast<size_t>(unpacked));
    std::vector<uint8_t> packed;
    for (int32_t y = 0; y < height; ++y) {
      // Rows under 8 bytes are stored plain even when the map asks for packing; pack types 1 and 2
      // are plain as well.
      if (rowBytes < 8 || pm.packType == 1 || (depth == 32 && pm.packType == 2)) {
        if (!in_.Read(row.data(), unpacked)) return false;
      } else {
        uint16_t count;
        // The width of the count follows rowBytes, not the packed length: over 250 it takes two
        // bytes, otherwise one.
        if (rowBytes > 250) {
          if (!in_.U16(&count)) return false;
        } else {
          uint8_t c;
          if (!in_.U8(&c)) return false;
          count = c;
        }
        packed.resize(count);
        if (!in_.Read(packed.data(), count)) return false;
        // 16-bit pixels are packed in units of two bytes, the others bytewise. The run must fill
        // the row exactly or the picture counts as damaged.
        if (!UnpackBits(packed.data(), count, row.data(), unpacked, depth == 16 ? 2 : 1)) return false;
      }
      uint32_t* to = out->rgb.data() + size_t(y) * size_t(width);
      for (int32_t x = 0; x < width; ++x) {
        switch (depth) {
          case 1: case 2: case 4: case 8: {
            const int32_t bit = x * depth;
            // The leftmost pixel is in the high bits. At depth 4, x = 3 is bit 12, so byte 1
            // shifted by 8 - 4 - 4 = 0, its low half.
            const uint32_t value = (row[size_t(bit / 8)] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
            if (!pm.isPixMap)
              to[x] = value ? 0x000000 : 0xFFFFFF;
            else
              to[x] = colours.empty() ? (value ? 0 : 0xFFFFFF) : colours[value];
            break;
          }
          case 16: {
            const uint32_t v = (uint32_t(row[size_t(2 * x)]) << 8) | row[size_t(2 * x + 1)];
            const uint32_t r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            // Five bits become eight by repeating the top ones below, so 31 gives 255 and 0 stays
            // 0; a plain shift would stop at 248.
            to[x] = (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
            break;
          }
          default: {
            uint32_t r, g, b;
            if (planes) {
              const int32_t skip = components == 4 ? width : 0;
              r = row[size_t(skip + x)];
              g = row[size_t(skip + width + x)];
              b = row[size_t(skip + 2 * width + x)];
            } else if (pm.packType == 2) {
              r = row[size_t(3 * x)], g = row[size_t(3 * x + 1)], b = row[size_t(3 * x + 2)];
            } else {
              r = row[size_t(4 * x + 1)], g = row[size_t(4 * x + 2)], b = row[size_t(4 * x + 3)];
            }
            to[x] = (r << 16) | (g << 8) | b;
          }
        }
      }
    }
    return true;
  }

  // BitsRect, BitsRgn, PackBitsRect, PackBitsRgn, DirectBitsRect, DirectBitsRgn.
  bool Bits(uint16_t op) {
    PixMapInfo pm;
    const bool direct = op == 0x9A || op == 0x9B;
    if (direct) {
      uint32_t base;
      if (!in_.U32(&base)) return false;
    }
    if (!ReadPixMapFields(&pm, false)) return false;
    // Direct forms carry no colour table, so a plain bitmap in one is refused.
    if (direct && !pm.isPixMap) return false;
    std::vector<uint32_t> colours;
    if (pm.isPixMap && !direct && !ReadColourTable(&colours)) return false;
    Rect src, dst;
    uint16_t mode;
    if (!in_.StoredRect(&src) || !in_.StoredRect(&dst) || !in_.U16(&mode)) return false;
    if (op & 1) {
      Rect mask;
      if (!ReadRegion(&mask)) return false;
    }
    Pixels pixels;
    if (!ReadRows(pm, colours, &pixels)) return false;
    if (drawing()) DrawPixels(pixels, pm.bounds, src, dst, mode);
    return true;
  }

  void DrawPixels(Pixels& p, const Rect& bounds, Rect src, const Rect& dst, uint16_t mode) {
    PictBitsState state{int16_t(mode & ~64), fore_, back_, 0};
    // The hook sees the state before any of it is used, so its changes to the mode, the colours or
    // colourise take effect for this image.
    if (procs_ && procs_->colourHook) procs_->colourHook(procs_->refCon, &state);
    // The part of the source inside the bitmap, and the destination shrunk with it.
    Rect clipped = src;
    clipped.left = std::max(src.left, bounds.left), clipped.top = std::max(src.top, bounds.top);
    clipped.right = std::min(src.right, bounds.right), clipped.bottom = std::min(src.bottom, bounds.bottom);
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top || src.right <= src.left ||
        src.bottom <= src.top)
      return;
    // Shrinks the destination in the proportion the source lost. Source 0 to 20 onto 0 to 40, with
    // pixels only to 10, draws onto 0 to 20. This is still in picture coordinates; MapRect then
    // takes it to the port.
    Rect to = {Map(clipped.left, src.left, src.right, dst.left, dst.right),
               Map(clipped.top, src.top, src.bottom, dst.top, dst.bottom),
               Map(clipped.right, src.left, src.right, dst.left, dst.right),
               Map(clipped.bottom, src.top, src.bottom, dst.top, dst.bottom)};
    to = MapRect(to);
    const int32_t w = clipped.right - clipped.left, h = clipped.bottom - clipped.top;
    std::vector<uint32_t> part(size_t(w) * size_t(h));
    std::vector<uint8_t> mask;
    const bool colourise = state.colourise || p.bitmapOnly;
    const uint32_t fore = Rgb32(state.fore), back = Rgb32(state.back);
    const bool orMode = state.mode == 1 || state.mode == 36;
    // Only modes 1 and 36 leave pixels out, so for the others no mask is built and nil is passed.
    if (orMode) mask.assign(part.size(), 1);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        uint32_t c = p.rgb[size_t(clipped.top - bounds.top + y) * size_t(p.width) +
                           size_t(clipped.left - bounds.left + x)];
        const size_t at = size_t(y) * size_t(w) + size_t(x);
        // Mode 1 leaves out white and mode 36 the background colour. The test must see the colour
        // as stored, before Colourised replaces it.
        if (orMode && c == (state.mode == 36 ? back : 0xFFFFFFu)) mask[at] = 0;
        if (colourise) c = Colourised(c, fore, back);
        part[at] = c;
      }
    }
    char line[96];
    std::snprintf(line, sizeof line, "PictBits %d %d %d %d from %dx%d mode %d", to.left, to.top,
                  to.right, to.bottom, w, h, state.mode);
    // Recorded ahead of the test below, so a destination that is empty or mirrored still shows in
    // the record.
    tb::DeviceRecord(port_, line);
    if (to.right <= to.left || to.bottom <= to.top) return;
    tb::DevicePixels(port_, to, w, h, part.data(), orMode ? mask.data() : nullptr);
  }

  // Black takes the foreground, white the background, greys between them.
  static uint32_t Colourised(uint32_t c, uint32_t fore, uint32_t back) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const uint32_t v = (c >> shift) & 0xFF, f = (fore >> shift) & 0xFF, b = (back >> shift) & 0xFF;
      // A weighted mean per component: v = 0 gives the foreground, 255 the background, and v = 51
      // between 200 and 0 gives 200 * 204 / 255 = 160.
      out |= ((f * (255 - v) + b * v) / 255) << shift;
    }
    return out;
  }

  // The eight-byte pattern stored ahead of the colour data is what gets used. The colour or pixel
  // map behind it is read only so that the next opcode is found. Pattern is an array type, so the
  // caller's member is filled directly.
  bool PixPat(Pattern pat) {
    uint16_t type;
    if (!in_.U16(&type) || !in_.Read(pat, 8)) return false;
    if (type == 2) {
      RGBColor c;
      return in_.Colour(&c);
    }
    if (type != 1) return false;
    PixMapInfo pm;
    if (!ReadPixMapFields(&pm, false) || !pm.isPixMap) return false;
    std::vector<uint32_t> colours;
    Pixels unused;
    return ReadColourTable(&colours) && ReadRows(pm, colours, &unused);
  }

  bool ShapeOp(uint16_t op) {
    // Opcode 0x59, for example, splits into group 5, an oval, and low digit 9: bit 3 asks for the
    // last rectangle again and the remaining 1 is kPaint.
    const int group = (op >> 4) & 0xF;  // 3 rect, 4 rrect, 5 oval, 6 arc, 7 poly, 8 rgn
    const int low = op & 0xF;
    const Verb verb = Verb(low & 7);
    const bool same = low >= 8;
    // Low values 5 to 7, and 13 to 15, name no verb; their data is consumed as for the others but
    // nothing is drawn.
    const bool reserved = (low & 7) > 4;
    const Shape shape = group == 3 ? kRect : group == 4 ? kRRect : group == 5 ? kOval
                        : group == 6 ? kArc : group == 7 ? kPoly : kRgn;
    Rect r = lastRect_;
    if (shape == kPoly) {
      if (!same && !ReadPolygon(!reserved)) return false;
      if (!reserved) {
        Rect b = polygon_.empty() ? Rect{} : Rect{polygon_[0].h, polygon_[0].v, polygon_[0].h, polygon_[0].v};
        Draw(kPoly, verb, b);
      }
      return true;
    }
    if (shape == kRgn) {
      if (!same && !ReadRegion(&r)) return false;
      if (!reserved) {
        lastRegion_ = r;
        Draw(kRgn, verb, same ? lastRegion_ : r);
      }
      return true;
    }
    if (!same && !in_.StoredRect(&r)) return false;
    if (shape == kArc) {
      int16_t start, sweep;
      // The angles follow even when the rectangle is reused, so they are read for both forms.
      if (!in_.S16(&start) || !in_.S16(&sweep)) return false;
      arcStart_ = start, arcSweep_ = sweep;
    }
    // Returns before lastRect_ is set, so a reserved opcode does not change what a later one
    // reuses.
    if (reserved) return true;
    lastRect_ = r;
    Draw(shape, verb, r);
    return true;
  }

  bool Opcode(uint16_t op) {
    switch (op) {
      case 0x0000: case 0x001C: case 0x001E: return true;
      case 0x0001: {
        Rect clip;
        if (!ReadRegion(&clip)) return false;
        if (drawing()) ClipTo(clip);
        return true;
      }
      case 0x0002: return in_.Read(bkPat_, 8);
      case 0x0003: return in_.S16(&txFont_);
      case 0x0004: {
        uint8_t face;
        if (!in_.U8(&face)) return false;
        txFace_ = face;
        return true;
      }
      // All four carry one word; only the text size is kept.
      case 0x0005: case 0x000D: case 0x0015: case 0x0016: {
        int16_t v;
        if (!in_.S16(&v)) return false;
        if (op == 0x000D) txSize_ = v;
        return true;
      }
      case 0x0006: case 0x000C: return in_.Skip(4);
      // Negative pen sizes are raised to 0, a size that ScaleH and ScaleV pass on as 0.
      case 0x0007: return in_.StoredPoint(&pnSize_) && (pnSize_.h = std::max<int16_t>(pnSize_.h, 0),
                                                        pnSize_.v = std::max<int16_t>(pnSize_.v, 0), true);
      case 0x0008: return in_.S16(&pnMode_);
      case 0x0009: return in_.Read(pnPat_, 8);
      case 0x000A: return in_.Read(fillPat_, 8);
      case 0x000B: return in_.StoredPoint(&ovSize_);
      case 0x000E: case 0x000F: {
        uint32_t c;
        if (!in_.U32(&c)) return false;
        (op == 0x000E ? fore_ : back_) = tb::OldStyleColor(int32_t(c));
        return true;
      }
      case 0x0010: return in_.Skip(8);
      case 0x0011: return in_.Skip(1);
      case 0x0012: return PixPat(bkPat_);
      case 0x0013: return PixPat(pnPat_);
      case 0x0014: return PixPat(fillPat_);
      case 0x001A: return in_.Colour(&fore_);
      case 0x001B: return in_.Colour(&back_);
      case 0x001D: case 0x001F: return in_.Skip(6);
      case 0x0020: {
        Point a, b;
        if (!in_.StoredPoint(&a) || !in_.StoredPoint(&b)) return false;
        Line(a, b);
        return true;
      }
      case 0x0021: {
        Point b;
        if (!in_.StoredPoint(&b)) return false;
        Line(pnLoc_, b);
        return true;
      }
      case 0x0022: {
        Point a;
        uint8_t dh, dv;
        if (!in_.StoredPoint(&a) || !in_.U8(&dh) || !in_.U8(&dv)) return false;
        // The short forms hold offsets of one signed byte, so a line reaches -128 to 127 from its
        // start.
        Line(a, Point{int16_t(a.h + int8_t(dh)), int16_t(a.v + int8_t(dv))});
        return true;
      }
      case 0x0023: {
        uint8_t dh, dv;
        if (!in_.U8(&dh) || !in_.U8(&dv)) return false;
        Line(pnLoc_, Point{int16_t(pnLoc_.h + int8_t(dh)), int16_t(pnLoc_.v + int8_t(dv))});
        return true;
      }
      case 0x0028: {
        uint8_t count;
        if (!in_.StoredPoint(&textLoc_) || !in_.U8(&count)) return false;
        return Text(count);
      }
      case 0x0029: case 0x002A: case 0x002B: {
        uint8_t dh = 0, dv = 0, count;
        if (op != 0x002A && !in_.U8(&dh)) return false;
        if (op != 0x0029 && !in_.U8(&dv)) return false;
        if (!in_.U8(&count)) return false;
        // Offsets count from the last text position, not from the end of the drawn text, and
        // unlike those of lines are unsigned, 0 to 255.
        textLoc_.h = int16_t(textLoc_.h + dh);
        textLoc_.v = int16_t(textLoc_.v + dv);
        return Text(count);
      }
      case 0x0090: case 0x0091: case 0x0098: case 0x0099: case 0x009A: case 0x009B:
        return Bits(op);
      case 0x00A0: return in_.Skip(2);
      case 0x00A1: {
        uint16_t kind, size;
        // A kind word and a length come ahead of the comment's data, and all of it is passed over.
        return in_.U16(&kind) && in_.U16(&size) && in_.Skip(size);
      }
      case 0x0C00: return in_.Skip(24);
      default: break;
    }
    if (op >= 0x0030 && op <= 0x008F) return ShapeOp(op);
    return SkipReserved(op);
  }

  // Passes over opcodes without a meaning here by the data length their range implies, so the walk
  // stays in step with the opcodes that follow.
  bool SkipReserved(uint16_t op) {
    uint16_t len16;
    uint32_t len32;
    if (op <= 0x00FF) {
      if ((op >= 0x0017 && op <= 0x0019) || (op >= 0x00B0 && op <= 0x00CF)) return true;
      if ((op >= 0x0024 && op <= 0x0027) || (op >= 0x002C && op <= 0x002F) || (op >= 0x0092 && op <= 0x0097) ||
          (op >= 0x009C && op <= 0x009F) || (op >= 0x00A2 && op <= 0x00AF))
        return in_.U16(&len16) && in_.Skip(len16);
      if (op >= 0x00D0 && op <= 0x00FE) return in_.U32(&len32) && in_.Skip(len32);
      return false;
    }
    if (version_ == 1) return false;
    if (op <= 0x01FF) return in_.Skip(2);
    // The high byte counts the data in words: 0x0300 is followed by 6 bytes.
    if (op <= 0x7FFF) return in_.Skip(int64_t(op >> 8) * 2);
    if (op <= 0x80FF) return true;
    // Opcodes from 0x8100 up store a 32-bit length first; one beyond the signed range is refused.
    return in_.U32(&len32) && len32 <= 0x7FFFFFFF && in_.Skip(len32);
  }

  void ClipTo(const Rect& clip) {
    const Rect m = MapRect(clip);
    RgnHandle r = ML_NewRgn();
    if (!r) return;
    ML_RectRgn(r, &m);
    // Cut from the saved clip and not from the current one, so a later clip opcode can widen the
    // area again but never beyond what the port allowed before the picture.
    ML_SectRgn(r, savedClip_, r);
    ML_SetClip(port_, r);
    ML_DisposeRgn(r);
  }

 public:
  // Must be set before Run when there is a port, because ClipTo intersects with it. The region
  // stays the caller's.
  RgnHandle savedClip_ = nullptr;

 private:
  GrafPort* port_;
  Source& in_;
  Rect frame_;
  Rect dst_{};
  const PictProcs* procs_;
  int version_ = 0;
  // A picture that sets nothing draws with a pen of 1 by 1 and the black and white defaults below.
  Point pnLoc_{}, pnSize_{1, 1}, ovSize_{}, textLoc_{};
  int16_t pnMode_ = kPatCopy, txFont_ = 0, txSize_ = 12, txFace_ = 0;
  Pattern pnPat_ = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Pattern fillPat_ = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Pattern bkPat_ = {0, 0, 0, 0, 0, 0, 0, 0};
  RGBColor fore_ = kBlackRgb, back_ = kWhiteRgb;
  Rect lastRect_{}, lastRegion_{};
  int16_t arcStart_ = 0, arcSweep_ = 0;
  std::vector<Point> polygon_;
};

bool FrameOf(const uint8_t* data, int32_t size, Rect* frame) {
  if (!data || size < 10) return false;
  // Stored high byte first as top, left, bottom, right from byte 2 on, while Rect takes left
  // first; hence the order 4, 2, 8, 6. Bytes 0 and 1, the size word, go unused.
  auto s16 = [&](int at) { return int16_t((data[at] << 8) | data[at + 1]); };
  *frame = Rect{s16(4), s16(2), s16(8), s16(6)};
  return true;
}

}  // namespace

extern "C" {

void ML_SetStdCProcs(PictProcs* procs) {
  // With no getPic the Source reads from the handle itself, and with no hook the colours stay as
  // the picture set them.
  if (procs) *procs = PictProcs{nullptr, nullptr, nullptr};
}
void ML_SetStdProcs(PictProcs* procs) { ML_SetStdCProcs(procs); }

// The pointer leads into the map: it stays good while other ports are added but ends when this
// port's entry is removed.
const PictProcs* ML_GetPortProcs(GrafPtr port) {
  auto found = PortProcs().find(port);
  return found == PortProcs().end() ? nullptr : &found->second;
}

// The procs are copied, so the caller's struct may go afterwards; what its refCon points to must
// last. Nil removes the entry, which otherwise stays.
void ML_SetPortProcs(GrafPtr port, const PictProcs* procs) {
  if (!port) return;
  if (procs)
    PortProcs()[port] = *procs;
  else
    PortProcs().erase(port);
}

Boolean ML_GetPictureFrame(Handle picture, Rect* frame) {
  if (!picture || !*picture || !frame) return 0;
  return FrameOf(reinterpret_cast<const uint8_t*>(*picture), MemGetHandleSize(picture), frame) ? 1 : 0;
}

Boolean ML_CheckPicture(Handle picture, const PictProcs* procs) {
  Rect frame;
  if (!ML_GetPictureFrame(picture, &frame)) return 0;
  Source in(reinterpret_cast<const uint8_t*>(*picture), MemGetHandleSize(picture), procs);
  // Without a port the opcodes are still read to the end, so the answer covers damaged pixel rows
  // too. A reader in procs is used up by this walk.
  Interpreter walk(nullptr, &in, frame, nullptr, procs);
  return walk.Run() ? 1 : 0;
}

Boolean ML_DrawPicture(GrafPtr port, Handle picture, const Rect* destination) {
  Rect frame;
  if (!port || !destination || !ML_GetPictureFrame(picture, &frame)) return 0;
  tb::DeviceRecord(port, "DrawPict " + std::to_string(destination->left) + " " +
                             std::to_string(destination->top) + " " + std::to_string(destination->right) +
                             " " + std::to_string(destination->bottom));
  const PictProcs* procs = ML_GetPortProcs(port);
  // What the picture changes in the port is given back afterwards.
  const Point penSize = port->penSize, penLoc = port->penLoc;
  const int16_t penMode = port->penMode, font = port->txFont, size = port->txSize, face = port->txFace;
  Pattern penPat;
  std::memcpy(penPat, port->penPat, sizeof penPat);
  const RGBColor fore = port->foreColor, back = port->backColor;
  RgnHandle saved = ML_NewRgn();
  // Without a saved clip the port could not be put back, so nothing is drawn.
  if (!saved) return 0;
  ML_GetClip(port, saved);
  // Source holds the address inside the handle for the whole run, so neither the reader nor the
  // hook may move or resize the picture.
  Source in(reinterpret_cast<const uint8_t*>(*picture), MemGetHandleSize(picture), procs);
  Interpreter draw(port, &in, frame, destination, procs);
  draw.savedClip_ = saved;
  // A damaged picture stops here with what it drew so far left in place; the restoring below
  // happens either way and only the result tells the difference.
  const bool whole = draw.Run();
  ML_SetClip(port, saved);
  ML_DisposeRgn(saved);
  port->penSize = penSize, port->penLoc = penLoc, port->penMode = penMode;
  std::memcpy(port->penPat, penPat, sizeof penPat);
  port->foreColor = fore, port->backColor = back;
  port->txFont = font, port->txSize = size, port->txFace = face;
  return whole ? 1 : 0;
}

Boolean ML_PictureStartsWithQuickTime(Handle picture) {
  if (!picture || !*picture) return 0;
  const int32_t size = MemGetHandleSize(picture);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*picture);
  auto u16 = [&](int32_t at) { return uint16_t((p[at] << 8) | p[at + 1]); };
  int32_t at = 10;
  // Only version 2 pictures qualify, and the handle alone is searched, without a port's reader.
  if (size < at + 4 || u16(at) != 0x0011 || (u16(at + 2) >> 8) != 0x02) return 0;
  at += 4;
  while (at + 2 <= size) {
    const uint16_t op = u16(at);
    at += 2;
    int32_t skip;
    switch (op) {
      case 0x0C00: skip = 24; break;
      case 0x001A: case 0x001B: case 0x001D: case 0x001F: skip = 6; break;
      case 0x001C: case 0x001E: case 0x0000: skip = 0; break;
      case 0x00A0: skip = 2; break;
      case 0x0001:
        if (at + 2 > size) return 0;
        // The region's size word counts itself, so it is the whole distance to go; a comment's
        // size, further down, does not, hence the 4 added there.
        skip = u16(at);
        break;
      case 0x00A1:
        if (at + 4 > size) return 0;
        skip = 4 + u16(at + 2);
        break;
      default:
        // The first opcode that is not mere setup decides, so a QuickTime opcode behind any
        // drawing is not reported.
        return (op == 0x8200 || op == 0x8201) ? 1 : 0;
    }
    // Pads to the next word, as version 2 data is aligned: a comment of 5 bytes skips 4 + 5 = 9
    // and one more. A jump past the end is caught by the loop's test.
    at += skip + ((at + skip) & 1);
  }
  return 0;
}

}  // extern "C"

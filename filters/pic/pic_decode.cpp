/*
 * Interprets a stream of one-byte operations, some followed by big-endian operands, and turns them
 * into line, area and text records. Moves, colours and fonts produce no record but change state
 * that later operations use: the current point, the colour index and two font slots. Each drawn
 * item also widens a bounding box, from which the extents and the units per inch are worked out at
 * the end. The stream must reach an end operation; running out of data or a cancel returns an
 * error with no records.
 */
#include "pic_decode.h"

#include <algorithm>
#include <cstring>

namespace filters {

// DecodePic accepts a file only if it begins with exactly these bytes.
const uint8_t kPicHeader[kPicHeaderSize] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                            0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};

// Records carry the index, not the colour. The mask keeps the lookup inside the table, so 16 gives
// entry 0 again.
RgbColour PicColour(int index) {
  static const RgbColour kTable[16] = {
      {0, 0, 0},     {255, 0, 0},   {0, 255, 0},     {0, 0, 255},   {255, 255, 0}, {255, 0, 255},
      {0, 255, 255}, {255, 127, 0}, {0, 0, 127},     {255, 192, 0}, {127, 0, 127}, {255, 0, 127},
      {127, 127, 127}, {65, 0, 0},  {0, 127, 0},     {255, 255, 255}};
  return kTable[index & 15];
}

namespace {

// The limits start inside out, so that added points pull them into place.
struct Box {
  int32_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
  void Add(int32_t x, int32_t y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
};

struct Font {
  int32_t width = 0, height = 12;
};

// The alignment offset of a text: terms of L (along the writing) and H (across it).
enum Term { kZero, kPlusL, kMinusL, kPlusHalfL, kMinusHalfL, kPlusH, kMinusH, kPlusHalfH, kMinusHalfH };

// L and H are the text's extents, and halves drop the fraction: kMinusHalfH with H = 13 gives -6.
int32_t Value(Term t, int32_t L, int32_t H) {
  switch (t) {
    case kPlusL: return L;
    case kMinusL: return -L;
    case kPlusHalfL: return L / 2;
    case kMinusHalfL: return -(L / 2);
    case kPlusH: return H;
    case kMinusH: return -H;
    case kPlusHalfH: return H / 2;
    case kMinusHalfH: return -(H / 2);
    default: return 0;
  }
}

struct Offset {
  Term x, y;
};

// Codes 0 to 8 by direction; codes 5 and 9 to 15 do not move the point.
const Offset kAlign[9][4] = {
    {{kMinusHalfL, kMinusHalfH}, {kMinusHalfH, kPlusHalfL}, {kPlusHalfL, kPlusHalfH}, {kPlusHalfH, kMinusHalfL}},
    {{kZero, kMinusHalfH}, {kMinusHalfH, kZero}, {kZero, kPlusHalfH}, {kMinusHalfH, kZero}},
    {{kMinusHalfL, kZero}, {kZero, kPlusHalfL}, {kPlusHalfL, kZero}, {kZero, kMinusHalfL}},
    {{kMinusL, kMinusHalfH}, {kMinusHalfH, kPlusL}, {kPlusL, kPlusHalfH}, {kPlusHalfH, kMinusL}},
    {{kMinusHalfL, kMinusH}, {kMinusH, kPlusHalfL}, {kPlusHalfL, kPlusH}, {kPlusH, kMinusHalfL}},
    {{kZero, kZero}, {kZero, kZero}, {kZero, kZero}, {kZero, kZero}},
    {{kMinusL, kZero}, {kZero, kPlusL}, {kPlusL, kZero}, {kZero, kMinusL}},
    {{kZero, kMinusH}, {kMinusH, kZero}, {kZero, kPlusH}, {kPlusH, kZero}},
    {{kMinusL, kMinusH}, {kMinusH, kPlusL}, {kPlusL, kPlusH}, {kPlusH, kMinusL}},
};

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size), pos_(kPicHeaderSize) {}
  bool Byte(uint8_t& b) {
    if (pos_ >= size_) return false;
    b = data_[pos_++];
    return true;
  }
  bool Point(PicPoint& p) {
    // pos_ does not pass size_, because DecodePic checks the header length first and each read
    // checks what is left; the unsigned subtraction therefore cannot wrap.
    if (size_ - pos_ < 4) return false;
    p.x = (data_[pos_] << 8) | data_[pos_ + 1];
    // The 16 bits are taken as signed and then negated, so 0xFFF6 (-10) becomes 10 and larger
    // values lie lower in the picture.
    p.y = -static_cast<int16_t>((data_[pos_ + 2] << 8) | data_[pos_ + 3]);
    pos_ += 4;
    return true;
  }
  size_t Position() const { return pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_;
};

}  // namespace

FilterResult DecodePic(const uint8_t* data, size_t size, bool forceVectorFonts,
                       const PicMeasure& measure, const FilterProgress& progress, PicPicture& out) {
  out = PicPicture{};
  if (size < kPicHeaderSize || std::memcmp(data, kPicHeader, kPicHeaderSize) != 0) return kFilterNotFormat;
  Reader r(data, size);
  Box box;
  PicPoint current;
  int colour = 0, selected = 0;
  Font fonts[2];
  size_t reported = 0;
  // Drops the records made so far, so a caller does not receive half a picture with an error.
  auto fail = [&](FilterResult f) {
    out.records.clear();
    return f;
  };
  for (;;) {
    uint8_t op;
    if (!r.Byte(op)) return fail(kFilterReadError);
    if (op >= 0x60 && op <= 0x6F) break;
    if (op == 0xA0) {
      if (!r.Point(current)) return fail(kFilterReadError);
    } else if (op == 0xA2) {
      PicPoint to;
      if (!r.Point(to)) return fail(kFilterReadError);
      box.Add(current.x, current.y);
      box.Add(to.x, to.y);
      PicRecord line;
      line.kind = PicRecord::kLine;
      line.colour = colour;
      line.points = {current, to};
      out.records.push_back(std::move(line));
      current = to;
    } else if (op == 0x30 || op == 0xD0) {
      uint8_t n;
      if (!r.Byte(n)) return fail(kFilterReadError);
      PicRecord area;
      area.kind = PicRecord::kArea;
      area.colour = colour;
      area.outlined = op == 0xD0;
      // n is the number of points less one: 3 reads four points, and the closing copy of the first
      // makes five. At least one point is read, so front() is valid.
      for (int i = 0; i <= n; ++i) {
        PicPoint p;
        if (!r.Point(p)) return fail(kFilterReadError);
        area.points.push_back(p);
        box.Add(p.x, p.y);
      }
      area.points.push_back(area.points.front());
      out.records.push_back(std::move(area));
    } else if (op == 0xA7) {
      uint8_t f;
      if (!r.Byte(f)) return fail(kFilterReadError);
      selected = f & 1;
    } else if (op == 0xAC) {
      PicPoint p;
      if (!r.Point(p)) return fail(kFilterReadError);
      fonts[selected].width = p.x;
      // Point has negated the second value, so this turns the height positive again.
      fonts[selected].height = -p.y;
    } else if (op == 0xA8) {
      uint8_t mode;
      if (!r.Byte(mode)) return fail(kFilterReadError);
      PicRecord text;
      text.kind = PicRecord::kText;
      text.colour = colour;
      text.font = selected;
      text.charWidth = fonts[selected].width;
      text.charHeight = fonts[selected].height;
      // The high half of mode holds the direction and the low half the alignment: 0x13 is
      // direction 1, code 3.
      text.direction = (mode >> 4) & 3;
      int code = mode & 15;
      uint8_t c = 0;
      while (text.text.size() < kPicMaxText) {
        if (!r.Byte(c)) return fail(kFilterReadError);
        if (c == 0) break;
        text.text.push_back(static_cast<char>(c));
      }
      // The length is estimated from the character count: 5 characters of width 10 give L = 50.
      int32_t L = static_cast<int32_t>(text.text.size()) * text.charWidth, H = text.charHeight;
      if (forceVectorFonts && measure.measure) measure.measure(measure.context, text, L, H);
      if (code <= 8) {
        const Offset& o = kAlign[code][text.direction];
        // The current point itself moves and stays moved. With L = 50 and H = 12, code 0 in
        // direction 0 shifts it by -25 and -6.
        current.x += Value(o.x, L, H);
        current.y += Value(o.y, L, H);
      }
      int32_t x = current.x, y = current.y;
      // From the aligned point the text runs right, up, left or down for directions 0 to 3, and
      // the box takes in that rectangle.
      switch (text.direction) {
        case 0: box.Add(x, y); box.Add(x + L, y + H); break;
        case 1: box.Add(x, y - L); box.Add(x + H, y); break;
        case 2: box.Add(x - L, y - H); box.Add(x, y); break;
        default: box.Add(x - H, y); box.Add(x, y + L); break;
      }
      text.points = {current};
      out.records.push_back(std::move(text));
    } else if (op >= 0xB0 && op <= 0xBF) {
      colour = op & 15;
    }
    // Called after every operation, so a cancel is noticed even when the percentage has not
    // changed. The second call below is made only when it has grown.
    if (!progress.Report(-1)) return fail(kFilterCancelled);
    size_t hundredths = r.Position() * 100 / size;
    if (hundredths > reported) {
      reported = hundredths;
      if (!progress.Report(static_cast<int>(hundredths))) return fail(kFilterCancelled);
    }
  }
  progress.Report(99);
  // A margin of a twentieth goes on each side: a box 1000 wide gets 50 left and right.
  int32_t cx = (box.maxX - box.minX) / 20, cy = (box.maxY - box.minY) / 20;
  out.left = box.minX - cx;
  out.right = box.maxX + cx;
  out.top = box.minY - cy;
  out.bottom = box.maxY + cy;
  // Makes the longer side about six inches: 1100 units give 183 per inch. A side under 6 units
  // would give 0, so 1440 is used instead.
  auto upi = static_cast<int16_t>(std::max(out.right - out.left, out.bottom - out.top) / 6);
  out.unitsPerInch = upi < 1 ? 1440 : upi;
  return kFilterOk;
}

}  // namespace filters

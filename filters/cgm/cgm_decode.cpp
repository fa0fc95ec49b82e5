/*
 * Turns a binary CGM into a flat list of drawing records, taking the first picture that draws
 * something. DecodeCgm checks the preferences and the opening bytes, then an Interpreter walks the
 * elements one by one: each is cut out by its header and sent by class to a handler, with a stage
 * deciding which classes may come when. Descriptor, control and attribute elements only change the
 * interpreter's state; primitives combine that state with their points into records. Coordinates
 * are scaled so that the longer side of the picture is 8640 units, with y running down.
 * Precisions, colour table and extent therefore have to be known before the elements that use
 * them.
 */
#include "cgm_decode.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "cgm_params.h"

namespace filters {

// Five little-endian 32-bit values in a fixed order, 20 bytes together. WriteCgmPreferences must
// keep the same offsets, or stored preferences would be read into the wrong fields.
void ReadCgmPreferences(const uint8_t b[kCgmPrefsSize], CgmPreferences& out) {
  out.accepted = GetLE32(b);
  out.ignoreBackground = GetLE32(b + 4);
  out.forceVectorFonts = GetLE32(b + 8);
  out.maintainDottedLines = GetLE32(b + 12);
  out.defaultColorTable = GetLE32(b + 16);
}

void WriteCgmPreferences(const CgmPreferences& in, uint8_t b[kCgmPrefsSize]) {
  PutLE32(b, in.accepted);
  PutLE32(b + 4, in.ignoreBackground);
  PutLE32(b + 8, in.forceVectorFonts);
  PutLE32(b + 12, in.maintainDottedLines);
  PutLE32(b + 16, in.defaultColorTable);
}

// The first word has to be class 0, element 1, which opens a metafile. The low five bits are its
// parameter length and may be anything, so they are masked out.
bool IsBinaryCgm(const uint8_t* data, size_t size) {
  return size >= 2 && data[0] == 0x00 && (data[1] & 0xE0) == 0x20;
}

namespace {

// Red is in the lowest byte, blue in the third.
constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}
constexpr uint32_t kWhite = Rgb(255, 255, 255);
constexpr double kPi = 3.14159265358979323846;

struct Tri {
  int r, g, b;
};
constexpr Tri kFreelance[] = {{0, 0, 255},   {0, 255, 0},   {255, 0, 0},   {255, 127, 0},
                              {127, 0, 127}, {255, 0, 255}, {0, 255, 255}, {255, 255, 0},
                              {127, 255, 0}, {0, 0, 0},     {255, 255, 255}};
constexpr Tri kLotus[] = {{255, 0, 0},   {0, 255, 0},     {0, 0, 255},   {255, 255, 0},
                          {255, 0, 255}, {0, 255, 255},   {0, 0, 0},     {224, 97, 0},
                          {127, 0, 127}, {255, 0, 127},   {127, 127, 127}, {127, 0, 0},
                          {0, 127, 0},   {255, 255, 255}, {0, 0, 0}};
constexpr Tri kHarvard[] = {{0, 255, 255}, {255, 0, 255}, {0, 255, 0},     {0, 0, 127},
                            {255, 0, 0},   {255, 255, 0}, {224, 97, 0},    {0, 0, 255},
                            {255, 127, 0}, {127, 0, 127}, {255, 0, 127},   {127, 127, 127},
                            {127, 0, 0},   {0, 127, 0},   {0, 0, 0}};
constexpr Tri kPlain[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                          {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};

int32_t Clamp(double v) {
  // NaN is the one value unequal to itself; it becomes 0. The limits at one thousand million keep
  // the rounded result within 32 bits.
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int32_t>(std::lround(v));
}

// Indexes colours_ and set_; kColourKinds is the size of both.
enum Colour { kAux, kLine, kMarker, kText, kFill, kEdge, kColourKinds };

}  // namespace

std::vector<uint32_t> CgmDefaultColours(CgmProducer producer) {
  // Entries 0 and 1 are white and black for every producer, and the producer's own colours start
  // at index 2.
  std::vector<uint32_t> t = {kWhite, Rgb(0, 0, 0)};
  auto add = [&](const Tri* p, size_t n) {
    for (size_t i = 0; i < n; ++i) t.push_back(Rgb(p[i].r, p[i].g, p[i].b));
  };
  switch (producer) {
    case CgmProducer::kFreelance: add(kFreelance, std::size(kFreelance)); break;
    case CgmProducer::kLotus: add(kLotus, std::size(kLotus)); break;
    case CgmProducer::kHarvard: add(kHarvard, std::size(kHarvard)); break;
    case CgmProducer::kNone: add(kPlain, std::size(kPlain)); break;
  }
  return t;
}

// Gives a hatch code from 0 to 5, or with pattern set a pattern number. Negative indexes are
// private to a producer; an index that no case takes stands for itself from 0 to 5 and becomes 5
// otherwise.
int CgmHatch(CgmProducer producer, int64_t index, bool& pattern) {
  pattern = false;
  if (producer == CgmProducer::kFreelance) {
    switch (index) {
      case -6: return 5;
      case -5: return 0;
      case -4: return 2;
      case -3: return 3;
      case -2: return 1;
      case -1: return 4;
      default: break;
    }
    // Indexes -15 to -10 map to patterns 0 to 5.
    if (index <= -10 && index >= -15) {
      pattern = true;
      return static_cast<int>(index + 15);
    }
  } else if (producer == CgmProducer::kHarvard) {
    switch (index) {
      case -8: case -2: return 1;
      case -7: case -1: return 3;
      case -3: return 0;
      default: break;
    }
    if (index == -10 || (index >= -6 && index <= -4)) {
      pattern = true;
      int64_t n = index == -10 ? 9 : 5 - index;
      return n >= 0 && n <= 9 ? static_cast<int>(n) : 0;
    }
  }
  return index >= 0 && index <= 5 ? static_cast<int>(index) : 5;
}

namespace {

// Holds the state that elements leave behind for later ones. It keeps references to preferences,
// progress and output, so these must outlive it.
class Interpreter {
 public:
  Interpreter(const uint8_t* data, size_t size, const CgmPreferences& prefs,
              const FilterProgress& progress, CgmPicture& out)
      : data_(data), size_(size), prefs_(prefs), progress_(progress), out_(out) {}

  FilterResult Run() {
    size_t pos = 0;
    // Progress is reported about every twentieth of the data. Below 20 bytes the step would be 0
    // and the catching-up loop would never end, hence the size test.
    size_t nextReport = size_ / 20;
    for (;;) {
      // Running out of data is an error: the loop ends well only when Delimiter sets done_ at the
      // end of a picture with content.
      FilterResult r = Element(data_, size_, pos, false);
      if (r != kFilterOk) return r;
      if (done_) return kFilterOk;
      if (size_ >= 20 && pos >= nextReport) {
        if (!progress_.Report(static_cast<int>(uint64_t{pos} * 100 / size_)))
          return kFilterCancelled;
        while (nextReport <= pos) nextReport += size_ / 20;
      }
    }
  }

 private:
  enum Stage { kBeforeMetafile, kInMetafile, kInPicture, kInBody, kEnded };

  // One element from `data` at `pos`; `embedded` inside the metafile defaults replacement.
  FilterResult Element(const uint8_t* data, size_t size, size_t& pos, bool embedded) {
    // pos never passes size, so the subtraction cannot wrap around. The same holds for the tests
    // below.
    if (size - pos < 2) return kFilterReadError;
    unsigned word = (unsigned{data[pos]} << 8) | data[pos + 1];
    pos += 2;
    // The header word holds 4 bits of class, 7 of element and 5 of length. 0x4022 is class 4,
    // element 1, with 2 bytes of parameters.
    unsigned cls = word >> 12, id = (word >> 5) & 0x7F;
    size_t length = word & 0x1F;
    // 31 is not a length but says that a second word holds it, with the top bit marking further
    // partitions.
    if (length == 31) {
      if (size - pos < 2) return kFilterReadError;
      unsigned lw = (unsigned{data[pos]} << 8) | data[pos + 1];
      pos += 2;
      if (lw & 0x8000) return kFilterNoMemory;  // partitioned parameters are not read
      length = lw;
    }
    if (cls >= 8) return kFilterReadError;
    if (length > size - pos) return kFilterReadError;
    const uint8_t* params = data + pos;
    pos += length;
    // Elements start at even offsets, so odd parameters are followed by a pad byte. It may be
    // absent at the very end.
    if (length % 2 == 1 && pos < size) ++pos;
    if (cls == 0 && id == 0) return kFilterOk;
    CgmParams p(params, length, prec_);
    FilterResult r = Dispatch(cls, id, p, embedded);
    // Handlers read without testing each value; parameters that ran short are caught here for all
    // of them.
    if (r == kFilterOk && !p.ok()) return kFilterReadError;
    return r;
  }

  FilterResult Dispatch(unsigned cls, unsigned id, CgmParams& p, bool embedded) {
    if (embedded) {
      // The defaults replacement's elements are taken as attributes wherever they stand.
      if (cls == 1 || cls == 2) return cls == 2 ? Picture(id, p) : kFilterOk;
      if (cls == 3) return Control(id, p);
      if (cls == 5) return Attribute(id, p, true);
      return kFilterOk;
    }
    switch (cls) {
      case 0: return Delimiter(id, p);
      case 1:
        // Descriptors are refused once a picture has begun, because the colour table already rests
        // on them.
        if (stage_ != kInMetafile || pictureSeen_) return kFilterReadError;
        return Descriptor(id, p);
      case 2:
        if (stage_ != kInPicture) return kFilterReadError;
        return Picture(id, p);
      case 3:
        if (stage_ != kInPicture && stage_ != kInBody) return kFilterReadError;
        return Control(id, p);
      case 4:
        if (stage_ != kInBody) return kFilterReadError;
        return Primitive(id, p);
      case 5:
        if (stage_ != kInBody && stage_ != kInPicture) return kFilterReadError;
        return Attribute(id, p, false);
      default:
        return kFilterOk;  // escapes and externals
    }
  }

  FilterResult Delimiter(unsigned id, CgmParams&) {
    switch (id) {
      case 1:
        if (stage_ != kBeforeMetafile) return kFilterReadError;
        stage_ = kInMetafile;
        MetafileDefaults();
        return kFilterOk;
      case 3:
        if (stage_ != kInMetafile) return kFilterReadError;
        stage_ = kInPicture;
        pictureSeen_ = true;
        PictureDefaults();
        return EnsureTable();
      case 4:
        if (stage_ != kInPicture) return kFilterReadError;
        stage_ = kInBody;
        return EnsureTable();
      case 5:
        if (stage_ != kInBody) return kFilterReadError;
        // A picture with content ends the decoding, and later ones are not looked at. An empty
        // picture returns to the metafile level to let another one begin.
        if (content_) {
          done_ = true;
          return kFilterOk;
        }
        stage_ = kInMetafile;
        return kFilterOk;
      case 2:
        // The metafile closed and no picture had drawn anything.
        if (stage_ != kInMetafile) return kFilterReadError;
        return kFilterNoPicture;
      default:
        return kFilterReadError;
    }
  }

  void MetafileDefaults() {
    prec_ = CgmPrecisions{};
    maxColourIndex_ = 63;
    extentMin_[0] = extentMin_[1] = extentMin_[2] = 0;
    extentMax_[0] = extentMax_[1] = extentMax_[2] = 255;
    colourMode_ = 0;
    transparent_ = true;
    background_ = Rgb(192, 192, 192);
    vdcSet_ = false;
    AttributeDefaults();
  }

  void AttributeDefaults() {
    lineType_ = 1;
    lineWidth_ = edgeWidth_ = markerSize_ = 1;
    markerType_ = 3;
    interior_ = 0;
    hatchIndex_ = 1;
    patternIndex_ = 1;
    edgeType_ = 1;
    edgeVisible_ = false;
    fontIndex_ = 1;
    expansion_ = 1;
    charHeight_ = 1;
    upX_ = 0, upY_ = 1, baseX_ = 1, baseY_ = 0;
    path_ = 0;
    for (bool& s : set_) s = false;
  }

  void PictureDefaults() {
    content_ = false;
    // An extent given in the defaults replacement holds for every picture; without one it is 0 to
    // 1 for reals and 0 to 32767 for integers.
    if (!vdcSet_) {
      double hi = prec_.vdcIsReal ? 1.0 : 32767.0;
      vdc_[0] = vdc_[1] = 0;
      vdc_[2] = vdc_[3] = hi;
    }
    widthMode_ = markerMode_ = edgeMode_ = 1;
    Map();
  }

  void Map() {
    double w = std::fabs(vdc_[2] - vdc_[0]), h = std::fabs(vdc_[3] - vdc_[1]);
    double larger = std::max(w, h);
    // An extent of 100 by 50 gets scale 86.4 and becomes 8640 by 4320. An extent without size gets
    // scale 1, which avoids a division by zero.
    scale_ = larger > 0 ? 8640.0 / larger : 1.0;
    out_.width = Clamp(w * scale_);
    out_.height = Clamp(h * scale_);
    mirrorX_ = vdc_[2] < vdc_[0];
    // The output's y runs down, so the usual extent with y growing upwards is the one that needs
    // mirroring.
    mirrorY_ = !(vdc_[3] < vdc_[1]);
  }

  FilterResult EnsureTable() {
    // The table is built once, when first needed, so that producer and largest index can be read
    // before. It is kept from one picture to the next.
    if (tableMade_) return kFilterOk;
    if (maxColourIndex_ + 1 > kCgmMaxColours) return kFilterNoMemory;
    table_.assign(static_cast<size_t>(maxColourIndex_) + 1, 0);
    std::vector<uint32_t> d = CgmDefaultColours(out_.producer);
    // A table too small for the producer's keeps the entries that fit.
    size_t n = std::min(d.size(), table_.size());
    std::copy(d.begin(), d.begin() + static_cast<long>(n), table_.begin());
    // The highest index that has a colour. There is at least one entry in both tables, so n is not
    // 0. With the usual 64 entries and 13 colours it is 12, and the rest stay black until a colour
    // table element fills them.
    highest_ = n - 1;
    tableMade_ = true;
    return kFilterOk;
  }

  FilterResult Descriptor(unsigned id, CgmParams& p) {
    switch (id) {
      case 1: case 11: case 13: case 14: case 15: return kFilterOk;
      case 2: {
        std::string s = p.String();
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The tests run one after the other, so when several names occur the last match wins.
        if (s.find("FREELANCE") != std::string::npos) out_.producer = CgmProducer::kFreelance;
        if (s.find("LOTUS") != std::string::npos) out_.producer = CgmProducer::kLotus;
        if (s.find("HARVARD") != std::string::npos) out_.producer = CgmProducer::kHarvard;
        if (s.find("GSS") != std::string::npos) out_.producer = CgmProducer::kHarvard;
        return kFilterOk;
      }
      case 3: prec_.vdcIsReal = p.Enum() == 1; return kFilterOk;
      case 4: return Bits(p.Integer(), prec_.integerBits);
      case 5: return RealPrecision(p, prec_.real);
      case 6: return Bits(p.Integer(), prec_.indexBits);
      case 7: return Bits(p.Integer(), prec_.colourBits);
      case 8: return Bits(p.Integer(), prec_.colourIndexBits);
      case 9: {
        uint64_t m = p.ColourIndex();
        // Limits the memory that EnsureTable will ask for.
        if (m + 1 > kCgmMaxColours) return kFilterNoMemory;
        maxColourIndex_ = static_cast<size_t>(m);
        return kFilterOk;
      }
      case 10:
        // Three minimums, then three maximums, read at the colour precision in force, so that
        // precision has to be set earlier.
        for (double& v : extentMin_) v = static_cast<double>(p.ColourComponent());
        for (double& v : extentMax_) v = static_cast<double>(p.ColourComponent());
        return kFilterOk;
      case 12: {
        size_t pos = 0;
        // The parameters are themselves a run of elements. p is not moved; pos walks through the
        // bytes that are left. Dispatch ignores class 1 in here, so a replacement inside a
        // replacement does not recurse.
        while (p.ok() && pos < p.left()) {
          FilterResult r = Element(p.here(), p.left(), pos, true);
          if (r != kFilterOk) return r;
        }
        return kFilterOk;
      }
      default: return kFilterReadError;
    }
  }

  static FilterResult Bits(int64_t v, int& into) {
    // Whole bytes only. ColourTable divides by a size derived from this, which therefore cannot be
    // 0.
    if (v != 8 && v != 16 && v != 24 && v != 32) return kFilterReadError;
    into = static_cast<int>(v);
    return kFilterOk;
  }

  static FilterResult RealPrecision(CgmParams& p, CgmReal& into) {
    // Form, then two widths, must match one of four known combinations; any other is refused and
    // the old precision stays.
    int form = p.Enum();
    int64_t a = p.Integer(), b = p.Integer();
    if (form == 0 && a == 9 && b == 23) into = CgmReal::kFloat32;
    else if (form == 0 && a == 12 && b == 52) into = CgmReal::kFloat64;
    else if (form == 1 && a == 16 && b == 16) into = CgmReal::kFixed32;
    else if (form == 1 && a == 32 && b == 32) into = CgmReal::kFixed64;
    else return kFilterReadError;
    return kFilterOk;
  }

  FilterResult Picture(unsigned id, CgmParams& p) {
    switch (id) {
      // Read and dropped: scale is taken from the extent alone. Reading still lets p.ok() cover
      // the value.
      case 1: p.Enum(); return kFilterOk;
      case 2: colourMode_ = p.Enum(); return kFilterOk;
      case 3: widthMode_ = p.Enum(); return kFilterOk;
      case 4: markerMode_ = p.Enum(); return kFilterOk;
      case 5: edgeMode_ = p.Enum(); return kFilterOk;
      case 6:
        for (double& v : vdc_) v = p.Vdc();
        // Outside a picture this can only come from the defaults replacement, and PictureDefaults
        // must then leave the extent alone.
        if (stage_ != kInPicture) vdcSet_ = true;  // a metafile default
        Map();
        return kFilterOk;
      // The background is given as red, green and blue whatever the colour mode.
      case 7: background_ = Direct(p); return kFilterOk;
      default: return kFilterReadError;
    }
  }

  FilterResult Control(unsigned id, CgmParams& p) {
    switch (id) {
      case 1: return Bits(p.Integer(), prec_.vdcIntegerBits);
      case 2: return RealPrecision(p, prec_.vdcReal);
      case 3: {
        // In the defaults replacement this may be the first element to look up a colour, so the
        // table has to exist.
        FilterResult r = EnsureTable();
        if (r != kFilterOk) return r;
        colours_[kAux] = AnyColour(p);
        set_[kAux] = true;
        return kFilterOk;
      }
      case 4: transparent_ = p.Enum() != 0; return kFilterOk;
      case 5: for (int i = 0; i < 4; ++i) p.Vdc(); return kFilterOk;
      case 6: p.Enum(); return kFilterOk;
      default: return kFilterReadError;
    }
  }

  // Mode 0 gives a size in the metafile's coordinates, which needs scaling: 0.5 at scale 86.4 is
  // 43.2 units. Any other mode gives a factor, used directly as units.
  double Size(CgmParams& p, int mode) { return mode == 0 ? p.Vdc() * scale_ : p.Real(); }

  FilterResult Attribute(unsigned id, CgmParams& p, bool embedded) {
    // Colour attributes are turned into RGB as they arrive, so the table must be ready. A later
    // table change does not affect colours already set.
    FilterResult r = EnsureTable();
    if (r != kFilterOk) return r;
    switch (id) {
      case 2: lineType_ = p.Index(); break;
      case 3: lineWidth_ = Size(p, widthMode_); break;
      case 4: SetColour(kLine, p); break;
      case 6: markerType_ = p.Index(); break;
      case 7: markerSize_ = Size(p, markerMode_); break;
      case 8: SetColour(kMarker, p); break;
      case 10: fontIndex_ = p.Index(); break;
      case 12: expansion_ = p.Real(); break;
      case 13: p.Real(); break;
      case 14: SetColour(kText, p); break;
      case 15: charHeight_ = p.Vdc(); break;
      // The comma operator fixes the order of the four reads, first the up vector, then the base
      // vector.
      case 16: upX_ = p.Vdc(), upY_ = p.Vdc(), baseX_ = p.Vdc(), baseY_ = p.Vdc(); break;
      case 17: path_ = p.Enum(); break;
      case 18: p.Enum(), p.Enum(), p.Real(), p.Real(); break;
      case 22: interior_ = p.Enum(); break;
      case 23: SetColour(kFill, p); break;
      case 24: hatchIndex_ = p.Index(); break;
      case 25: patternIndex_ = p.Index(); break;
      case 27: edgeType_ = p.Index(); break;
      case 28: edgeWidth_ = Size(p, edgeMode_); break;
      case 29: SetColour(kEdge, p); break;
      case 30: edgeVisible_ = p.Enum() == 1; break;
      case 32: p.Skip(p.left()); break;
      case 34:
        // With the default table preferred, tables inside a picture are skipped, while one from
        // the defaults replacement is still taken.
        if (embedded || !prefs_.defaultColorTable) ColourTable(p);
        else p.Skip(p.left());
        break;
      case 36: p.Index(); break;
      default: p.Skip(p.left()); break;  // bundles, precision, sets, sizes, flags
    }
    return kFilterOk;
  }

  void SetColour(Colour which, CgmParams& p) {
    // Marking the kind as set stops Prepare from replacing it with the table's default.
    colours_[which] = AnyColour(p);
    set_[which] = true;
  }

  uint32_t Component(uint64_t v, int i) const {
    double lo = extentMin_[i], hi = extentMax_[i];
    // An empty extent has no scale to divide by, so the component is either off or full.
    if (!(hi > lo)) return v >= hi ? 255 : 0;
    // Extent 0 to 65535 takes 32768 to 127.5, which is cut to 127.
    double c = (static_cast<double>(v) - lo) / (hi - lo) * 255.0;
    if (c < 0) return 0;  // outside the extent: the nearer end
    if (c > 255) return 255;
    return static_cast<uint32_t>(c);
  }

  uint32_t Direct(CgmParams& p) {
    uint64_t r = p.ColourComponent(), g = p.ColourComponent(), b = p.ColourComponent();
    return Component(r, 0) | (Component(g, 1) << 8) | (Component(b, 2) << 16);
  }

  uint32_t Indexed(uint64_t index) const {
    if (table_.empty()) return 0;
    // An index beyond the known colours falls back to entry 1, the foreground, or to black in a
    // table of one entry.
    if (index > highest_) return table_.size() > 1 ? table_[1] : 0;
    return table_[static_cast<size_t>(index)];
  }

  uint32_t AnyColour(CgmParams& p) { return colourMode_ == 1 ? Direct(p) : Indexed(p.ColourIndex()); }

  void ColourTable(CgmParams& p) {
    uint64_t start = p.ColourIndex();
    // Bytes of one colour: 3 at 8 bits a component, 6 at 16.
    size_t each = 3 * static_cast<size_t>(prec_.colourBits / 8);
    size_t count = p.left() / each;
    // The largest index may have changed since the table was made, so both limits are tested. An
    // element that does not fit is skipped as a whole.
    if (!p.ok() || start + count > maxColourIndex_ + 1 || start + count > table_.size()) {
      p.Skip(p.left());
      return;
    }
    for (size_t i = 0; i < count; ++i) table_[static_cast<size_t>(start) + i] = Direct(p);
    // Only ever grows. Entries between the old highest and a later start count as known from now
    // on, with whatever they hold.
    if (count > 0) highest_ = std::max<size_t>(highest_, static_cast<size_t>(start) + count - 1);
  }

  // --- drawing ---

  CgmPoint Point(double x, double y) const {
    // Measured from the smaller corner, scaled, then mirrored within the output. With extent 0 to
    // 100 by 0 to 50, the point (25, 10) becomes x = 2160 and y = 4320 - 864 = 3456.
    double px = (x - std::min(vdc_[0], vdc_[2])) * scale_;
    double py = (y - std::min(vdc_[1], vdc_[3])) * scale_;
    if (mirrorX_) px = out_.width - px;
    if (mirrorY_) py = out_.height - py;
    return {Clamp(px), Clamp(py)};
  }
  CgmPoint ReadPoint(CgmParams& p) {
    double x = p.Vdc(), y = p.Vdc();
    return Point(x, y);
  }
  // The metafile's orientation is kept when exactly one axis is mirrored.
  bool Reversed() const { return mirrorX_ == mirrorY_; }

  // Must run before a primitive builds its record. Colours never set are looked up afresh each
  // time, so they follow table changes: entry 0 for auxiliary and fill, 1 for the others. The
  // first call also marks the picture as having content and puts a non-white background underneath
  // everything.
  void Prepare() {
    for (int i = 0; i < kColourKinds; ++i)
      if (!set_[i]) colours_[i] = Indexed(i == kAux || i == kFill ? 0 : 1);
    if (!content_) {
      content_ = true;
      if (!prefs_.ignoreBackground && background_ != kWhite) {
        CgmRecord bg = Base();
        bg.kind = CgmRecord::kRectangle;
        bg.penStyle = -1;
        bg.brush = 1;
        bg.brushColour = background_;
        bg.points = {{0, 0}, {out_.width, out_.height}};
        out_.records.push_back(bg);
      }
    }
  }

  CgmRecord Base() const {
    CgmRecord r;
    r.opaque = !transparent_;
    // A transparent record carries the picture's background here, an opaque one the auxiliary
    // colour.
    r.backColour = transparent_ ? background_ : colours_[kAux];
    return r;
  }

  // Types 1 to 5 become styles 0 to 4; an unknown type is drawn solid.
  static int StyleOf(int64_t type) { return type >= 1 && type <= 5 ? static_cast<int>(type - 1) : 0; }

  CgmRecord LineRecord(bool polyline) const {
    CgmRecord r = Base();
    r.penWidth = std::max(1, Clamp(lineWidth_));
    r.penColour = colours_[kLine];
    // The pen itself carries a dash style only at width 1. Wider dashed lines are cut up by
    // Polyline, and without the preference all lines are solid.
    bool dotted = prefs_.maintainDottedLines && r.penWidth <= 1 && StyleOf(lineType_) != 0;
    r.penStyle = dotted ? StyleOf(lineType_) : (polyline ? 6 : 0);
    return r;
  }

  // The outline is the edge if visible, the fill colour for a hollow interior, and otherwise none
  // (pen style -1). Brush 0 is empty, 1 solid, 2 hatched, 3 patterned.
  CgmRecord ShapeRecord() const {
    CgmRecord r = Base();
    if (edgeVisible_) {
      r.penWidth = std::max(1, Clamp(edgeWidth_));
      r.penColour = colours_[kEdge];
      r.penStyle = prefs_.maintainDottedLines && r.penWidth <= 1 ? StyleOf(edgeType_) : 0;
    } else if (interior_ == 0) {
      r.penColour = colours_[kFill];  // hollow: the outline in the fill colour
    } else {
      r.penStyle = -1;
    }
    r.brushColour = colours_[kFill];
    switch (interior_) {
      case 1: r.brush = 1; break;
      case 2:
        r.brush = 3;
        r.pattern = patternIndex_ >= 1 && patternIndex_ <= kCgmPatternCount ? int(patternIndex_ - 1) : 0;
        break;
      case 3: {
        bool pattern = false;
        int code = CgmHatch(out_.producer, hatchIndex_, pattern);
        r.brush = pattern ? 3 : 2;
        (pattern ? r.pattern : r.hatch) = code;
        break;
      }
      default: r.brush = 0, r.opaque = true; break;
    }
    return r;
  }

  static void AddPoint(std::vector<CgmPoint>& v, CgmPoint q) {
    // Different metafile points can round to the same output point; only neighbours are compared,
    // so a shape may still return to an earlier point.
    if (v.empty() || !(v.back() == q)) v.push_back(q);
  }

  std::vector<CgmPoint> Points(CgmParams& p) {
    std::vector<CgmPoint> v;
    // The count comes from the bytes left, as the element stores none. An incomplete last point is
    // ignored.
    size_t n = p.left() / (2 * p.VdcSize());
    v.reserve(n);
    for (size_t i = 0; i < n; ++i) AddPoint(v, ReadPoint(p));
    return v;
  }

  FilterResult Primitive(unsigned id, CgmParams& p) {
    switch (id) {
      // Left out before Prepare is called, so a picture holding nothing else counts as empty and
      // gets no background.
      case 5: case 6: case 9: case 10:
        p.Skip(p.left());
        return kFilterOk;  // restricted and appended text, cell arrays, GDPs
      default: break;
    }
    if (id == 0 || id > 19) {
      p.Skip(p.left());
      return kFilterOk;
    }
    Prepare();
    switch (id) {
      case 1: {
        CgmRecord r = LineRecord(true);
        r.points = Points(p);
        Polyline(std::move(r));
        break;
      }
      case 2: {
        size_t n = p.left() / (4 * p.VdcSize());
        for (size_t i = 0; i < n; ++i) {
          CgmRecord r = LineRecord(true);
          // The two points are read in separate statements because the order of reading decides
          // which is which.
          r.points = {ReadPoint(p)};
          AddPoint(r.points, ReadPoint(p));
          Polyline(std::move(r));
        }
        break;
      }
      case 3: Markers(Points(p)); break;
      case 4: Text(p); break;
      case 7: {
        CgmRecord r = ShapeRecord();
        r.kind = CgmRecord::kPolygon;
        r.points = Points(p);
        Close(r.points);
        out_.records.push_back(std::move(r));
        break;
      }
      case 8: PolygonSet(p); break;
      case 11: {
        CgmRecord r = ShapeRecord();
        r.kind = CgmRecord::kRectangle;
        CgmPoint a = ReadPoint(p), b = ReadPoint(p);
        r.points = {a, b};
        out_.records.push_back(std::move(r));
        break;
      }
      case 12: {
        // The radius may be negative in the data; only its size is used. The circle is stored as
        // the two corners of its box, in no fixed order once mirrored.
        double cx = p.Vdc(), cy = p.Vdc(), radius = std::fabs(p.Vdc());
        CgmRecord r = ShapeRecord();
        r.kind = CgmRecord::kEllipse;
        r.points = {Point(cx - radius, cy - radius), Point(cx + radius, cy + radius)};
        out_.records.push_back(std::move(r));
        break;
      }
      case 13: case 14: ThreePointArc(p, id == 14); break;
      case 15: case 16: {
        double cx = p.Vdc(), cy = p.Vdc();
        double sx = p.Vdc(), sy = p.Vdc(), ex = p.Vdc(), ey = p.Vdc();
        double radius = std::fabs(p.Vdc());
        // -1 stands for an open arc throughout; 0 closes it through the centre and any other value
        // by a chord.
        int close = id == 16 ? p.Enum() : -1;
        double a0 = std::atan2(sy, sx), a1 = std::atan2(ey, ex);
        Arc(cx, cy, radius, a0, a1, close);
        break;
      }
      case 17: case 18: case 19: Ellipse(p, id); break;
    }
    return kFilterOk;
  }

  static void Close(std::vector<CgmPoint>& v) {
    // Adds the first point again unless the outline already ends there. A single point is left
    // alone.
    if (v.size() > 1 && !(v.front() == v.back())) v.push_back(v.front());
  }

  // With Maintain Dotted Lines a wide dashed line is cut into its dashes and dots.
  void Polyline(CgmRecord r) {
    r.kind = CgmRecord::kPolyline;
    int style = StyleOf(lineType_);
    if (!prefs_.maintainDottedLines || r.penWidth <= 1 || style == 0 || r.points.size() < 2) {
      out_.records.push_back(std::move(r));
      return;
    }
    // Lengths in widths: type 2 dash gap, 3 dot gap, 4 dash gap dot gap, 5 adds a dot.
    std::vector<double> pattern;
    // Even entries are drawn and odd ones left blank, which is what the test on k below depends
    // on.
    if (style == 1) pattern = {2, 1};
    else if (style == 2) pattern = {1, 1};
    else if (style == 3) pattern = {2, 1, 1, 1};
    else pattern = {2, 1, 1, 1, 1, 1};
    double w = r.penWidth;
    size_t k = 0;
    // Kept outside the loop over the segments together with k, so a dash begun before a corner
    // goes on behind it.
    double leftInPiece = pattern[0] * w;
    std::vector<CgmPoint> pts = r.points;
    r.penStyle = 0;
    size_t pieces = 0;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      double x0 = pts[i].x, y0 = pts[i].y;
      double dx = pts[i + 1].x - x0, dy = pts[i + 1].y - y0;
      double len = std::hypot(dx, dy), at = 0;
      // At width 10, type 2 draws 20 and leaves 10: a line of 100 gives pieces at 0, 30, 60 and
      // 90, the last only 10 long. A segment of length 0 does not enter the loop, so len is never
      // a zero divisor.
      while (at < len && pieces < kMaxPieces) {
        double step = std::min(leftInPiece, len - at);
        if (k % 2 == 0) {
          CgmRecord piece = r;
          piece.points = {{Clamp(x0 + dx * at / len), Clamp(y0 + dy * at / len)},
                          {Clamp(x0 + dx * (at + step) / len), Clamp(y0 + dy * (at + step) / len)}};
          out_.records.push_back(std::move(piece));
          ++pieces;
        }
        at += step;
        leftInPiece -= step;
        if (leftInPiece <= 0) {
          k = (k + 1) % pattern.size();
          leftInPiece = pattern[k] * w;
        }
      }
    }
  }

  void Markers(const std::vector<CgmPoint>& points) {
    // Shapes span x - h to x - h + s, not x + h, so an odd size keeps its full extent: s = 5 runs
    // from -2 to +3.
    int32_t s = Clamp(markerSize_), h = s / 2;
    int32_t half = static_cast<int32_t>(s * 0.866 / 2);
    CgmRecord base = Base();
    base.penColour = colours_[kMarker];
    base.brush = 0;
    auto line = [&](CgmPoint a, CgmPoint b) {
      CgmRecord r = base;
      r.points = {a, b};
      out_.records.push_back(std::move(r));
    };
    auto shape = [&](CgmRecord::Kind kind, std::vector<CgmPoint> v) {
      CgmRecord r = base;
      r.kind = kind;
      r.points = std::move(v);
      out_.records.push_back(std::move(r));
    };
    for (CgmPoint c : points) {
      int32_t x = c.x, y = c.y;
      switch (markerType_) {
        case 1: case 4: case 14: case 17:
          shape(CgmRecord::kEllipse, {{x - h, y - h}, {x - h + s, y - h + s}});
          break;
        case 2: case 23: case 3: case 13: case 5:
          // Types 2 and 23 are an upright cross, 5 a diagonal one, and 3 and 13 both together.
          if (markerType_ != 5) {
            line({x, y - h}, {x, y - h + s});
            line({x - h, y}, {x - h + s, y});
          }
          if (markerType_ == 3 || markerType_ == 13 || markerType_ == 5) {
            line({x - h, y - h}, {x - h + s, y - h + s});
            line({x - h, y - h + s}, {x - h + s, y - h});
          }
          break;
        case 9: case 18: case 26: case 28:
          shape(CgmRecord::kRectangle, {{x - h, y - h}, {x - h + s, y - h + s}});
          break;
        case 15: case 19: case 25: case 29:
          shape(CgmRecord::kPolygon, {{x, y - h}, {x + half, y + h}, {x - half, y + h}, {x, y - h}});
          break;
        case 16: line({x - h, y}, {x - h + s, y}); break;
        case 22:
          line({x, y}, {x, y - h});
          line({x, y}, {x - half, y + h});
          line({x, y}, {x + half, y + h});
          break;
        case 24: case 27: case -1:
          shape(CgmRecord::kPolygon, {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}, {x, y - h}});
          break;
        // A type without a shape is shown as a single pixel.
        default: shape(CgmRecord::kPixel, {c}); break;
      }
    }
  }

  void Text(CgmParams& p) {
    CgmRecord r = Base();
    r.kind = CgmRecord::kText;
    r.points = {ReadPoint(p)};
    // The flag stands before the string and has to be read to reach it, though its value is not
    // used.
    p.Enum();  // final flag
    r.text = p.String();
    r.textColour = colours_[kText];
    r.fontIndex = static_cast<int>(std::clamp<int64_t>(fontIndex_, -1, 1000));
    r.fontHeight = Clamp(charHeight_ * scale_);
    r.fontWidth = Clamp(expansion_ * charHeight_ * scale_);
    // Angles are in tenths of a degree, so half a turn is 1800. Upright text has base (1, 0),
    // giving 0, and up (0, 1), giving 900; the 900 taken off below makes its orientation 0.
    int32_t angle = Clamp(std::atan2(baseY_, baseX_) * 1800 / kPi);
    int32_t up = Clamp(std::atan2(upY_, upX_) * 1800 / kPi);
    static const int32_t kPath[4] = {0, 1800, 900, 2700};
    r.escapement = angle + (path_ >= 0 && path_ <= 3 ? kPath[path_] : 0);
    r.orientation = up - 900;
    out_.records.push_back(std::move(r));
  }

  void PolygonSet(CgmParams& p) {
    CgmRecord region = ShapeRecord();
    region.kind = CgmRecord::kPolygonSet;
    // Copied before the region loses its pen, so the edge lines keep the edge's width, colour and
    // style.
    CgmRecord edge = region;
    edge.kind = CgmRecord::kPolyline;
    edge.brush = 0;
    region.penStyle = -1;
    // Each vertex is a point and a two-byte flag.
    size_t n = p.left() / (2 * p.VdcSize() + 2);
    std::vector<CgmPoint> pts;
    std::vector<int> flags;
    for (size_t i = 0; i < n; ++i) {
      pts.push_back(ReadPoint(p));
      flags.push_back(p.Enum());
    }
    size_t first = 0;
    std::vector<CgmRecord> edges;
    for (size_t i = 0; i < n; ++i) {
      // Flags 2 and 3 end a sub-polygon, 1 and 3 make the side starting here visible. The last
      // vertex closes in any case, which keeps pts[i + 1] below within bounds.
      bool closes = flags[i] == 2 || flags[i] == 3 || i + 1 == n;
      if (first == i) {
        region.starts.push_back(region.points.size());
        // Pushed without the test for a repeated point: if it equalled the last point of the
        // sub-polygon before, AddPoint would drop it and the start just noted would be wrong.
        region.points.push_back(pts[i]);
      } else {
        AddPoint(region.points, pts[i]);
      }
      if (edgeVisible_ && (flags[i] == 1 || flags[i] == 3)) {
        CgmPoint to = closes ? pts[first] : pts[i + 1];
        if (!(to == pts[i])) {
          CgmRecord e = edge;
          e.points = {pts[i], to};
          edges.push_back(std::move(e));
        }
      }
      if (closes) {
        if (!(region.points.back() == pts[first])) region.points.push_back(pts[first]);
        // The next vertex opens a new sub-polygon, whose closing side must lead back to it and not
        // to an earlier start.
        first = i + 1;
      }
    }
    out_.records.push_back(std::move(region));
    // Edges follow the region so that they are not covered by its filling.
    for (CgmRecord& e : edges) out_.records.push_back(std::move(e));
  }

  void Arc(double cx, double cy, double radius, double a0, double a1, int close) {
    CgmRecord r = close < 0 ? LineRecord(false) : ShapeRecord();
    r.kind = close < 0 ? CgmRecord::kArc : (close == 0 ? CgmRecord::kPie : CgmRecord::kChord);
    CgmPoint s = Point(cx + radius * std::cos(a0), cy + radius * std::sin(a0));
    CgmPoint e = Point(cx + radius * std::cos(a1), cy + radius * std::sin(a1));
    // Mirroring both axes or neither turns the drawing direction round, so start and end change
    // places to keep the same part of the circle.
    if (Reversed()) std::swap(s, e);
    CgmPoint lo = Point(cx - radius, cy - radius), hi = Point(cx + radius, cy + radius);
    // Stored as the box with its smaller corner first, then start and end point. Mirroring can
    // swap the corners, hence the sorting.
    r.points = {{std::min(lo.x, hi.x), std::min(lo.y, hi.y)},
                {std::max(lo.x, hi.x), std::max(lo.y, hi.y)}, s, e};
    out_.records.push_back(std::move(r));
  }

  void ThreePointArc(CgmParams& p, bool closed) {
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) x[i] = p.Vdc(), y[i] = p.Vdc();
    int close = closed ? p.Enum() : -1;
    // Twice the cross product of the triangle, zero for points in a line. The circle through (1,
    // 0), (0, 1), (-1, 0) has d = 4, centre (0, 0), radius 1 and runs from angle 0 to half a turn.
    double d = 2 * (x[0] * (y[1] - y[2]) + x[1] * (y[2] - y[0]) + x[2] * (y[0] - y[1]));
    if (std::fabs(d) < 1e-12) {  // in a line: drawn as one
      CgmRecord r = LineRecord(true);
      for (int i = 0; i < 3; ++i) AddPoint(r.points, Point(x[i], y[i]));
      Polyline(std::move(r));
      return;
    }
    auto sq = [](double a, double b) { return a * a + b * b; };
    double cx = (sq(x[0], y[0]) * (y[1] - y[2]) + sq(x[1], y[1]) * (y[2] - y[0]) +
                 sq(x[2], y[2]) * (y[0] - y[1])) / d;
    double cy = (sq(x[0], y[0]) * (x[2] - x[1]) + sq(x[1], y[1]) * (x[0] - x[2]) +
                 sq(x[2], y[2]) * (x[1] - x[0])) / d;
    double radius = std::hypot(x[0] - cx, y[0] - cy);
    double a0 = std::atan2(y[0] - cy, x[0] - cx), a1 = std::atan2(y[2] - cy, x[2] - cx);
    // d > 0: the points turn counter-clockwise, the arc's own direction; else it runs back.
    if (d < 0) std::swap(a0, a1);
    Arc(cx, cy, radius, a0, a1, close);
  }

  void Ellipse(CgmParams& p, unsigned id) {
    double cx = p.Vdc(), cy = p.Vdc();
    // The element gives the centre and the ends of two conjugate diameters; subtracting the centre
    // leaves the vectors a and b.
    double ax = p.Vdc() - cx, ay = p.Vdc() - cy, bx = p.Vdc() - cx, by = p.Vdc() - cy;
    auto at = [&](int k) {
      // The outline is made of steps of 4 degrees, 90 to a full turn. a and b need not be
      // perpendicular, so slanted ellipses need no separate rotation.
      double t = k * 4 * kPi / 180;
      return Point(cx + ax * std::cos(t) + bx * std::sin(t), cy + ay * std::cos(t) + by * std::sin(t));
    };
    if (id == 17) {
      CgmRecord r = ShapeRecord();
      r.kind = CgmRecord::kPolygon;
      for (int k = 0; k < 90; ++k) AddPoint(r.points, at(k));
      Close(r.points);
      out_.records.push_back(std::move(r));
      return;
    }
    double sx = p.Vdc(), sy = p.Vdc(), ex = p.Vdc(), ey = p.Vdc();
    int close = id == 19 ? p.Enum() : -1;
    // The vectors' parameters on the ellipse: solve v = cos t · a + sin t · b.
    double det = ax * by - bx * ay;
    auto param = [&](double vx, double vy) {
      // Parallel vectors span no ellipse and cannot be solved for; both ends become 0, which the
      // next test turns into a full turn.
      if (std::fabs(det) < 1e-12) return 0.0;
      double c = (vx * by - bx * vy) / det, s = (ax * vy - vx * ay) / det;
      double t = std::atan2(s, c) * 180 / kPi;
      return t < 0 ? t + 360 : t;
    };
    double t0 = param(sx, sy), t1 = param(ex, ey);
    // The arc runs towards growing angles, so an end not beyond the start lies one turn on. Equal
    // ends give the whole ellipse.
    if (t1 <= t0) t1 += 360;
    CgmRecord r = close < 0 ? LineRecord(false) : ShapeRecord();
    r.kind = close < 0 ? CgmRecord::kPolyline : CgmRecord::kPolygon;
    // Uses the multiples of 4 degrees between the ends. From 350 to 30, t1 is 390 and k runs from
    // 88 to 97, that is 352 to 388 degrees; k % 90 brings it back into one turn.
    for (int k = static_cast<int>(std::ceil(t0 / 4)); k * 4 <= t1; ++k) AddPoint(r.points, at(k % 90));
    // A pie goes through the centre before closing, a chord straight back to the first point.
    if (close == 0) AddPoint(r.points, Point(cx, cy));
    if (close >= 0) Close(r.points);
    if (close < 0) Polyline(std::move(r));
    else out_.records.push_back(std::move(r));
  }

  // A far-flung wide dashed line is cut into at most this many pieces.
  static constexpr size_t kMaxPieces = 1u << 14;

  const uint8_t* data_;
  size_t size_;
  const CgmPreferences& prefs_;
  const FilterProgress& progress_;
  CgmPicture& out_;

  Stage stage_ = kBeforeMetafile;
  // content_ tells whether a primitive has been drawn in the current picture; it decides at the
  // picture's end between stopping and going on.
  bool done_ = false, pictureSeen_ = false, content_ = false;
  CgmPrecisions prec_;
  size_t maxColourIndex_ = 63;
  double extentMin_[3] = {0, 0, 0}, extentMax_[3] = {255, 255, 255};
  int colourMode_ = 0;
  bool transparent_ = true;
  uint32_t background_ = Rgb(192, 192, 192);
  // Two corners, x and y each. The second may be the smaller one, which is how mirroring is
  // expressed.
  double vdc_[4] = {0, 0, 32767, 32767};
  bool vdcSet_ = false;
  double scale_ = 1;
  bool mirrorX_ = false, mirrorY_ = true;
  int widthMode_ = 1, markerMode_ = 1, edgeMode_ = 1;
  std::vector<uint32_t> table_;
  size_t highest_ = 0;
  bool tableMade_ = false;
  // Valid for a kind only where set_ is true or Prepare has run.
  uint32_t colours_[kColourKinds] = {};
  bool set_[kColourKinds] = {};
  int64_t lineType_ = 1, markerType_ = 3, edgeType_ = 1, hatchIndex_ = 1, patternIndex_ = 1;
  int64_t fontIndex_ = 1;
  // Already in output units, unlike charHeight_, which Text scales itself.
  double lineWidth_ = 1, edgeWidth_ = 1, markerSize_ = 1;
  int interior_ = 0;
  bool edgeVisible_ = false;
  double expansion_ = 1, charHeight_ = 1;
  double upX_ = 0, upY_ = 1, baseX_ = 1, baseY_ = 0;
  int path_ = 0;
};

}  // namespace

FilterResult DecodeCgm(const uint8_t* data, size_t size, const CgmPreferences& prefs,
                       const FilterProgress& progress, CgmPicture& out) {
  // The result is emptied first, so nothing from an earlier decoding remains even when the call is
  // refused at once.
  out = CgmPicture{};
  if (!prefs.accepted) return kFilterPrefsCancelled;
  if (!IsBinaryCgm(data, size)) return kFilterReadError;
  Interpreter in(data, size, prefs, progress, out);
  FilterResult r = in.Run();
  // A failure or cancellation leaves no half picture. Size and producer found so far stay in out.
  if (r != kFilterOk) out.records.clear();
  return r;
}

}  // namespace filters

// ZTCGM32's reader: binary Computer Graphics Metafiles, interpreted element by element
// into drawing records in metafile units (1440 to the inch, the larger side 6 inches).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "filter_interface.h"
#include "picture_records.h"

namespace filters {

// The preference block: five 32-bit fields, little-endian.
struct CgmPreferences {
  uint32_t accepted = 1;
  uint32_t ignoreBackground = 0;
  uint32_t forceVectorFonts = 0;
  uint32_t maintainDottedLines = 0;
  uint32_t defaultColorTable = 0;
};
void ReadCgmPreferences(const uint8_t block[kCgmPrefsSize], CgmPreferences& out);
void WriteCgmPreferences(const CgmPreferences& in, uint8_t block[kCgmPrefsSize]);

enum class CgmProducer { kNone = -1, kFreelance = 0, kLotus = 1, kHarvard = 2 };

struct CgmPoint {
  int32_t x = 0, y = 0;
  bool operator==(const CgmPoint&) const = default;
};

constexpr int kCgmPatternCount = 10;
constexpr size_t kCgmMaxColours = 65536;

struct CgmRecord {
  enum Kind {
    kPolyline,    // points
    kPolygon,     // points, closed
    kPolygonSet,  // points, sub-polygons from each of `starts`, alternate filling
    kRectangle,   // points[0], points[1]: corners
    kEllipse,     // points[0], points[1]: the bounding box
    kArc,         // box corners, then the start and end points, drawn counter-clockwise
    kPie,
    kChord,
    kText,        // at points[0]
    kPixel,       // points[0], in the pen's colour
  } kind = kPolyline;
  // The pen: style -1 none, else the GDI style (0 solid .. 4 dash-dot-dot, 6 inside frame).
  int penStyle = 0;
  int32_t penWidth = 1;
  uint32_t penColour = 0;  // COLORREF
  // The brush: 0 none, 1 solid, 2 hatch (`hatch` the GDI code), 3 pattern bitmap `pattern`.
  int brush = 0;
  uint32_t brushColour = 0;
  int hatch = 0;
  int pattern = 0;
  // GDI's background for the primitive.
  uint32_t backColour = 0;
  bool opaque = false;
  std::vector<CgmPoint> points;
  std::vector<size_t> starts;
  // Text.
  std::string text;
  uint32_t textColour = 0;
  int fontIndex = 1;
  int32_t fontHeight = 1, fontWidth = 0, escapement = 0, orientation = 0;
};

struct CgmPicture {
  std::vector<CgmRecord> records;
  CgmProducer producer = CgmProducer::kNone;
  int32_t width = 0, height = 0;  // the result box is 0, 0, width, height
  int16_t unitsPerInch = 1440;
};

// The first two bytes of a binary metafile: a short-form BEGIN METAFILE.
bool IsBinaryCgm(const uint8_t* data, size_t size);

// The producer's default colour table (entries 0 white, 1 black, then the producer's).
std::vector<uint32_t> CgmDefaultColours(CgmProducer producer);

// The GDI hatch code (0..5) or, when `pattern` comes back true, the pattern bitmap (0..9)
// a hatch index selects for a producer.
int CgmHatch(CgmProducer producer, int64_t index, bool& pattern);

// Interprets the first picture with content. Progress: the percentage at every twentieth
// of the data; false stops with 5310.
FilterResult DecodeCgm(const uint8_t* data, size_t size, const CgmPreferences& prefs,
                       const FilterProgress& progress, CgmPicture& out);

}  // namespace filters

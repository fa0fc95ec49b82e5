/*
 * Interprets HP-GL plotter text into a list of drawing records and the box around them. Run finds
 * two-letter commands, and Command reads their parameters from the same position, changes the pen,
 * mapping or text state, or appends records. Points pass through Mapping as they are recorded, so
 * a later scaling command affects later records alone. Y values from the file are negated on
 * input, because y counts downwards inside. DecodeHpgl takes the box only if something extended
 * it.
 */
#include "hpgl_decode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace filters {

// The block holds two 32-bit values, six colours from offset 8 and six widths from offset 32,
// followed by the cancelled flag at its own offset. WriteHpglPreferences must keep the same
// layout.
void ReadHpglPreferences(const uint8_t* b, HpglPreferences& out) {
  out.unitsPerInch = static_cast<int32_t>(GetLE32(b));
  out.paper = static_cast<int32_t>(GetLE32(b + 4));
  for (int i = 0; i < 6; ++i) {
    out.colours[i] = GetLE32(b + 8 + 4 * i);
    out.widths[i] = static_cast<int32_t>(GetLE32(b + 32 + 4 * i));
  }
  out.cancelled = GetLE32(b + kHpglCancelledAt);
}

void WriteHpglPreferences(const HpglPreferences& in, uint8_t* b) {
  PutLE32(b, static_cast<uint32_t>(in.unitsPerInch));
  PutLE32(b + 4, static_cast<uint32_t>(in.paper));
  for (int i = 0; i < 6; ++i) {
    PutLE32(b + 8 + 4 * i, in.colours[i]);
    PutLE32(b + 32 + 4 * i, static_cast<uint32_t>(in.widths[i]));
  }
  PutLE32(b + kHpglCancelledAt, in.cancelled);
}

HpglPreferences DefaultHpglPreferences(int32_t paperResource) {
  HpglPreferences p;
  // Values outside 0 to 3 become 0, since the number later picks an entry of kPaper.
  p.paper = paperResource >= 0 && paperResource <= 3 ? paperResource : 0;
  return p;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint8_t kEtx = 3, kEsc = 27;

struct Area {
  double w, h;
};
// The sizes come in two pairs, 0 and 1, then 2 and 3, with the larger sheet at the odd index. PS
// and SI depend on this order.
constexpr Area kPaper[4] = {{10365, 7962}, {16640, 10365}, {11040, 7721}, {16158, 11040}};

// Maps window coordinates linearly to the viewport: with ww = 100 and vw = 1000, both from 0, x =
// 50 becomes 500. ww and wh are divisors and must never be 0; ScalingPoints sees to that.
struct Mapping {
  double vx = 0, vy = 0, vw = 1, vh = 1;  // viewport origin and extent
  double wx = 0, wy = 0, ww = 1, wh = 1;  // window origin and extent
  HpglDevicePoint Device(double x, double y) const {
    return {static_cast<int32_t>(std::lround((x - wx) * vw / ww + vx)),
            static_cast<int32_t>(std::lround((y - wy) * vh / wh + vy))};
  }
  // Lengths without a direction, such as radii, pen widths and character sizes, follow the
  // horizontal factor.
  double Scale() const { return std::fabs(vw / ww); }
};

class Interpreter {
 public:
  Interpreter(const uint8_t* data, size_t size, const HpglPreferences& prefs, HpglPicture& out)
      : data_(data), size_(size), prefs_(prefs), out_(out) {
    paper_ = prefs.paper >= 0 && prefs.paper <= 3 ? prefs.paper : 0;
  }

  FilterResult Run(const FilterProgress& progress) {
    Initialise();
    for (;;) {
      // Anything that is not a letter separates commands, which also disposes of parameters that a
      // command left unread.
      while (pos_ < size_ && !std::isalpha(data_[pos_])) {
        // Escape sequences contain letters that would otherwise be taken for commands.
        if (data_[pos_] == kEsc) SkipEscape();
        else ++pos_;
      }
      // A command needs two bytes, so a single letter at the end of the file is ignored.
      if (pos_ + 1 >= size_) break;
      char a = char(std::toupper(data_[pos_])), b = char(std::toupper(data_[pos_ + 1]));
      pos_ += 2;
      if (!Command(a, b)) return kFilterReadError;
      // size_ can't be 0 here, and the 64-bit product doesn't overflow for large files.
      if (!progress.Report(static_cast<int>(uint64_t{pos_} * 100 / size_))) return kFilterCancelled;
    }
    return kFilterOk;
  }

  void Box(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const {
    l = minX_ - 25;
    t = minY_ - 25;
    r = maxX_ + 25;
    b = maxY_ + 25;
  }
  // The limits start out inverted, so this stays false until the first Add.
  bool Drew() const { return minX_ <= maxX_; }

 private:
  // Device control: ESC "." and one of H I M N P @, up to its ":".
  void SkipEscape() {
    // An ESC that doesn't start such a sequence loses just itself, and scanning goes on with the
    // next byte.
    ++pos_;
    if (pos_ + 1 < size_ && data_[pos_] == '.' && std::strchr("HIMNP@", data_[pos_ + 1])) {
      while (pos_ < size_ && data_[pos_] != ':') ++pos_;
      if (pos_ < size_) ++pos_;
    }
  }

  bool Number(double& v) {
    while (pos_ < size_ && (data_[pos_] == ',' || data_[pos_] == ' ')) ++pos_;
    if (pos_ >= size_) return false;
    uint8_t c = data_[pos_];
    // The position is left on the refused character, which is how Run finds the next command after
    // a parameter list.
    if (!(std::isdigit(c) || c == '+' || c == '-' || c == '.')) return false;
    char token[21];
    size_t n = 0;
    while (pos_ < size_ && n < 20) {
      c = data_[pos_];
      // A sign counts only at the start, so "10-5" reads as 10 and then -5. Exponents are not
      // accepted, since a letter begins a command.
      bool sign = (c == '+' || c == '-') && n == 0;
      if (!(std::isdigit(c) || c == '.' || sign)) break;
      token[n++] = char(c);
      ++pos_;
    }
    token[n] = 0;
    v = std::strtod(token, nullptr);
    return true;
  }

  // Stops at the first thing that is not a number, so a missing parameter shows up as a shorter
  // vector, which the commands test for.
  std::vector<double> Numbers(size_t most = 1000) {
    std::vector<double> v;
    double x;
    while (v.size() < most && Number(x)) v.push_back(x);
    return v;
  }

  void Add(HpglDevicePoint p) {
    minX_ = std::min(minX_, p.x);
    minY_ = std::min(minY_, p.y);
    maxX_ = std::max(maxX_, p.x);
    maxY_ = std::max(maxY_, p.y);
  }
  void AddSquare(double cx, double cy, double r) {
    // Two opposite corners are enough, because the mapping doesn't rotate and Add sorts out which
    // is smaller.
    Add(map_.Device(cx - r, cy - r));
    Add(map_.Device(cx + r, cy + r));
  }

  // Copies the current pen, line and fill state, so later commands don't alter records already
  // made. Pens count from 1 and the preference arrays from 0.
  HpglRecord Record(HpglRecord::Kind k) const {
    HpglRecord r;
    r.kind = k;
    int pen = pen_ == 0 ? 0 : pen_ - 1;
    r.colour = prefs_.colours[pen];
    r.penWidth = static_cast<int32_t>(std::lround(penWidth_ * map_.Scale()));
    r.lineStyle = lineStyle_;
    r.fillType = fillType_;
    r.hatch = hatch_;
    return r;
  }

  void PlotArea() {
    map_.vx = 0;
    map_.vy = 0;
    map_.vw = kPaper[paper_].w;
    map_.vh = kPaper[paper_].h;
    WindowIsViewport();
  }
  // With window and viewport equal, Device changes nothing but the rounding and Scale is 1, so
  // plotter units pass straight through.
  void WindowIsViewport() {
    map_.wx = map_.vx;
    map_.wy = map_.vy;
    map_.ww = map_.vw;
    map_.wh = map_.vh;
  }
  void UserWindow() {
    // sc_ holds x minimum, x maximum, y minimum, y maximum. With 0,100,0,100 and P1 at 0,0 and P2
    // at 1000,500, the user point 50,50 is held as 50,-50 and maps to 500,-250.
    map_.wx = sc_[0];
    map_.wy = -sc_[2];
    map_.ww = sc_[1] - sc_[0];
    map_.wh = -(sc_[3] - sc_[2]);
    // Scaling points P1, P2 span the user range; y counts downwards here.
    map_.vx = p1x_;
    map_.vy = -p1y_;
    map_.vw = p2x_ - p1x_;
    map_.vh = -(p2y_ - p1y_);
  }

  // Resets the drawing attributes but leaves the mapping, the selected pen and the position alone,
  // which is why DF can call it by itself.
  void Defaults() {
    terminator_ = kEtx;
    symbol_ = 0;
    lineStyle_ = 0;
    penWidth_ = 12;
    fillType_ = 0;
    hatch_ = 0;
    angle_ = 0;
    relative_ = false;
    scaling_ = {250, 596, 10250, 7796};
    // A percentage of the span between the scaling points: 0.75 * 10000 * 0.01 = 75 wide and 1.5 *
    // 7200 * 0.01 = 108 high.
    charW_ = 0.75 * (scaling_[2] - scaling_[0]) * 0.01;
    charH_ = 1.5 * (scaling_[3] - scaling_[1]) * 0.01;
    tickPlus_ = tickMinus_ = 50;
  }

  void Initialise() {
    userUnits_ = false;
    p1x_ = 0;
    p1y_ = 0;
    p2x_ = kPaper[paper_].w;
    p2y_ = kPaper[paper_].h;
    PlotArea();
    penDown_ = false;
    Defaults();
  }

  // Moves or draws through pairs of values.
  void Plot(const std::vector<double>& v) {
    // An odd value at the end has no partner and is ignored.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      double x = v[i], y = -v[i + 1];
      // Both y and y_ are already negated, so the relative offset can simply be added.
      if (relative_) {
        x += x_;
        y += y_;
      }
      HpglDevicePoint from = map_.Device(x_, y_), to = map_.Device(x, y);
      // Moves with the pen up leave no record and don't enlarge the box.
      if (penDown_) {
        HpglRecord r = Record(HpglRecord::kLine);
        r.points = {from, to};
        out_.records.push_back(r);
        Add(from);
        Add(to);
        // In symbol mode the character is also drawn at the end of every line segment.
        if (symbol_) Label(std::string(1, char(symbol_)), x, y);
      }
      x_ = x;
      y_ = y;
    }
  }

  void Label(const std::string& text, double x, double y) {
    HpglRecord r = Record(HpglRecord::kLabel);
    r.text = text;
    r.points = {map_.Device(x, y)};
    r.charWidth = static_cast<int32_t>(std::lround(charW_ * map_.Scale()));
    r.charHeight = static_cast<int32_t>(std::lround(charH_ * map_.Scale()));
    r.angleTenths = angle_;
    // The angle is in tenths of a degree, so 900 * pi / 1800 is a quarter turn.
    double a = angle_ * kPi / 1800;
    double len = charW_ * double(text.size());
    Add(r.points[0]);
    // The text's extent is an estimate that takes charW_ for each character; the rise is
    // subtracted because y counts downwards.
    Add(map_.Device(x + std::cos(a) * len, y - std::sin(a) * len - charH_));
    out_.records.push_back(std::move(r));
  }

  void LabelText() {
    std::string run;
    double startX = x_;
    double a = angle_ * kPi / 1800;
    // Writes out the characters gathered so far and moves the position to their end. It must run
    // before a control character shifts the position, or the run would be drawn in the wrong
    // place.
    auto flush = [&] {
      if (run.empty()) return;
      Label(run, x_, y_);
      double len = charW_ * double(run.size());
      x_ += std::cos(a) * len;
      y_ -= std::sin(a) * len;
      run.clear();
    };
    while (pos_ < size_ && data_[pos_] != terminator_) {
      uint8_t c = data_[pos_++];
      switch (c) {
        case 8: flush(); x_ -= charW_; break;
        case 9: flush(); x_ += 8 * charW_; break;
        case 10: case 11: flush(); y_ += charH_; break;
        case 13: flush(); x_ = startX; break;
        default:
          run.push_back(char(c));
          // Long text is split into records of 256 characters; the advanced position makes the
          // next one continue where this ends.
          if (run.size() == 256) flush();
      }
    }
    flush();
    if (pos_ < size_) ++pos_;  // the terminator
  }

  bool Command(char a, char b) {
    // Both letters were put into upper case by Run, so the mnemonics are compared as they stand.
    auto is = [&](const char* m) { return a == m[0] && b == m[1]; };
    if (is("PA") || is("PR")) {
      relative_ = is("PR");
      Plot(Numbers());
    } else if (is("PU") || is("PD")) {
      penDown_ = is("PD");
      // The coordinates are absolute or relative according to the last PA or PR.
      Plot(Numbers());
    } else if (is("SP")) {
      auto v = Numbers(1);
      int n = v.empty() ? 0 : int(v[0]);
      // Pens above 6 wrap round, so 8 selects pen 2; a remainder of 0 keeps the current pen.
      // Selecting a pen also replaces a width set by PT.
      if (n > 6) n %= 6;
      if (n > 0) {
        pen_ = n;
        penWidth_ = prefs_.widths[n - 1];
      }
    } else if (is("PT")) {
      auto v = Numbers(1);
      // No value restores 12; 0.1 to 5 is scaled, so 0.3 gives about 12.06; anything else keeps
      // the present width.
      penWidth_ = v.empty() ? 12 : (v[0] >= 0.1 && v[0] <= 5 ? v[0] * 40.2055857 : penWidth_);
    } else if (is("LT")) {
      auto v = Numbers(1);
      static const int kStyles[] = {1, 1, 2, 2, 3, 3, 4};
      if (v.empty()) lineStyle_ = 0;
      else if (v[0] >= 0 && v[0] <= 6) lineStyle_ = kStyles[int(v[0])];
    } else if (is("FT")) {
      auto v = Numbers(3);
      int type = v.empty() ? 1 : int(v[0]);
      int turn = v.size() >= 3 ? (int(v[2]) / 45) : 0;
      // The angle counts in steps of 45 degrees. For type 3 the double remainder keeps negative
      // angles within 0 to 3: -45 gives -1 and then 3.
      if (type == 1 || type == 2) fillType_ = 0;
      else if (type == 3) fillType_ = 1, hatch_ = ((turn % 4) + 4) % 4;
      else if (type == 4) fillType_ = 2, hatch_ = turn % 2 ? 1 : 0;
      else if (type == 5) fillType_ = 3;
    } else if (is("CI")) {
      auto v = Numbers(2);
      if (!v.empty()) {
        HpglRecord r = Record(HpglRecord::kCircle);
        r.points = {map_.Device(x_, y_)};
        r.radius = static_cast<int32_t>(std::lround(std::fabs(v[0]) * map_.Scale()));
        out_.records.push_back(r);
        AddSquare(x_, y_, std::fabs(v[0]));
      }
    } else if (is("EA") || is("ER") || is("RA") || is("RR")) {
      auto v = Numbers(2);
      if (v.size() == 2) {
        double x = v[0], y = -v[1];
        // The second letter R marks a corner given relative to the position; the first letter, E
        // or R, chooses frame or fill below.
        if (b == 'R') x += x_, y += y_;
        HpglRecord r = Record(a == 'E' ? HpglRecord::kFrame : HpglRecord::kFilledRect);
        r.points = {map_.Device(x_, y_), map_.Device(x, y)};
        Add(r.points[0]);
        Add(r.points[1]);
        out_.records.push_back(r);
      }
    } else if (is("AA") || is("AR")) {
      auto v = Numbers(4);
      if (v.size() >= 3) {
        double cx = v[0], cy = -v[1];
        if (is("AR")) cx += x_, cy += y_;
        double r0 = std::hypot(x_ - cx, y_ - cy);
        // With the centre on the current point there is no radius and no start angle, so nothing
        // is drawn.
        if (r0 > 0) {
          // Negating the y difference makes angles run counterclockwise. From 100,0 around 0,0, a
          // sweep of 90 ends at 0,-100, which is upwards here.
          double start = std::atan2(-(y_ - cy), x_ - cx), sweep = v[2] * kPi / 180;
          double ex = cx + r0 * std::cos(start + sweep), ey = cy - r0 * std::sin(start + sweep);
          HpglRecord r = Record(HpglRecord::kArc);
          r.points = {map_.Device(cx, cy), map_.Device(x_, y_), map_.Device(ex, ey)};
          r.radius = static_cast<int32_t>(std::lround(r0 * map_.Scale()));
          r.clockwise = sweep < 0;
          out_.records.push_back(r);
          // The box takes in the full circle even for a short arc, so it may be larger than what
          // is drawn.
          AddSquare(cx, cy, r0);
          x_ = ex;
          y_ = ey;
        }
      }
    } else if (is("EW") || is("WG")) {
      auto v = Numbers(4);
      if (!v.empty()) AddSquare(x_, y_, std::fabs(v[0]));
    } else if (is("LB")) {
      LabelText();
    } else if (is("DT")) {
      // The terminator is taken as a raw byte. NUL, 5 and ESC are refused and the old terminator
      // stays.
      if (pos_ < size_ && data_[pos_] != 0 && data_[pos_] != 5 && data_[pos_] != kEsc)
        terminator_ = data_[pos_++];
    } else if (is("SI") || is("SA")) {
      auto v = Numbers(2);
      if (v.size() == 2) {
        charW_ = v[0] * 102.122;
        charH_ = v[1] * 102.087;
      } else {
        bool large = paper_ == 1 || paper_ == 3;
        charW_ = large ? 114 : 75;
        charH_ = large ? 150 : 108;
      }
    } else if (is("SR")) {
      auto v = Numbers(2);
      double w = v.size() == 2 ? v[0] : 0.75, h = v.size() == 2 ? v[1] : 1.5;
      charW_ = w * (scaling_[2] - scaling_[0]) * 0.01;
      charH_ = h * (scaling_[3] - scaling_[1]) * 0.01;
    } else if (is("CP")) {
      auto v = Numbers(2);
      if (v.size() == 2) {
        x_ += v[0] * charW_;
        y_ += v[1] * charH_;
      } else {
        y_ += charH_;
      }
    } else if (is("DI") || is("DR")) {
      auto v = Numbers(2);
      double run = v.size() == 2 ? v[0] : 1, rise = v.size() == 2 ? v[1] : 0;
      // The direction is stored in tenths of a degree: 1,1 gives 450 and 0,1 gives 900. Without
      // two values the text runs horizontally.
      angle_ = static_cast<int32_t>(std::lround(std::atan2(rise, run) * 1800 / kPi));
    } else if (is("SM")) {
      // The symbol is consumed here because it may be a letter, which Run would take for a
      // command. A space, a semicolon or the end of the data turns symbol mode off.
      uint8_t c = pos_ < size_ ? data_[pos_] : 0;
      if (c > ' ' && c != ';') ++pos_;
      else c = 0;
      symbol_ = c == terminator_ ? 0 : c;
    } else if (is("TL")) {
      auto v = Numbers(2);
      // Percentages become thousandths of the extent used by XT and YT. The default of 50 over a
      // height of 7200 gives a half-tick of 360.
      tickPlus_ = v.size() >= 1 ? v[0] * 10 : 50;
      tickMinus_ = v.size() >= 2 ? v[1] * 10 : 50;
    } else if (is("XT") || is("YT")) {
      bool x = is("XT");
      double extent = x ? scaling_[3] - scaling_[1] : scaling_[2] - scaling_[0];
      double plus = tickPlus_ * extent / 1000, minus = tickMinus_ * extent / 1000;
      HpglRecord r = Record(HpglRecord::kLine);
      r.points = x ? std::vector<HpglDevicePoint>{map_.Device(x_, y_ - plus), map_.Device(x_, y_ + minus)}
                   : std::vector<HpglDevicePoint>{map_.Device(x_ - minus, y_), map_.Device(x_ + plus, y_)};
      Add(r.points[0]);
      Add(r.points[1]);
      out_.records.push_back(r);
    } else if (is("IP") || is("IW")) {
      if (is("IW")) userUnits_ = false;
      auto v = Numbers(4);
      if (v.size() >= 2) {
        // With two values P2 moves along with P1. From 0,0 and 10365,7962, a P1 of 100,200 puts P2
        // at 10465,8162, so the size is kept.
        double w = p2x_ - p1x_, h = p2y_ - p1y_;
        p1x_ = v[0];
        p1y_ = v[1];
        if (v.size() >= 4) {
          p2x_ = v[2];
          p2y_ = v[3];
        } else {
          p2x_ = p1x_ + w;
          p2y_ = p1y_ + h;
        }
      } else {
        p1x_ = p1y_ = 0;
        p2x_ = kPaper[paper_].w;
        p2y_ = kPaper[paper_].h;
      }
      ScalingPoints();
    } else if (is("SC")) {
      auto v = Numbers(4);
      // Both ranges must rise, which also keeps the window from having zero size. Other input goes
      // back to plotter units.
      if (v.size() == 4 && v[1] > v[0] && v[3] > v[2]) {
        userUnits_ = true;
        sc_ = {v[0], v[1], v[2], v[3]};
      } else {
        userUnits_ = false;
      }
      ScalingPoints();
    } else if (is("IN")) {
      Initialise();
    } else if (is("DF")) {
      Defaults();
    } else if (is("PS")) {
      auto v = Numbers(1);
      if (!v.empty()) {
        bool larger = v[0] <= 2;
        bool isoSeries = paper_ >= 2;
        // The choice stays within the current pair of sizes: a value up to 2 takes its larger
        // sheet, others the smaller.
        paper_ = isoSeries ? (larger ? 3 : 2) : (larger ? 1 : 0);
      }
      Defaults();
    } else {
      // Recognised commands that draw nothing here. They have to be listed, because an unlisted
      // mnemonic makes Run give up with a read error.
      static const char* kIgnored[] = {"CA", "OA", "DC", "OC", "UC", "OD", "OF", "OH", "OI", "SL",
                                       "IM", "OO", "RO", "DP", "OP", "CS", "OS", "SS", "VS", "OW"};
      for (const char* m : kIgnored)
        if (is(m)) {
          Numbers();
          return true;
        }
      return false;
    }
    return true;
  }

  void ScalingPoints() {
    if (userUnits_) {
      UserWindow();
    } else {
      map_.vx = p1x_;
      map_.vy = -p1y_;
      map_.vw = p2x_ - p1x_;
      map_.vh = -(p2y_ - p1y_);
      WindowIsViewport();
    }
    // P1 and P2 may share an x or y. In plotter units the window would then have zero extent and
    // Device would divide by it.
    if (map_.ww == 0) map_.ww = 1;
    if (map_.wh == 0) map_.wh = 1;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  // Held by reference, so the preferences and the picture must outlive the interpreter.
  const HpglPreferences& prefs_;
  HpglPicture& out_;
  int paper_ = 0;
  Mapping map_;
  bool userUnits_ = false, penDown_ = false, relative_ = false;
  double p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0;
  std::vector<double> sc_ = {0, 1, 0, 1};
  std::vector<double> scaling_ = {250, 596, 10250, 7796};
  double x_ = 0, y_ = 0;
  int pen_ = 1;
  double penWidth_ = 12;
  int lineStyle_ = 0, fillType_ = 0, hatch_ = 0;
  int32_t angle_ = 0;
  uint8_t terminator_ = kEtx, symbol_ = 0;
  double charW_ = 75, charH_ = 108;
  double tickPlus_ = 50, tickMinus_ = 50;
  int32_t minX_ = INT32_MAX, minY_ = INT32_MAX, maxX_ = INT32_MIN, maxY_ = INT32_MIN;
};

}  // namespace

FilterResult DecodeHpgl(const uint8_t* data, size_t size, const HpglPreferences& prefs,
                        const FilterProgress& progress, HpglPicture& out) {
  out = HpglPicture{};
  Interpreter in(data, size, prefs, out);
  FilterResult r = in.Run(progress);
  if (r != kFilterOk) {
    // Records made before an error or a cancel are dropped, so a failed call hands back an empty
    // picture.
    out.records.clear();
    return r;
  }
  // Without this test the inverted starting limits would be taken for a box.
  if (in.Drew()) in.Box(out.left, out.top, out.right, out.bottom);
  out.unitsPerInch = static_cast<int16_t>(prefs.unitsPerInch > 0 ? prefs.unitsPerInch : 936);
  return kFilterOk;
}

}  // namespace filters

/*
 * Turns label sheet names and measurements into the label record, and stores that record and the
 * merge text for the layout build. A pop-up item number leads through an index resource to a
 * fixed-size table entry, whose decimal texts become points in LabelSpecFromSheet; typed
 * measurements take the parallel route through CustomLabelSpec, which also checks them against the
 * paper. In both routes -1 in a margin means none, and LabelLinesOnLabel falls back to the pitch
 * when there is no printable height. The two store functions write below the same level under
 * different kinds.
 */
#include "label_sheets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_values.h"
#include "file_record.h"
#include "new_layout_fields.h"
#include "scoped_file_number.h"
#include "tb_memory.h"
#include "tb_resources.h"

namespace {

constexpr int16_t kLabelTableId = 70;
// Five length texts of 8 bytes and three 2-byte numbers: 40 + 6 = 46. The offsets below must add
// up to this.
constexpr int kEntrySize = 46;
constexpr int kWidthAt = 0, kPitchAt = 8, kAcrossAt = 16, kTopAt = 18, kLeftAt = 26,
              kHeightAt = 34, kFlagAt = 42, kMetricAt = 44;
constexpr int kLengthTextSize = 8;
constexpr uint8_t kLabelRecordKind = 0, kMergeTextKind = 5;
constexpr int16_t kTooSmall = 3403, kTooWide = 3404, kTooTall = 3405, kUnevenRows = 3413;
constexpr int16_t kNoMargin = -1;

// A resource of the library as bytes; empty when it is missing.
std::string Resource(char a, char b, char c, char d) {
  Handle h = ML_GetResource(MakeResType(a, b, c, d), kLabelTableId);
  if (h == nullptr) return {};
  std::string bytes;
  // The bytes are copied before the resource is released, so the result does not depend on the
  // handle.
  if (*h != nullptr) bytes.assign(*h, size_t(GetHandleSize(h)));
  ML_ReleaseResource(h);
  return bytes;
}

// Builds the number low byte first whatever the machine's order: bytes 3, 0 give 3. The caller
// makes sure both bytes exist.
int16_t LittleWord(const std::string& s, size_t at) {
  return int16_t(uint16_t(uint8_t(s[at]) | (uint8_t(s[at + 1]) << 8)));
}

// A length-prefixed text of at most seven characters.
void LengthText(const std::string& s, size_t at, Str255 text) {
  // The limit of seven keeps the copy inside the 8-byte field even when the stored length is
  // larger.
  const uint8_t n = std::min<uint8_t>(uint8_t(s[at]), kLengthTextSize - 1);
  text[0] = n;
  std::memcpy(text + 1, s.data() + at + 1, n);
}

bool IsNone(ConstStr255Param text) { return text[0] == 2 && text[1] == '-' && text[2] == '1'; }

// The decimal value of text, its separator turned back into '.'.
double DecimalValue(ConstStr255Param text, char decimal) {
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  for (char& c : s)
    if (c == decimal) c = '.';
  // Conversion stops at the first character that is no part of a number, and a text without a
  // number gives 0, which CustomLabelSpec reports as too small.
  return std::strtod(s.c_str(), nullptr);
}

// Example: at 72 per inch, 8.5 inches give 612 and 2.54 centimetres give 72. The clamp keeps the
// cast to 16 bits in range.
int16_t Points(double value, Boolean metric, int16_t resolution) {
  if (metric) value /= 2.54;
  const double points = std::round(value * resolution);
  return int16_t(std::clamp(points, -32768.0, 32767.0));
}

void MakeSpec(LabelLayoutSpec* spec) {
  *spec = LabelLayoutSpec{};
  // The length leaves out its own byte: 14 bytes in the record, 13 after the first.
  spec->length = 13;
}

}  // namespace

Boolean LabelSheetName(int16_t item, Str255 name) {
  name[0] = 0;
  if (item < 1 || item > kLabelNameCount) return false;
  Str255 prefix = {0}, raw;
  // Starts from the first name each time, because the prefix depends on the names before the
  // wanted one. Example: after "Acme 100" the prefix is "Acme ", so "^200" is shown as "Acme 200".
  for (int16_t i = 1; i <= item; ++i) {
    GetIndString(raw, kLabelTableId, i);
    if (raw[0] == 0) return false;
    // A name beginning with a hyphen is shown unchanged: its caret is not replaced and it leaves
    // the prefix alone.
    const unsigned char* caret =
        raw[1] == '-' ? nullptr : static_cast<const unsigned char*>(std::memchr(raw + 1, '^', raw[0]));
    if (caret == nullptr) {
      if (raw[1] != '-') {
        // The prefix names that follow may use: up to and including the first space.
        const unsigned char* space = static_cast<const unsigned char*>(std::memchr(raw + 1, ' ', raw[0]));
        // Byte 0 is the length, so the distance from raw counts the space too: 5 for "Acme 100".
        // Without a space the whole name is the prefix.
        prefix[0] = space ? uint8_t(space - raw) : raw[0];
        std::memcpy(prefix + 1, raw + 1, prefix[0]);
      }
      if (i == item) std::memcpy(name, raw, size_t(raw[0]) + 1);
      continue;
    }
    // Names with a caret never change the prefix, so earlier ones can be passed over.
    if (i != item) continue;
    const size_t before = size_t(caret - (raw + 1)), after = size_t(raw[0]) - before - 1;
    const size_t n = std::min<size_t>(255, before + prefix[0] + after);
    std::string shown(reinterpret_cast<const char*>(raw + 1), before);
    shown.append(reinterpret_cast<const char*>(prefix + 1), prefix[0]);
    shown.append(reinterpret_cast<const char*>(caret + 1), after);
    name[0] = uint8_t(n);
    std::memcpy(name + 1, shown.data(), n);
  }
  return true;
}

Boolean LabelSheetForName(int16_t item, LabelSheetEntry* entry) {
  if (item < 1 || item > kLabelNameCount) return false;
  const std::string index = Resource('L', 'B', 'L', 'X');
  const std::string table = Resource('L', 'B', 'L', '_');
  if (index.size() < size_t(item)) return false;
  // The index holds one byte per name, the entry number counted from 1, so names can share an
  // entry. A byte of 2 needs a table of at least 92 bytes and reads from offset 46.
  const int number = uint8_t(index[size_t(item - 1)]);
  if (number < 1 || table.size() < size_t(number) * kEntrySize) return false;
  const size_t at = size_t(number - 1) * kEntrySize;
  LengthText(table, at + kWidthAt, entry->width);
  LengthText(table, at + kPitchAt, entry->pitch);
  LengthText(table, at + kTopAt, entry->top);
  LengthText(table, at + kLeftAt, entry->left);
  LengthText(table, at + kHeightAt, entry->height);
  entry->across = LittleWord(table, at + kAcrossAt);
  entry->flag = LittleWord(table, at + kFlagAt);
  entry->metric = LittleWord(table, at + kMetricAt) == 1;
  return true;
}

int16_t LabelLengthPoints(ConstStr255Param text, Boolean metric, int16_t resolution, char decimal) {
  // Tested before any conversion: at 72 per inch this gives -72 in either unit, where converting
  // -1 centimetre would give -28. LabelSpecFromSheet relies on that value to recognise none.
  if (IsNone(text)) return int16_t(-resolution);
  return Points(DecimalValue(text, decimal), metric, resolution);
}

void LabelSpecFromSheet(const LabelSheetEntry& entry, const Rect& paper, int16_t hResolution,
                        int16_t vResolution, LabelLayoutSpec* spec, int16_t* across,
                        int16_t* width) {
  MakeSpec(spec);
  *across = std::max<int16_t>(1, entry.across);
  spec->flag = entry.flag;
  // The whole row is rounded once and then divided, so the labels together never exceed it.
  // Example: three labels of 2.63 inches give 568 points, and 189 for each.
  const int16_t total = Points(DecimalValue(entry.width, '.') * *across, entry.metric, hResolution);
  *width = int16_t(total / *across);
  spec->width = *width;
  spec->pitch = LabelLengthPoints(entry.pitch, entry.metric, vResolution, '.');
  spec->printableHeight = LabelLengthPoints(entry.height, entry.metric, vResolution, '.');
  // The sheet's margins are the paper's: the printer's borders come off them.
  const int16_t t = LabelLengthPoints(entry.top, entry.metric, vResolution, '.');
  // The paper's corner is minus the printer's borders, so the absolute values are the borders.
  const int16_t topBorder = int16_t(std::abs(paper.top)), leftBorder = int16_t(std::abs(paper.left));
  // The first test leaves out none, which is exactly -vResolution. Example: a margin of 12 with a
  // border of 18 gives top 0 and takes 6 points off the printable height.
  if (t > -vResolution && t < topBorder) {
    // The first row starts inside the border: it prints from the top, shorter.
    spec->top = 0;
    spec->printableHeight = int16_t(spec->printableHeight - (topBorder - t));
  } else {
    // A margin of 36 with a border of 18 gives 23. At 72 per inch, none ends far below zero and is
    // raised to -1.
    spec->top = std::max<int16_t>(kNoMargin, int16_t(t - topBorder + 5));
  }
  const int16_t l = LabelLengthPoints(entry.left, entry.metric, hResolution, '.');
  // None becomes -1 here as well, and so does a left margin that lies inside the border.
  spec->left = std::max<int16_t>(kNoMargin, int16_t(l - leftBorder));
}

int16_t CustomLabelSpec(int16_t across, ConstStr255Param width, ConstStr255Param height,
                        Boolean metric, char decimal, const Rect& paper, int16_t hResolution,
                        int16_t vResolution, LabelLayoutSpec* spec, int16_t* labelWidth) {
  MakeSpec(spec);
  across = std::max<int16_t>(1, across);
  const int16_t total = Points(DecimalValue(width, decimal) * across, metric, hResolution);
  *labelWidth = int16_t(total / across);
  spec->width = *labelWidth;
  spec->pitch = Points(DecimalValue(height, decimal), metric, vResolution);
  // No printable height is given for custom labels, so LabelLinesOnLabel works from the pitch.
  spec->printableHeight = spec->top = spec->left = kNoMargin;
  const int32_t paperWidth = paper.right - paper.left, paperHeight = paper.bottom - paper.top;
  // Must stay ahead of the remainder below, which would otherwise divide by a zero pitch.
  if (spec->pitch <= 0 || *labelWidth <= 0) return kTooSmall;
  if (total > paperWidth) return kTooWide;
  if (spec->pitch > paperHeight) return kTooTall;
  // Example: 792 points of paper hold 11 rows of 72 exactly, while a pitch of 100 leaves 92 over
  // and gives 3413.
  if (paperHeight % spec->pitch != 0) return kUnevenRows;
  return 0;
}

int16_t LabelLinesOnLabel(const LabelLayoutSpec& spec, int16_t lineHeight) {
  const int16_t h = spec.printableHeight > 0 ? spec.printableHeight : spec.pitch;
  if (lineHeight <= 0) return 0;
  // Two points are kept back before dividing: 72 high with lines of 12 gives 70 / 12, so 5 lines.
  // A label too low for one line gives 0.
  return int16_t(std::max(0, (h - 2) / lineHeight));
}

namespace {

// Both store functions reach their level through here, so the record and the text land together
// and differ only in their kind.
void HandOverLevel(FileRecord* file, FileNumber level) {
  KindKey handOver;
  MakeKindKey(handOver, kNewLayoutHandOverKind);
  DbGetOrPutPtr(file->settingsWriteStore, handOver, level);
}

}  // namespace

void StoreLabelHandOver(FileRecord* file, const LabelLayoutSpec& spec) {
  ScopedFileNumber level;
  HandOverLevel(file, level.n);
  KindKey key;
  MakeKindKey(key, kLabelRecordKind);
  DbPutData(level.n, key, &spec, int16_t(sizeof spec));
}

void StoreMergeTextHandOver(FileRecord* file, const unsigned char* text, int32_t length) {
  ScopedFileNumber level;
  HandOverLevel(file, level.n);
  KindKey key;
  MakeKindKey(key, kMergeTextKind);
  FieldValue value{};
  value.holder = file;
  value.length = length;
  // If the text cannot be copied to a handle, nothing is written.
  if (PtrToHand(text, &value.data, length) != 0 || value.data == nullptr) return;
  WriteStoredTextValue(file, level.n, key, &value);
  // The handle was made here and is disposed here once the text is written.
  DisposeHandle(value.data);
}

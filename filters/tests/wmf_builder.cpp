/*
 * Builds metafiles in memory from records kept as finished byte strings. The header needs the
 * total size and the largest record, so it is worked out only when the bytes are asked for, and
 * the same builder can be asked again.
 */
#include "wmf_builder.h"

#include <algorithm>

namespace filters {
namespace {

void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, uint16_t(x));
  Put16(v, uint16_t(x >> 16));
}

}  // namespace

WmfBuilder& WmfBuilder::Record(uint16_t function, std::initializer_list<int16_t> words) {
  std::vector<uint8_t> r;
  // The size counts the record's own 3 words of size and function, so two parameters give 5.
  Put32(r, uint32_t(3 + words.size()));
  Put16(r, function);
  for (int16_t w : words) Put16(r, uint16_t(w));
  records_.push_back(r);
  return *this;
}

std::vector<uint8_t> WmfBuilder::Bytes() const {
  std::vector<std::vector<uint8_t>> all = records_;
  std::vector<uint8_t> end;
  Put32(end, 3);
  Put16(end, 0);
  all.push_back(end);
  // The total starts with the header's 9 words, and the end record counts towards both figures.
  uint32_t words = 9, largest = 0;
  for (auto& r : all) {
    words += uint32_t(r.size() / 2);
    largest = std::max(largest, uint32_t(r.size() / 2));
  }
  std::vector<uint8_t> m;
  Put16(m, 1);       // in memory
  Put16(m, 9);       // header words
  Put16(m, 0x300);   // version
  Put32(m, words);
  Put16(m, 0);       // objects
  Put32(m, largest);
  Put16(m, 0);
  for (auto& r : all) m.insert(m.end(), r.begin(), r.end());
  return m;
}

std::vector<uint8_t> WmfBuilder::Placeable(bool badChecksum) const {
  std::vector<uint8_t> p;
  Put32(p, 0x9AC6CDD7);
  Put16(p, 0);
  for (int i = 0; i < 4; ++i) Put16(p, uint16_t(i * 100));
  Put16(p, 1440);
  Put32(p, 0);
  uint16_t sum = 0;
  // The checksum is the exclusive or of the ten words before it.
  for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(p[i] | p[i + 1] << 8);
  Put16(p, badChecksum ? uint16_t(sum ^ 1) : sum);
  auto m = Bytes();
  p.insert(p.end(), m.begin(), m.end());
  return p;
}

}  // namespace filters

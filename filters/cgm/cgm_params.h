// The parameters of one binary CGM element, read big-endian in the precisions the
// metafile has set; reading past the element's end marks the read as failed.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace filters {

enum class CgmReal { kFloat32, kFloat64, kFixed32, kFixed64 };

struct CgmPrecisions {
  int integerBits = 16, indexBits = 16, colourBits = 8, colourIndexBits = 8;
  int vdcIntegerBits = 16;
  CgmReal real = CgmReal::kFixed32, vdcReal = CgmReal::kFixed32;
  bool vdcIsReal = false;  // VDC type: real rather than integer
};

// Once a read fails, ok_ stays false, so a caller can read a run of parameters and test ok() once
// at the end. The numeric reads also move to the end on failure, which makes later ones return 0.
class CgmParams {
 public:
  CgmParams(const uint8_t* data, size_t size, const CgmPrecisions& p)
      : data_(data), size_(size), p_(p) {}

  bool ok() const { return ok_; }
  size_t left() const { return size_ - pos_; }
  size_t pos() const { return pos_; }
  const uint8_t* here() const { return data_ + pos_; }
  void Skip(size_t n) {
    if (n > left()) ok_ = false, pos_ = size_;
    else pos_ += n;
  }

  uint64_t Unsigned(int bits) {
    size_t n = static_cast<size_t>(bits / 8);
    // Widths outside 1 to 4 whole bytes fall back to 2 bytes, which also keeps the shift below
    // within range.
    if (n < 1 || n > 4) n = 2;
    if (n > left()) {
      ok_ = false;
      pos_ = size_;
      return 0;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i) v = (v << 8) | data_[pos_ + i];
    pos_ += n;
    return v;
  }
  int64_t Signed(int bits) {
    // The same fallback as in Unsigned, so that the sign bit tested belongs to the width read.
    // With 16 bits, 0xFFFE has the bit 0x8000 set and gives 65534 - 65536 = -2.
    int b = bits / 8 >= 1 && bits / 8 <= 4 ? bits : 16;
    uint64_t v = Unsigned(b);
    uint64_t sign = uint64_t{1} << (b - 1);
    return (v & sign) ? static_cast<int64_t>(v) - static_cast<int64_t>(sign << 1)
                      : static_cast<int64_t>(v);
  }
  int64_t Integer() { return Signed(p_.integerBits); }
  int64_t Index() { return Signed(p_.indexBits); }
  int Enum() { return static_cast<int>(Signed(16)); }
  uint64_t ColourComponent() { return Unsigned(p_.colourBits); }
  uint64_t ColourIndex() { return Unsigned(p_.colourIndexBits); }

  double Real(CgmReal form) {
    switch (form) {
      case CgmReal::kFloat32: {
        uint32_t bits = static_cast<uint32_t>(Unsigned(32));
        float f;
        static_assert(sizeof f == 4);
        std::memcpy(&f, &bits, 4);
        return Finite(f);
      }
      case CgmReal::kFloat64: {
        // Unsigned takes at most 4 bytes, so the high half is read first, in a statement of its
        // own.
        uint64_t bits = (Unsigned(32) << 32);
        bits |= Unsigned(32);
        double d;
        std::memcpy(&d, &bits, 8);
        return Finite(d);
      }
      case CgmReal::kFixed32: {
        // The whole part is signed and the fraction is added upwards: FFFE 8000 is -2 + 0.5 =
        // -1.5. The separate statement fixes the read order, which the operands of + would not.
        double whole = static_cast<double>(Signed(16));
        return whole + static_cast<double>(Unsigned(16)) / 65536.0;
      }
      case CgmReal::kFixed64: {
        double whole = static_cast<double>(Signed(32));
        return whole + static_cast<double>(Unsigned(32)) / 4294967296.0;
      }
    }
    return 0;
  }
  double Real() { return Real(p_.real); }
  double Vdc() {
    return p_.vdcIsReal ? Real(p_.vdcReal) : static_cast<double>(Signed(p_.vdcIntegerBits));
  }
  // The byte count that one Vdc() call takes; its fallback to 2 must stay in step with Unsigned.
  size_t VdcSize() const {
    if (!p_.vdcIsReal) return static_cast<size_t>(p_.vdcIntegerBits / 8 >= 1 && p_.vdcIntegerBits / 8 <= 4 ? p_.vdcIntegerBits / 8 : 2);
    return p_.vdcReal == CgmReal::kFloat32 || p_.vdcReal == CgmReal::kFixed32 ? 4 : 8;
  }

  // A string: a count byte, 255 meaning a 16-bit count follows (its top bit: more parts).
  std::string String() {
    size_t n = static_cast<size_t>(Unsigned(8));
    std::string s;
    if (n == 255) {
      bool more = true;
      while (more && ok_) {
        uint64_t w = Unsigned(16);
        // A count word of 0x8003 means 3 bytes here and another part after them. A failed read
        // gives 0, which ends the loop.
        more = (w & 0x8000) != 0;
        size_t part = static_cast<size_t>(w & 0x7FFF);
        if (part > left()) return ok_ = false, s;
        s.append(reinterpret_cast<const char*>(here()), part);
        pos_ += part;
      }
      return s;
    }
    if (n > left()) return ok_ = false, s;
    s.assign(reinterpret_cast<const char*>(here()), n);
    pos_ += n;
    return s;
  }

 private:
  // Infinities and NaN become 0, so they don't spread through a caller's coordinate arithmetic.
  static double Finite(double d) { return std::isfinite(d) ? d : 0.0; }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  // Held by reference: a precision changed by the owner applies from the next read, and the object
  // must outlive this reader.
  const CgmPrecisions& p_;
  bool ok_ = true;
};

}  // namespace filters

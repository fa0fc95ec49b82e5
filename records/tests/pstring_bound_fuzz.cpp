// Runs the string routines on fuzzed strings into destinations of exactly 256 bytes (and
// serial keys of exactly 10), so that any write past the bound is an ASan error; the
// length bytes of the results are checked against what the routines promise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "letter_hex.h"
#include "number_utils.h"
#include "pstring.h"
#include "serial_key.h"

namespace {

// Hands out the fuzz input byte by byte. Once it is used up, Byte keeps returning zero, so a short
// input still yields complete strings and numbers.
struct Input {
  const uint8_t* data;
  size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  // A Str255 whose length byte and text come from the input (missing bytes are zero).
  std::unique_ptr<unsigned char[]> String() {
    // The block is zeroed and exactly 256 bytes long: a length byte of 255 fills it to index 255,
    // and one byte more is outside the allocation.
    std::unique_ptr<unsigned char[]> s(new unsigned char[256]());
    s[0] = Byte();
    for (int i = 1; i <= s[0]; ++i) s[i] = Byte();
    return s;
  }
};

// Aborts instead of using assert, so the checks also hold in builds that define NDEBUG.
void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

// Runs a chain of operations on one dest, so each starts from what the earlier ones left there. A
// round takes an operation, two strings and a number from the input. It uses up at least the
// operation byte, which is why the loop ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  auto dest = in.String();
  while (in.size > 0) {
    uint8_t op = in.Byte();
    auto a = in.String();
    auto b = in.String();
    // Ranges from -384 to 381, which reaches beyond both ends of a 255-character string.
    int32_t n = int32_t(int8_t(in.Byte())) * 3;  // positions, counts and sizes, also negative
    uint8_t before = dest[0];
    switch (op % 28) {
      case 0:
        PStrCopy(a.get(), dest.get());
        break;
      case 1:
        // The size must not exceed the 256 bytes of dest, so a positive n is folded: 381 becomes
        // 124. Negative sizes go in as they are.
        PStrCopyMax(a.get(), dest.get(), n < 0 ? n : n % 257);
        break;
      case 2:
        PStrCopyIfFits(a.get(), dest.get(), n < 0 ? n : n % 257);
        break;
      case 3:
        PStrCopyPlusZero(dest.get(), a.get());
        break;
      case 4:
        PStrAppend(dest.get(), a.get());
        Check(dest[0] >= before);
        break;
      case 5:
        PStrAppendChar(dest.get(), uint8_t(n));
        break;
      case 6:
        PStrAppendCharW(dest.get(), uint16_t(n));
        break;
      case 7:
        PStrAppendZero(dest.get());
        break;
      case 8:
        PStrConcat2(dest.get(), a.get(), b.get());
        break;
      case 9:
        // dest is both target and first part, so the routine must cope with overlapping arguments.
        // The next two cases put dest last and in the middle.
        PStrConcat3(dest.get(), dest.get(), a.get(), b.get());
        break;
      case 10:
        PStrConcat4(dest.get(), a.get(), b.get(), a.get(), dest.get());
        break;
      case 11:
        PStrConcat5(dest.get(), a.get(), b.get(), dest.get(), a.get(), b.get());
        break;
      case 12:
        PStrInsert(a.get(), dest.get(), n);
        break;
      case 13:
        PStrInsert(dest.get(), dest.get(), n);
        break;
      case 14:
        PStrInsertChar(uint8_t(n), dest.get(), n);
        break;
      case 15:
        PStrInsertCharW(uint16_t(n), dest.get(), n / 2);
        break;
      case 16:
        PStrDelete(dest.get(), n, a[0]);
        Check(dest[0] <= before);
        break;
      case 17:
        PStrTrimTrailingSpaces(dest.get());
        break;
      case 18:
        FoldNameForCompare(dest.get());
        Check(dest[0] <= before);
        break;
      case 19: {
        // Sized to the text plus its terminator, so a read beyond the zero leaves the allocation.
        std::unique_ptr<char[]> c(new char[size_t(a[0]) + 1]);
        std::memcpy(c.get(), a.get() + 1, a[0]);
        c[a[0]] = 0;
        CStrToPStrMax(c.get(), n < 0 ? n : n * 2, dest.get());
        break;
      }
      case 20:
        EncodeLetterHex(dest.get(), a.get());
        Check(dest[0] % 2 == 1);
        break;
      case 21:
        DecodeLetterHex(dest.get(), a.get(), n);
        break;
      case 22: {
        Str255 encoded, decoded;
        EncodeLetterHex(encoded, a.get());
        Check(DecodeLetterHex(decoded, encoded, 255));
        // Only 127 bytes survive the round trip. That fits two letters for each byte plus one more
        // for the odd length checked above: 2 * 127 + 1 = 255.
        Check(decoded[0] == (a[0] > 127 ? 127 : a[0]));
        Check(std::memcmp(decoded + 1, a.get() + 1, decoded[0]) == 0);
        break;
      }
      case 23:
        // The results are ignored: these routines only read, and the run looks for reads out of
        // bounds.
        KeyIsGreater(a.get(), b.get());
        PStrPosChar(a.get(), b[1]);
        PStrPosDoubleChar(a.get(), b[1]);
        break;
      case 24: {
        std::unique_ptr<unsigned char[]> key(new unsigned char[sizeof(SerialKey)]);
        std::memcpy(key.get(), a.get(), sizeof(SerialKey));
        bool valid = IsValidSerialKey(key.get());
        uint64_t value = SerialKeyValue(key.get());
        IncrementSerialKey(key.get());
        TrimSerialKey(key.get());
        // Validity and value were taken before the increment. The largest value is left out
        // because it has no successor to compare with. As trimming comes before the checks, they
        // also show that it keeps the value.
        if (valid && value < kSerialKeyMaxValue) {
          Check(IsValidSerialKey(key.get()));
          Check(SerialKeyValue(key.get()) == value + 1);
        }
        break;
      }
      case 25:
        // The product stays within 32 bits: 384 * 1234567 is about 474 million. The same n is the
        // second argument, so negative and very large ones are tried too.
        NumberToFixedText(extended(int32_t(n) * 1234567) / 1000, int16_t(n), dest.get());
        break;
      case 26:
        PStrCopy(dest.get(), dest.get());
        break;
      case 27:
        // Source and target are the same string, so its length byte changes while it is still the
        // source.
        PStrAppend(dest.get(), dest.get());
        break;
    }
  }
  return 0;
}

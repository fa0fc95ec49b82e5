// Validation ranges put in order by the field's own sort key before they are stored.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc_test_support.h"
#include "field_indexes.h"
#include "kind_keys.h"
#include "sort_orders.h"
#include "structure_catalog.h"

using namespace calc_test;

namespace {

struct Bounds {
  std::string lower, upper;
  bool operator==(const Bounds&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Bounds& b) {
  return out << '"' << b.lower << "\" .. \"" << b.upper << '"';
}

Bounds Ordered(const std::string& fieldKey, const Bounds& in) {
  unsigned char range[kValidationRangeLength + 1] = {};
  range[0] = kValidationRangeLength;
  range[1] = 0x5A;  // reserved: kept as it is
  range[2] = uint8_t(in.lower.size());
  std::memcpy(range + 3, in.lower.data(), in.lower.size());
  range[66] = uint8_t(in.upper.size());
  std::memcpy(range + 67, in.upper.data(), in.upper.size());
  OrderValidationRange(TestFile(), reinterpret_cast<const unsigned char*>(fieldKey.data()), range);
  EXPECT_EQ(range[0], kValidationRangeLength);
  EXPECT_EQ(range[1], 0x5A);
  return {std::string(reinterpret_cast<char*>(range + 3), range[2]),
          std::string(reinterpret_cast<char*>(range + 67), range[66])};
}

class ValidationRangeOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    InitKindKeys();
    InitEngineContexts();
    SetUpTestFile();
    fakes::AddField(TestFile(), "Count", Key(30), 1, 2);  // number
    fakes::AddField(TestFile(), "Word", Key(31), 1, 1);   // text
    fakes::AddField(TestFile(), "Day", Key(32), 1, 3);    // date
  }
};

TEST_F(ValidationRangeOrder, BoundsInTheWrongOrderAreSwappedByTheFieldsSortKey) {
  struct Case {
    std::string field;
    Bounds in, out;
  } cases[] = {
      // Numbers by value, not by their characters.
      {Key(30), {"10", "9"}, {"9", "10"}},
      {Key(30), {"9", "10"}, {"9", "10"}},
      {Key(30), {"-3", "-20"}, {"-20", "-3"}},
      {Key(30), {"5", "5"}, {"5", "5"}},
      // Text by its letters whatever their case.
      {Key(31), {"pear", "Apple"}, {"Apple", "pear"}},
      {Key(31), {"apple", "Pear"}, {"apple", "Pear"}},
      // Dates by day: 12 January 2020 is after 2 November 2019, though it sorts first as text.
      {Key(32), {"1/12/2020", "11/2/2019"}, {"11/2/2019", "1/12/2020"}},
      {Key(32), {"11/2/2019", "1/12/2020"}, {"11/2/2019", "1/12/2020"}},
      // Either bound empty: both go.
      {Key(30), {"", "5"}, {"", ""}},
      {Key(31), {"pear", ""}, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in);
    EXPECT_EQ(Ordered(c.field, c.in), c.out);
  }
}

TEST_F(ValidationRangeOrder, AnUpperBoundSortingLikeAnEmptyTextIsNotSwapped) {
  const std::string dayKey = Key(32);
  const unsigned char* day = reinterpret_cast<const unsigned char*>(dayKey.data());
  const unsigned char notADate[] = {4, 's', 'o', 'o', 'n'};
  ASSERT_FALSE(HasSortKey(TestFile(), day, notADate));  // no date: sorts like nothing
  EXPECT_EQ(Ordered(Key(32), {"12/31/2020", "soon"}), (Bounds{"12/31/2020", "soon"}));
}

}  // namespace

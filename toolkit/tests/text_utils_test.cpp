// Names of duplicates and new files, digits of a text, and cutting with an ellipsis.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

#include "ampersands.h"
#include "fakes.h"
#include "tb_resources.h"
#include "test_support.h"
#include "text_utils.h"
#include "toolkit_fakes.h"

using namespace toolkit_test;

namespace {

// Checks the text helpers on length-prefixed strings, which S and Put convert from and to ordinary
// ones. Most tests walk a table of inputs and expected results, and since the helpers change their
// argument in place, the string is filled again before each call. The copy-name tests also need
// the resource library and the fake dialog manager, because a name that is too long can lead to a
// dialog.
std::string S(const unsigned char* s) {
  return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}
// The text may have at most 255 bytes: the length goes into one byte and the copy has no limit of
// its own.
void Put(const std::string& t, Str255 s) {
  s[0] = uint8_t(t.size());
  std::memcpy(s + 1, t.data(), t.size());
}

class WithLibrary : public WithResourceLibrary {
 protected:
  void SetUp() override {
    // The base version reports a missing library, so it has to be called from here.
    WithResourceLibrary::SetUp();
    fakes::ResetToolkitServices();
  }
};

TEST_F(WithLibrary, CopyNames) {
  struct Case {
    const char* name;
    const char* want;
  } cases[] = {{"Invoices", "Invoices Copy"},
               {"Invoices Copy", "Invoices Copy2"},
               {"Invoices Copy2", "Invoices Copy3"},
               {"Invoices copy", "Invoices copy2"},
               {"Copy", "Copy2"},
               {"Copy9", "Copy10"},
               {"Invoices Copyright", "Invoices Copyright Copy"},
               {"Invoices xCopy", "Invoices xCopy Copy"},
               {"Copy 2", "Copy 2 Copy"}};
  for (const Case& c : cases) {
    Str255 name;
    Put(c.name, name);
    MakeCopyName(name, 63, nullptr);
    EXPECT_EQ(c.want, S(name)) << c.name;
  }
}

TEST_F(WithLibrary, CopyNameCutWithoutTestAndRepeatedWhileTaken) {
  Str255 name;
  Put("abcdefgh", name);
  // The full name, abcdefgh Copy, has 13 characters. Without a test for taken names it is simply
  // cut to 10.
  MakeCopyName(name, 10, nullptr);
  EXPECT_EQ("abcdefgh C", S(name));
  // Static so that the lambda can use it without a capture; a lambda with a capture would not
  // convert to a plain function pointer.
  static std::set<std::string> taken;
  taken = {"Report Copy", "Report Copy2"};
  Put("Report", name);
  MakeCopyName(name, 63, [](ConstStr255Param n) { return taken.count(S(n)) > 0; });
  EXPECT_EQ("Report Copy3", S(name));
}

TEST_F(WithLibrary, TooLongCopyNameWithATestAsksTheUser) {
  fakes::ModalItems().push_back(1);
  Str255 name;
  Put("abcdefgh", name);
  // Nothing is taken, so the length alone, 13 against 10, brings up the dialog.
  MakeCopyName(name, 10, [](ConstStr255Param) { return false; });
  EXPECT_EQ("abcdefgh C", S(name));  // the edited field's text, at most 10 characters
  const auto& log = fakes::Log();
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "GetNewDialog 5041 0"));
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "DisableDialogClose"));
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "LimitDialogItemText 2 10"));
  EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "ModalDialog 1"));
}

TEST(StringToLongDigits, Readings) {
  struct Case {
    const char* text;
    int32_t want;
  } cases[] = {
      {"", 0},     {"abc", 0},      {"12", 12},  {"-12", -12}, {"0-12", -12},         {"00-7", -7},
      {"1-2", 12}, {"a1b2c3", 123}, {"- 5", -5}, {"5-", 5},    {"(408) 555", 408555}, {"-0", 0}};
  for (const Case& c : cases) {
    Str255 s;
    Put(c.text, s);
    // Characters other than digits are skipped, and a minus counts only while the value is still
    // zero: 0-12 gives -12, but 1-2 gives 12.
    EXPECT_EQ(c.want, StringToLongDigits(s)) << c.text;
  }
}

TEST(TruncateWithEllipsis, Lengths) {
  struct Case {
    const char* text;
    int16_t n;
    const char* want;
  } cases[] = {{"0123456789", 10, "0123456789"},
               {"0123456789A", 10, "0123456..."},
               {"abc", 5, "abc"},
               {"abcdef", 3, "..."}};
  for (const Case& c : cases) {
    Str255 s;
    Put(c.text, s);
    // The limit includes the dots: 11 characters cut to 10 keep 7 and add 3, while exactly 10 stay
    // whole. A limit of 3 leaves only dots.
    TruncateWithEllipsis(s, c.n);
    EXPECT_EQ(c.want, S(s)) << c.text;
  }
}

TEST(Ampersands, DoubledAndStripped) {
  struct Case {
    const char* text;
    const char* doubled;
    const char* stripped;
    const char* strippedKeeping;
  } cases[] = {{"", "", "", ""},
               {"Sales & Costs", "Sales && Costs", "Sales  Costs", "Sales  Costs"},
               {"&File", "&&File", "File", "File"},
               {"A&&B", "A&&&&B", "AB", "A&B"},
               {"end&", "end&&", "end", "end"}};
  for (const Case& c : cases) {
    Str255 s;
    Put(c.text, s);
    DoubleAmpersands(s);
    EXPECT_EQ(c.doubled, S(s)) << c.text;
    Put(c.text, s);
    StripAmpersands(s, false);
    EXPECT_EQ(c.stripped, S(s)) << c.text;
    Put(c.text, s);
    // With true, a pair leaves one ampersand and a single one goes; with false, all of them go.
    StripAmpersands(s, true);
    EXPECT_EQ(c.strippedKeeping, S(s)) << c.text;
  }
  // A doubled name shown in a menu reads back as the name.
  Str255 s;
  Put("R&D && Co", s);
  // Each ampersand becomes a pair, giving R&&D &&&& Co, and stripping turns each pair back into
  // one.
  DoubleAmpersands(s);
  StripAmpersands(s, true);
  EXPECT_EQ("R&D && Co", S(s));
  // Doubling never runs past 255 bytes.
  std::string amps(200, '&');
  Put(amps.c_str(), s);
  DoubleAmpersands(s);
  // Doubling all 200 would need 400 bytes, more than the length byte can hold.
  EXPECT_EQ(255, s[0]);
}

}  // namespace

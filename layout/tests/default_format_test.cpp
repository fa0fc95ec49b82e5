// The default format: a new file's defaults, loading for a local file and for a guest, and
// storing attribute groups into the stored record (checked against Python's struct).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "default_format.h"
#include "file_record.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "selection_format.h"
#include "stored_record_access.h"
#include "tb_fonts.h"
#include "test_resources.h"

namespace {

// Loads the global gDefaultFormat from a stored record, or from program defaults when there is
// none, and checks both the memory and the bytes written back. The fixture points the file's store
// numbers at one local store; the guest test moves only mainFile to a second one. Named fixtures
// supply the same format in stored and in memory form. gDefaultFormat outlives a single load, so
// tests that depend on its earlier content fill it first. The fakes' log tells whether defaults
// were made, and is cleared just before the call under test.
const std::string kDefaultKey = std::string("\x02\x01\x18", 3);

class DefaultFormatTest : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    ASSERT_TRUE(UseTestStringLists());
    // With one store behind these numbers the file counts as local: its settings are read and
    // written in the same place.
    file.mainFile = file.settingsStore = file.temporaryStore = file.userStateStore =
        file.settingsWriteStore = store.number();
  }
  void TearDown() override {
    ForgetLayoutState(&file);
    LayoutStoreTest::TearDown();
  }
  std::string StoredDefault(FileNumber n) {
    unsigned char data[kMaxRecordData];
    int16_t length = 0;
    // A marker text keeps an absent record apart from one that is there but empty.
    if (!DbGetData(n, K(kDefaultKey), data, &length)) return "<missing>";
    return std::string(reinterpret_cast<char*>(data), size_t(length));
  }
  void PutStoredDefault(FileNumber n, const std::string& bytes) {
    ASSERT_TRUE(DbPutData(n, K(kDefaultKey), bytes.data(), int16_t(bytes.size())));
  }
  FileRecord file = {};
};

// The first byte holds the length and the text starts at the second, so no terminating zero is
// looked for.
std::string Text(const uint8_t* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

}  // namespace

TEST_F(DefaultFormatTest, ANewFileGetsTheProgramDefaultsStored) {
  fakes::SetDefaultTextFont(21, 12);
  // Two fonts are in the list already, so font 21 becomes entry 2 counting from zero. The format
  // stores that place in the list, not the font number.
  fakes::FileFonts() = {1, 5};
  LoadDefaultFormat(&file);
  const DefaultFormat& f = gDefaultFormat;
  EXPECT_EQ(f.text.font, 2);  // the default font, added as the file's third
  EXPECT_EQ(f.text.size, 12);
  EXPECT_EQ(f.text.style, 0);
  EXPECT_EQ(f.text.flags, 9);
  EXPECT_EQ(f.text.colour.red | f.text.colour.green | f.text.colour.blue, 0);
  // Measured in the default font (21, the file's third) at 12 points.
  int16_t ascent = 0, descent = 0, leading = 0, widths[256];
  // The expected measures are asked for here rather than written as numbers, so the check follows
  // whatever the font reports.
  ML_GetFontMeasures(21, 12, 0, &ascent, &descent, &leading, widths);
  EXPECT_EQ(f.text.ascent, ascent);
  EXPECT_EQ(f.text.lineHeight, ascent + descent + leading);
  EXPECT_EQ(f.number.digits, 2);
  EXPECT_EQ(f.number.flags & 1, 1);
  EXPECT_EQ(f.number.negativeColour.red, 255);
  EXPECT_EQ(Text(f.number.trueText), "Yes");
  EXPECT_EQ(Text(f.number.falseText), "No");
  EXPECT_EQ(f.date.kind, 0);
  EXPECT_EQ(f.time.flags & 0x0F, 15);
  EXPECT_EQ(f.time.minuteLead, 1);
  EXPECT_EQ(f.graphic, 5);
  EXPECT_EQ(f.pen.pattern, 2);
  EXPECT_EQ(f.pen.width, 1);
  EXPECT_EQ(f.pen.colour.red | f.pen.colour.green | f.pen.colour.blue, 0);
  EXPECT_EQ(f.fill.pattern, 1);
  EXPECT_EQ(f.fill.colour.red, 255);
  EXPECT_EQ(f.baseline.pattern, 7);
  EXPECT_EQ(f.repetitions, 1);
  // The system font goes into the file's list last.
  EXPECT_EQ(fakes::Log().back(), "FileFontIndex 1");
  // Stored in the window store, big-endian.
  std::string stored = StoredDefault(file.settingsWriteStore);
  // The size has to be asserted first: substr throws when its start lies beyond the end of the
  // string.
  ASSERT_EQ(stored.size(), 460u);
  // Font 2 and size 12 as two-byte numbers, high byte first. The explicit length is needed because
  // the literal begins with a zero byte and would otherwise make an empty string.
  EXPECT_EQ(stored.substr(0, 4), std::string("\x00\x02\x00\x0C", 4));
  EXPECT_EQ(stored.substr(8, 2), std::string("\x00\x09", 2));
  EXPECT_EQ(stored.substr(308, 2), std::string("\x00\x02", 2));  // digits
  // The graphic number 5 in two bytes, then pen pattern 2, pen width 1 and the zero bytes of a
  // black pen.
  EXPECT_EQ(stored.substr(410, 8), std::string("\x00\x05\x02\x01\x00\x00\x00\x00", 8));
  EXPECT_EQ(stored.substr(450, 2), std::string("\x00\x01", 2));
  // The window's pen and fill copy.
  EXPECT_EQ(std::memcmp(LayoutStateOf(&file)->penAndFill, &f.pen, 12), 0);
}

TEST_F(DefaultFormatTest, LoadingClearsWhatTheLastSelectionLeft) {
  AddAttribute(&gMixedAttributes, kFontAttribute);
  AddAttribute(&gMixedAttributes, kPortalSetupAttribute);
  // The set has five bytes, 40 bits, so 39 is the highest number it can hold; clearing must reach
  // the last bit.
  AddAttribute(&gMixedAttributes, 39);
  // The members checked below start out non-zero, so a zero after loading can only come from the
  // load.
  gSelectionSummary = {3, 0x0801, 0x3A, 0x3E, 0x0002, 0x0008, {3, 1, 2, 3}};
  LoadDefaultFormat(&file);
  const FormatAttributeSet none{};
  EXPECT_EQ(std::memcmp(&gMixedAttributes, &none, sizeof none), 0);
  EXPECT_EQ(gSelectionSummary.fieldCount, 0);
  EXPECT_EQ(gSelectionSummary.objectTypeMask, 0);
  EXPECT_EQ(gSelectionSummary.fieldKindMask, 0);
  EXPECT_EQ(gSelectionSummary.resultTypeMask, 0);
  EXPECT_EQ(gSelectionSummary.optionFlags, 0);
  EXPECT_EQ(gSelectionSummary.textOptions, 0);
}

TEST_F(DefaultFormatTest, AStoredDefaultIsLoadedAsStored) {
  const Fixture& before = FixtureNamed("default_before");
  PutStoredDefault(file.settingsStore, before.stored);
  fakes::Log().clear();
  LoadDefaultFormat(&file);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&gDefaultFormat), 460), before.memory);
  EXPECT_TRUE(fakes::Log().empty());  // no defaults made
}

TEST_F(DefaultFormatTest, AShortStoredRecordFillsItsOwnLengthAndALongOneIsDamage) {
  const Fixture& before = FixtureNamed("default_before");
  const Fixture& memory = FixtureNamed("default_memory");
  // Memory is filled with a different format first, which makes bytes the short record does not
  // cover recognisable afterwards.
  std::memcpy(&gDefaultFormat, memory.memory.data(), 460);
  // 290 bytes: the text format and paragraph style; the rest keeps what memory held.
  PutStoredDefault(file.settingsStore, before.stored.substr(0, 290));
  LoadDefaultFormat(&file);
  std::string now(reinterpret_cast<char*>(&gDefaultFormat), 460);
  EXPECT_EQ(now.substr(0, 290), before.memory.substr(0, 290));
  EXPECT_EQ(now.substr(290), memory.memory.substr(290));
  // 461 bytes: damaged, and the defaults are made instead.
  PutStoredDefault(file.settingsStore, before.stored + "x");
  fakes::Log().clear();
  unsigned char format[460];
  std::memcpy(format, memory.memory.data(), 460);
  // The read is called directly to see the refusal itself: one byte over 460 gives false and one
  // alert, and the caller's buffer stays as it was.
  EXPECT_FALSE(DbGetDefaultFormat(file.settingsStore, K(kDefaultKey), format));
  EXPECT_EQ(DamageAlerts(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(format), 460), memory.memory);
}

TEST_F(DefaultFormatTest, AGuestCopiesTheHostsRecordIntoItsWindowStoreOnce) {
  LocalStore host("layout_test_host.kpl");
  ASSERT_TRUE(host.created());
  file.mainFile = host.number();  // a guest: settings are read from another store
  const Fixture& before = FixtureNamed("default_before");
  PutStoredDefault(host.number(), before.stored);
  LoadDefaultFormat(&file);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&gDefaultFormat), 460), before.memory);
  EXPECT_EQ(StoredDefault(file.settingsWriteStore), before.stored);
  // The next load finds the local copy: the host's record is not needed.
  DbDelete(host.number(), K(kDefaultKey));
  // Wiped so that the bytes left by the first load cannot pass for the result of the second.
  std::memset(&gDefaultFormat, 0, sizeof gDefaultFormat);
  fakes::Log().clear();
  LoadDefaultFormat(&file);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&gDefaultFormat), 460), before.memory);
  EXPECT_TRUE(fakes::Log().empty());
}

TEST_F(DefaultFormatTest, StoringAGroupChangesOnlyItsBytes) {
  const Fixture& before = FixtureNamed("default_before");
  const Fixture& memory = FixtureNamed("default_memory");
  struct Case {
    FormatAttribute attribute;
    const char* expected;
    bool redraw;
  };
  const Case cases[] = {{24, "default_after_24", false},
                        {11, "default_after_11", true},
                        {13, "default_after_13", false}};
  for (const Case& c : cases) {
    // Each case starts from the same stored record; otherwise the group stored by one case would
    // show up in the next one's bytes.
    PutStoredDefault(file.settingsWriteStore, before.stored);
    // Memory and record come from different fixtures, so a group copied by mistake would change
    // the stored bytes.
    std::memcpy(&gDefaultFormat, memory.memory.data(), 460);
    file.mode = kLayoutMode;
    FormatAttributeSet set;
    ClearAttributeSet(&set);
    AddAttribute(&set, c.attribute);
    fakes::Log().clear();
    StoreDefaultFormat(&set, &file);
    EXPECT_EQ(StoredDefault(file.settingsWriteStore), FixtureNamed(c.expected).stored)
        << c.attribute;
    // The log may be empty, and back() on an empty container is undefined, so emptiness is tested
    // first.
    bool redrawn = !fakes::Log().empty() && fakes::Log().back() == "DrawStatusFormatPanel";
    EXPECT_EQ(redrawn, c.redraw) << c.attribute;
  }
  // Without a stored record nothing is written.
  DbDelete(file.settingsWriteStore, K(kDefaultKey));
  FormatAttributeSet all;
  ClearAttributeSet(&all);
  // Even a wide range of groups creates no record: storing only alters one that exists, while
  // loading is what makes it.
  AddAttributeRange(&all, 10, 29);
  StoreDefaultFormat(&all, &file);
  EXPECT_EQ(StoredDefault(file.settingsWriteStore), "<missing>");
}

TEST(FormatAttributes, SetBitsAreNumberModEightOfByteNumberDivEight) {
  FormatAttributeSet set;
  ClearAttributeSet(&set);
  AddAttribute(&set, 24);
  AddAttribute(&set, 5);
  AddAttribute(&set, 40);  // outside: ignored
  AddAttribute(&set, -1);
  // Number 5 is bit 5 of byte 0, 0x20. Number 24 is 24 / 8 = byte 3, 24 % 8 = bit 0, 0x01. Numbers
  // 40 and -1 leave no trace.
  const uint8_t expected[5] = {0x20, 0, 0, 0x01, 0};
  EXPECT_EQ(std::memcmp(set.bits, expected, 5), 0);
  EXPECT_TRUE(AttributeInSet(&set, 24));
  EXPECT_FALSE(AttributeInSet(&set, 25));
  EXPECT_FALSE(AttributeInSet(&set, 40));
}

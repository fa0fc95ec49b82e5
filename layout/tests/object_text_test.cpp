// The texts of text objects over a real local store: short and long texts, style runs,
// a missing or damaged record, and the data key a new object takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "field_values.h"
#include "kind_keys.h"
#include "layout_objects.h"
#include "layout_test_store.h"
#include "object_records.h"
#include "stored_record_access.h"

namespace {

constexpr int kRunSize = 20;

class ObjectText : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    // The key constants that name a text's style entries, as the start-up sequence makes them.
    InitKindKeys();
    slot_ = LoadLayout(MakeLayoutLevel(5, nullptr));
    ASSERT_GE(slot_, 0);
  }
  static LayoutObject NewText() {
    LayoutObject o{};
    o.objectType = kTextObject;
    o.portalIndex = -1;
    return o;
  }
  // Two runs, every byte told apart, in memory order: count, then 20 bytes a run.
  static Handle TwoRuns() {
    std::string runs(2 + 2 * kRunSize, '\0');
    int16_t count = 2;
    std::memcpy(runs.data(), &count, 2);
    for (int i = 0; i < 2 * kRunSize; ++i) runs[size_t(2 + i)] = char(i * 7 + 1);
    int32_t secondStart = 3;  // where the second run starts
    std::memcpy(runs.data() + 2 + kRunSize, &secondStart, 4);
    int32_t firstStart = 0;
    std::memcpy(runs.data() + 2, &firstStart, 4);
    return HandleOf(runs);
  }
  bool Write(LayoutObject* o, const std::string& text, Handle runs = nullptr) {
    FieldValue v{};
    v.data = HandleOf(text);
    v.length = int32_t(text.size());
    v.styleRuns = runs;
    v.styleMask = runs != nullptr ? kStyleRunMask : 0;
    v.runsInMemoryOrder = 1;
    bool written = WriteObjectText(&v, o, slot_, &file_);
    DisposeHandle(v.data);
    return written;
  }
  // Reads the text back: whether it was found, its bytes, and its runs ("" for none).
  bool Read(const LayoutObject* o, std::string* text, std::string* runs) {
    FieldValue v{};
    v.data = NewHandle(0);
    v.length = 99;
    bool found = ReadObjectText(&v, o, slot_, &file_);
    *text = std::string(*v.data, size_t(v.length));
    *runs = v.styleRuns != nullptr ? HandleBytes(v.styleRuns) : "";
    EXPECT_TRUE(!found || v.holder == &file_);
    DisposeFieldValue(&v);
    DisposeHandle(v.data);
    return found;
  }
  int16_t slot_ = -1;
  FileRecord file_{};
};

TEST_F(ObjectText, TextsAndRunsReadBackAsWritten) {
  struct Case {
    const char* name;
    std::string text;
    bool styled;
  };
  const Case cases[] = {
      {"short", "Invoice", false},
      {"exactly 255 bytes", std::string(255, 'x'), false},
      {"longer than a short record", std::string(300, 'a') + "end", false},
      {"styled short", "Bold then plain", true},
      {"styled long", std::string(700, 'q'), true},
  };
  for (const Case& c : cases) {
    LayoutObject o = NewText();
    Handle runs = c.styled ? TwoRuns() : nullptr;
    std::string written = runs != nullptr ? HandleBytes(runs) : "";
    ASSERT_TRUE(Write(&o, c.text, runs)) << c.name;
    // The caller's runs stay in memory order.
    if (runs != nullptr) EXPECT_EQ(HandleBytes(runs), written) << c.name;
    std::string text, readRuns;
    EXPECT_TRUE(Read(&o, &text, &readRuns)) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(readRuns, written) << c.name;
    if (runs != nullptr) DisposeHandle(runs);
  }
}

TEST_F(ObjectText, ANewObjectTakesADataKeyThatKeysItsText) {
  LayoutObject a = NewText(), b = NewText();
  ASSERT_EQ(a.dataKey[0], 0);
  ASSERT_TRUE(Write(&a, "First"));
  ASSERT_TRUE(Write(&b, "Second"));
  EXPECT_GT(a.dataKey[0], 0);
  EXPECT_NE(std::string(reinterpret_cast<char*>(a.dataKey), a.dataKey[0] + 1u),
            std::string(reinterpret_cast<char*>(b.dataKey), b.dataKey[0] + 1u));
  EXPECT_TRUE(DbExists(TextLevelNumber(), a.dataKey));
  std::string text, runs;
  EXPECT_TRUE(Read(&a, &text, &runs));
  EXPECT_EQ(text, "First");
  // A shorter text replaces a longer styled one whole, runs and all.
  Handle two = TwoRuns();
  ASSERT_TRUE(Write(&b, std::string(400, 'z'), two));
  DisposeHandle(two);
  ASSERT_TRUE(Write(&b, "Plain"));
  EXPECT_TRUE(Read(&b, &text, &runs));
  EXPECT_EQ(text, "Plain");
  EXPECT_EQ(runs, "");
}

TEST_F(ObjectText, MissingEmptiedOrDamagedTextsReadAsFalseAndEmpty) {
  std::string text, runs;
  // No data key, and a data key without a record.
  LayoutObject none = NewText();
  EXPECT_FALSE(Read(&none, &text, &runs));
  EXPECT_EQ(text, "");
  LayoutObject missing = NewText();
  ASSERT_TRUE(TakeObjectDataKey(&missing, slot_));
  EXPECT_FALSE(Read(&missing, &text, &runs));
  EXPECT_EQ(text, "");
  // An empty text deletes the record.
  LayoutObject emptied = NewText();
  ASSERT_TRUE(Write(&emptied, "Gone soon"));
  ASSERT_TRUE(Write(&emptied, ""));
  EXPECT_FALSE(DbExists(TextLevelNumber(), emptied.dataKey));
  EXPECT_FALSE(Read(&emptied, &text, &runs));
  EXPECT_EQ(text, "");
  // A damaged big record: a level under the text's key that holds no big record.
  LayoutObject damaged = NewText();
  ASSERT_TRUE(TakeObjectDataKey(&damaged, slot_));
  ASSERT_TRUE(SelectCachedLayout(slot_));
  FileNumber inner = kNoFileNumber;
  NewFileNumber(&inner);
  DbPutPtr(TextLevelNumber(), damaged.dataKey, inner);
  const std::string junk("\x01\x09", 2), bad("\x03" "bad", 4);
  ASSERT_TRUE(DbPut(inner, reinterpret_cast<const unsigned char*>(junk.data()),
                    reinterpret_cast<const unsigned char*>(bad.data())));
  FreeFileNumber(inner);
  EXPECT_FALSE(Read(&damaged, &text, &runs));
  EXPECT_EQ(text, "");
  EXPECT_EQ(runs, "");
}

}  // namespace

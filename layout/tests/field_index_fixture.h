// What the field index tests share: a window over a real local store showing a layout made
// of given objects, its index walked record by record, and objects made in memory form.
#pragma once

#include <cstring>
#include <fstream>
#include <functional>

#include "browse_fakes.h"
#include "draw_hints.h"
#include "field_index.h"
#include "kind_keys.h"
#include "layout_objects.h"
#include "layout_switching.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "object_text_records.h"
#include "scoped_file_number.h"
#include "stored_byte_order.h"
#include "tab_order.h"
#include "tb_memory.h"

namespace {

// Writes two lower-case digits per byte, high half first, so {2, 1, 5} becomes "020105". Expected
// strings in the tests are compared in exactly this form.
inline std::string Hex(const unsigned char* bytes, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) out += {digits[bytes[i] >> 4], digits[bytes[i] & 15]};
  return out;
}

// The first three members hold raw bytes already turned back from hex, the objects in stored byte
// order, ready for ShowStored. The entries stay hex text because StoredIndex produces text too.
struct IndexFixture {
  std::string objects, textKey, text;
  std::vector<std::string> entries;
};

// An unset variable or a file that cannot be opened gives an empty fixture, not an error, so a
// caller has to check the entries before comparing.
inline IndexFixture ReadIndexFixture() {
  IndexFixture f;
  const char* dir = std::getenv("TESSORY_BUILD_DIR");
  if (dir == nullptr) return f;
  std::ifstream in(std::string(dir) + "/layout/tests/data/field_index_fixture.txt");
  std::string what, a, b;
  while (in >> what) {
    if (what == "objects") in >> a, f.objects = Unhex(a);
    if (what == "text") in >> a >> b, f.textKey = Unhex(a), f.text = Unhex(b);
    if (what == "entry") in >> a >> b, f.entries.push_back(a + " " + b);
  }
  return f;
}

class FieldIndexTest : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    // Texts remembered by an earlier test would otherwise be written into this test's layout by
    // WriteTexts.
    objecttext::ClearObjectTexts();
    OpenAsFile(&file_);
  }
  void TearDown() override {
    // The window lets go of its layouts and state while the store behind them still stands; the
    // base class takes its turn last.
    CloseFileLayouts(&file_);
    ForgetLayoutState(&file_);
    LayoutStoreTest::TearDown();
  }

  // A layout of these objects (memory form) shown by the window, its index rebuilt.
  void Show(std::vector<LayoutObject> objects) {
    std::string stored;
    for (LayoutObject o : objects) {
      // The swap works in place, so it is done on the loop's own copy. The records then follow
      // each other without gaps.
      SwapLayoutObject(reinterpret_cast<unsigned char*>(&o));
      stored += std::string(reinterpret_cast<const char*>(&o), sizeof o);
    }
    ShowStored(stored);
  }
  // The texts remembered so far, written into the layout of key.
  void WriteTexts(const std::string& key) {
    ScopedFileNumber layouts;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    ASSERT_TRUE(DbFindPtr(store.number(), levelsKey, layouts.n));
    ASSERT_TRUE(objecttext::WriteObjectTexts(layouts.n, K(key)));
  }
  // The texts go in before the switch, so that they are already there when the layout is read.
  // Tests look at the index right after this call without asking for a rebuild.
  void ShowStored(const std::string& stored) {
    layoutKey_ = MakeLayout(1, stored);
    WriteTexts(layoutKey_);
    SwitchToLayout(&file_, K(layoutKey_));
  }
  // Hands out a copy. An index at or past the count fails the test and yields a zeroed object
  // instead of reading beyond the array.
  LayoutObject ObjectAt(int16_t i) {
    int16_t count = 0;
    Handle h = CachedLayoutObjects(LayoutStateOf(&file_)->layoutSlot, &count);
    EXPECT_LT(i, count);
    return h != nullptr && i < count ? *LayoutObjectAt(i, h) : LayoutObject{};
  }

  // Every record below the index level as "key/key/... value".
  std::vector<std::string> StoredIndex() {
    std::vector<std::string> out;
    ScopedFileNumber level, index;
    KindKey indexKey;
    MakeKindKey(indexKey, kFieldIndexKind);
    if (!OpenCachedLayoutLevel(level.n, LayoutStateOf(&file_)->layoutSlot) ||
        !DbFindPtr(level.n, indexKey, index.n))
      return out;
    // A std::function rather than a plain lambda, because the walk calls itself for each level
    // below.
    std::function<void(FileNumber, const std::string&)> walk = [&](FileNumber n, const std::string& path) {
      unsigned char key[256];
      // Rewinding stands on the kind-0 key once the key constants are made, and the keys
      // that follow skip it: a field numbered 0 is an entry too.
      KindKey first;
      MakeKindKey(first, 0);
      bool takeFirst = RewindKey[0] != 0 && DbExists(n, first);
      DbRewind(n);
      while (takeFirst || DbNextKey(n, key)) {
        if (takeFirst) std::memcpy(key, first, size_t(first[0]) + 1);
        takeFirst = false;
        std::string here = path + (path.empty() ? "" : "/") + Hex(key, size_t(key[0]) + 1);
        ScopedFileNumber child;
        // A key with a level below it is descended into; one without is a record and gives one
        // line of output.
        if (DbFindPtr(n, key, child.n)) {
          walk(child.n, here);
        } else {
          unsigned char data[kMaxRecordData];
          int16_t length = 0;
          DbGetData(n, key, data, &length);
          out.push_back(here + " " + (length == 0 ? "-" : Hex(data, size_t(length))));
        }
        // The value is thrown away. The read puts n back on this key, so that the next DbNextKey
        // goes on from here.
        unsigned char ignored[256];
        DbGet(n, key, ignored);
      }
    };
    walk(index.n, "");
    return out;
  }

  // Gives the objects their tab numbers and rebuilds the index and tab order.
  void SetTabNumbers(const std::vector<std::pair<int16_t, std::vector<int16_t>>>& numbers) {
    int16_t count = 0;
    const int16_t slot = LayoutStateOf(&file_)->layoutSlot;
    for (const auto& [index, values] : numbers) {
      Handle h = CachedLayoutObjects(slot, &count);
      ASSERT_LT(index, count);
      Handle array = NewHandle(Size(values.size() * 2));
      if (!values.empty()) std::memcpy(*array, values.data(), values.size() * 2);
      // The object is changed as a copy and put back through a handle fetched anew, since the
      // write in between may move or replace the cached block.
      LayoutObject o = *LayoutObjectAt(index, h);
      WriteObjectTabNumbers(&array, &o, &file_);
      *LayoutObjectAt(index, CachedLayoutObjects(slot, &count)) = o;
    }
    SaveCachedLayoutObjects(slot);
    RebuildLayoutFieldIndex(&file_);
  }

  FileRecord file_{};
  std::string layoutKey_;
};

// A length byte of 2, then 1, then the number: three bytes in all, which is why callers copy
// exactly 3. Relationship ids in these tests have the same form.
inline std::string FieldKey(uint8_t n) { return std::string{'\x02', '\x01', char(n)}; }

inline LayoutObject Field(Rect bounds, uint8_t n, int16_t repetitions = 1, uint8_t relationship = 0) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = kFieldObject;
  o.portalIndex = -1;
  o.field.repetitions = repetitions;
  o.field.fieldKind = 1;
  o.field.resultType = 1;
  std::memcpy(o.field.fieldKey, FieldKey(n).data(), 3);
  // Relationship 0 leaves the id zeroed, so its length byte is 0 and the field counts as the
  // file's own.
  if (relationship != 0) std::memcpy(o.field.relationshipId, FieldKey(relationship).data(), 3);
  return o;
}

inline LayoutObject Shape(uint8_t type, Rect bounds, uint8_t fillPattern, uint8_t penWidth = 1) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = type;
  o.portalIndex = -1;
  o.shape.pen = {kSolidPattern, penWidth, {0, 0, 0, 0}};
  o.shape.fill = {fillPattern, 0, {0x80, 0x80, 0xFF, 0}};
  return o;
}

}  // namespace

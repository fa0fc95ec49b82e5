// A translated file's recorded value lists reach its layouts: every layout's field objects
// of a recorded field show the list, when the user may change the layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "layout_fakes.h"
#include "new_layout_scene.h"
#include "recorded_field_formats.h"
#include "stored_byte_order.h"

namespace {

const std::string kList("\x02\x01\x07", 3);

class RecordedFormatLayouts : public NewLayoutScene {
 protected:
  void SetUp() override {
    NewLayoutScene::SetUp();
    keys = Define({{"Name", 1, 1, 1}, {"Colour", 1, 1, 1}});
    InstallRecordedFormatLayouts();
  }
  void TearDown() override {
    SetRecordedFormatLayouts(nullptr);
    fakes::SetLayoutDesignAllowed(true);
    NewLayoutScene::TearDown();
  }
  // A field object of the field in its stored form.
  static std::string StoredField(const std::string& fieldKey, uint8_t displayStyle, int16_t top) {
    LayoutObject o{};
    o.bounds = Rect{10, top, 110, int16_t(top + 20)};
    o.spareBounds = o.bounds;
    o.objectType = kFieldObject;
    o.portalIndex = -1;
    o.field.repetitions = 1;
    o.field.displayStyle = displayStyle;
    std::memcpy(o.field.fieldKey, fieldKey.data(), fieldKey.size());
    SwapLayoutObject(reinterpret_cast<unsigned char*>(&o));
    return std::string(reinterpret_cast<const char*>(&o), sizeof o);
  }
  struct Shown {
    std::string field;
    uint8_t displayStyle;
    std::string list;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> ShownOn(const std::string& layout) {
    SwitchToLayout(file, K(layout));
    std::vector<Shown> out;
    for (const LayoutObject& o : Objects()) {
      unsigned char style[kFieldStyleSize] = {};
      ReadObjectStyle(style, &o, LayoutStateOf(file)->layoutSlot);
      const unsigned char* list = style + kStyleValueList;
      out.push_back({std::string(reinterpret_cast<const char*>(o.field.fieldKey), o.field.fieldKey[0] + 1u),
                     o.field.displayStyle, std::string(reinterpret_cast<const char*>(list), list[0] + 1u)});
    }
    CloseCurrentLayout(file);
    return out;
  }
  void MakeTwoLayouts() {
    first = MakeLayout(1, StoredField(keys[0], 0, 10) + StoredField(keys[1], 0, 40) +
                              StoredField(keys[1], 3, 70));
    second = MakeLayout(2, StoredField(keys[1], 0, 10));
    SwitchToLayout(file, K(first));
  }

  std::vector<std::string> keys;
  std::string first, second;
};

TEST_F(RecordedFormatLayouts, EveryLayoutsObjectsOfTheFieldShowItsList) {
  MakeTwoLayouts();
  ASSERT_TRUE(RecordFieldValueList(file, K(keys[1]), K(kList)));
  EXPECT_EQ(3, ApplyRecordedFieldFormats(file));
  const std::string none(1, '\0');
  // A standard field becomes a pop-up list; a field shown as check boxes keeps its style.
  EXPECT_EQ((std::vector<Shown>{{keys[0], 0, none}, {keys[1], 1, kList}, {keys[1], 3, kList}}),
            ShownOn(first));
  EXPECT_EQ((std::vector<Shown>{{keys[1], 1, kList}}), ShownOn(second));
  EXPECT_FALSE(FieldFormatsRecorded(file));
}

// A user who may not change the layouts leaves them as they are; the recording goes anyway.
TEST_F(RecordedFormatLayouts, LayoutsTheUserMayNotChangeKeepTheirObjects) {
  MakeTwoLayouts();
  ASSERT_TRUE(RecordFieldValueList(file, K(keys[1]), K(kList)));
  fakes::SetLayoutDesignAllowed(false);
  EXPECT_EQ(0, ApplyRecordedFieldFormats(file));
  fakes::SetLayoutDesignAllowed(true);
  const std::string none(1, '\0');
  EXPECT_EQ((std::vector<Shown>{{keys[1], 0, none}}), ShownOn(second));
  EXPECT_FALSE(FieldFormatsRecorded(file));
}

}  // namespace

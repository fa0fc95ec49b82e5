// A new file's first layout as the shell makes it: a quiet New Layout, the window's opening
// making it current, then the standard form over every field. Over a real local store.
#include <gtest/gtest.h>

#include <map>

#include "layout_commands.h"
#include "layout_storage.h"
#include "new_layout_objects.h"
#include "new_layout_scene.h"

namespace {

class NewFileLayoutTest : public NewLayoutScene {};

TEST_F(NewFileLayoutTest, OneStandardLayoutWithAFieldAndALabelPerField) {
  const std::vector<SceneField> fields = EveryTypeOfField();
  const std::vector<std::string> keys = Define(fields);
  unsigned char key[kLayoutKeyMax + 1] = {0};
  uint8_t kind = 0;
  ASSERT_TRUE(NewLayout(file, true, key, &kind));
  ASSERT_TRUE(OpenFileLayouts(nullptr, file));
  EXPECT_TRUE(SameLayoutKey(LayoutStateOf(file)->currentLayoutKey, key));
  const unsigned char kindZero[3] = {2, 1, 0};
  BuildNewLayoutObjects(file, kStandardForm, kindZero);
  EXPECT_EQ(CountStoredLayouts(store.number()), 1);

  // Read back from the store, not from the window's cache.
  CloseFileLayouts(file);
  ForgetLayoutState(file);
  ASSERT_TRUE(OpenFileLayouts(nullptr, file));
  const PartList* parts = PartListOf(file);
  std::vector<int> types;
  for (int16_t i = 0; i < parts->count; ++i) types.push_back(PartAt(parts, i)->partType);
  EXPECT_EQ(types, (std::vector<int>{kPartHeader, kPartBody, kPartFooter}));
  std::map<std::string, int> fieldObjects;
  std::vector<std::string> labels;
  for (const LayoutObject& o : Objects()) {
    if (o.objectType == kFieldObject)
      ++fieldObjects[std::string(reinterpret_cast<const char*>(o.field.fieldKey),
                                 size_t(o.field.fieldKey[0]) + 1)];
    else if (o.objectType == kTextObject)
      labels.push_back(TextOf(o));
  }
  ASSERT_EQ(fieldObjects.size(), keys.size());
  for (const std::string& k : keys) EXPECT_EQ(fieldObjects[k], 1);
  std::vector<std::string> names;
  for (const SceneField& f : fields) names.push_back(f.name);
  EXPECT_EQ(labels, names);
  EXPECT_EQ(Objects().size(), 2 * fields.size());
}

}  // namespace

// Layout objects: the record's layout, acquiring and releasing a window's object array, and
// which stored object lists may be scanned.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "file_record.h"
#include "layout_objects.h"
#include "layout_switching.h"
#include "layout_test_store.h"
#include "layout_window_state.h"

namespace {

// Builds small lists of object records in memory and checks how the layout code measures, accepts
// and holds them. One test pins the distance between records, and one feeds raw byte images to the
// soundness check. The last takes a window's objects through a table of acquire and release steps
// that share one file and its layout state, so each expected count depends on the steps before it.
LayoutObject Blank(uint8_t type) {
  LayoutObject o;
  std::memset(&o, 0, sizeof o);
  o.objectType = type;
  o.portalIndex = -1;
  return o;
}

// The count takes in both markers: a group of three objects has 5 in its begin marker (type 9) and
// in its end marker (type 8).
LayoutObject Marker(uint8_t type, int16_t count) {
  LayoutObject o = Blank(type);
  o.group.groupCount = count;
  return o;
}

// The explicit length matters: the records are full of zero bytes, which would end a C string.
std::string Bytes(const std::vector<LayoutObject>& objects) {
  return std::string(reinterpret_cast<const char*>(objects.data()),
                     objects.size() * sizeof(LayoutObject));
}

}  // namespace

TEST(LayoutObjects, EntryAddressesAreFiftyBytesApart) {
  Handle h = NewHandleClear(3 * kLayoutObjectBytes);
  EXPECT_EQ(reinterpret_cast<char*>(LayoutObjectAt(0, h)), *h);
  EXPECT_EQ(reinterpret_cast<char*>(LayoutObjectAt(2, h)), *h + 100);
  DisposeHandle(h);
}

TEST(LayoutObjects, ListsThatCanBeScanned) {
  LayoutObject field = Blank(kFieldObject);
  LayoutObject longKey = Blank(kTextObject);
  // Byte 0 of a key is its length. No other key byte is set, so the length alone has to get the
  // record refused.
  longKey.dataKey[0] = 6;
  LayoutObject longFieldKey = Blank(kFieldObject);
  longFieldKey.field.fieldKey[0] = 200;
  LayoutObject longPortalKey = Blank(kPortalObject);
  longPortalKey.portal.relationshipId[0] = 6;
  LayoutObject inPortal = Blank(kRectangleObject);
  inPortal.portalIndex = 1;
  LayoutObject pastPortal = Blank(kRectangleObject);
  // Tested in a list of two, whose indexes are 0 and 1, so 2 is the first one past the end;
  // inPortal's 1 is the last that fits.
  pastPortal.portalIndex = 2;
  LayoutObject belowPortal = Blank(kRectangleObject);
  belowPortal.portalIndex = -2;
  struct Case {
    const char* name;
    std::string bytes;
    bool sound;
  };
  // Groups must nest. In the nested case the outer one covers entries 0 to 5 and the inner 1 to 3;
  // in the crossing case the counts of 4 make them 0 to 3 and 1 to 4, so neither holds the other.
  // A count below 2 cannot cover its own two markers.
  const std::vector<Case> cases = {
      {"no objects", "", true},
      {"one field", Bytes({field}), true},
      {"a group of three", Bytes({Marker(9, 5), field, field, field, Marker(8, 5)}), true},
      {"nested groups",
       Bytes({Marker(9, 6), Marker(9, 3), field, Marker(8, 3), field, Marker(8, 6)}), true},
      {"an empty group", Bytes({Marker(9, 2), Marker(8, 2)}), true},
      {"a portal index inside the list", Bytes({inPortal, Blank(kPortalObject)}), true},
      {"not a multiple of 50", Bytes({field}) + "x", false},
      {"a data key of 6 bytes", Bytes({longKey}), false},
      {"a field key of 200 bytes", Bytes({longFieldKey}), false},
      {"a portal relationship of 6 bytes", Bytes({longPortalKey}), false},
      {"a portal index past the list", Bytes({pastPortal, field}), false},
      {"a portal index below -1", Bytes({belowPortal}), false},
      {"a group count of 1", Bytes({Marker(9, 1), Marker(8, 1)}), false},
      {"a group count of -3", Bytes({Marker(9, -3), field, Marker(8, -3)}), false},
      {"a group running past the list", Bytes({Marker(9, 4), field, Marker(8, 4)}), false},
      {"an end marker alone", Bytes({field, Marker(8, 2)}), false},
      {"a begin marker alone", Bytes({Marker(9, 2), field}), false},
      {"markers with different counts", Bytes({Marker(9, 3), field, Marker(8, 4)}), false},
      {"crossing groups",
       Bytes({Marker(9, 4), Marker(9, 4), field, Marker(8, 4), field, Marker(8, 4)}), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(bool(LayoutObjectListIsSound(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                           int32_t(c.bytes.size()))),
              c.sound)
        << c.name;
  std::vector<LayoutObject> many(size_t(kMaxLayoutObjects), Blank(kOvalObject));
  std::string limit = Bytes(many);
  EXPECT_TRUE(LayoutObjectListIsSound(reinterpret_cast<const unsigned char*>(limit.data()),
                                      int32_t(limit.size())));
  many.push_back(Blank(kOvalObject));
  std::string tooMany = Bytes(many);
  EXPECT_FALSE(LayoutObjectListIsSound(reinterpret_cast<const unsigned char*>(tooMany.data()),
                                       int32_t(tooMany.size())));
}


class AcquireLayoutObjectsTest : public LayoutStoreTest {};

TEST_F(AcquireLayoutObjectsTest, CountsAcquisitionsAndLoadsALayoutNotLoaded) {
  std::string list = FixtureNamed("objects").stored;
  FileRecord file = {};
  OpenAsFile(&file);
  std::string level = MakeLayout(1, list);
  std::string empty = MakeLayout(2, "");
  LayoutWindowState* state = LayoutStateOf(&file);
  struct Step {
    const char* name;
    std::string layoutKey;
    bool acquire;  // else release
    bool result;
    int16_t count;
    int16_t acquisitions;
    bool loaded;
  };
  // A layout that cannot be loaded (its key is longer than a layout key) fails: nil, 0,
  // nothing counted; the release after it changes nothing.
  std::string unloadable(20, '\x01');
  unloadable[0] = 19;
  const std::vector<Step> steps = {
      {"unloadable layout", unloadable, true, false, 0, 0, false},
      {"release after the failure", unloadable, false, false, 0, 0, false},
      {"twelve objects, loaded on demand", level, true, true, 12, 1, true},
      {"again, already loaded", level, true, true, 12, 2, false},
      {"release one", level, false, false, 0, 1, false},
      {"release the other", level, false, false, 0, 0, false},
  };
  // Used as a stack, so the latest handle is released first. A failed acquire pushes its nil
  // handle too, which the next step then releases.
  Handle held[8] = {};
  int top = 0;
  for (const Step& s : steps) {
    // The key is switched only when a step names another layout. Steps on the same key skip the
    // close, so the loaded objects and the acquisition count carry over.
    if (s.layoutKey != std::string(reinterpret_cast<char*>(state->currentLayoutKey),
                                   size_t(state->currentLayoutKey[0]) + 1)) {
      std::memcpy(state->currentLayoutKey, s.layoutKey.data(), s.layoutKey.size());
      CloseCurrentLayout(&file);
    }
    // Cleared after the close, so the first line looked at below comes from this step's own call.
    fakes::Log().clear();
    if (s.acquire) {
      // Neither starting value is an expected result, so a failure has to write nil and 0 itself
      // to pass.
      Handle h = reinterpret_cast<Handle>(1);
      int16_t count = -5;
      EXPECT_EQ(bool(AcquireLayoutObjects(&file, &h, &count)), s.result) << s.name;
      EXPECT_EQ(count, s.count) << s.name;
      EXPECT_EQ(h == nullptr, !s.result) << s.name;
      held[top++] = h;
    } else {
      Handle h = held[--top];
      ReleaseLayoutObjects(&file, &h);
      EXPECT_EQ(h, nullptr) << s.name;
    }
    EXPECT_EQ(state->acquisitions, s.acquisitions) << s.name;
    // A load shows as this call in the log's first line. Testing for an empty log first keeps [0]
    // in range.
    EXPECT_EQ(!fakes::Log().empty() && fakes::Log()[0] == "CountSelectedObjects", s.loaded)
        << s.name;
  }
  // An empty layout gives a valid handle of size 0 and true.
  CloseCurrentLayout(&file);
  std::memcpy(state->currentLayoutKey, empty.data(), empty.size());
  Handle h = nullptr;
  int16_t count = -1;
  EXPECT_TRUE(AcquireLayoutObjects(&file, &h, &count));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetHandleSize(h), 0);
  EXPECT_EQ(count, 0);
  ReleaseLayoutObjects(&file, &h);
  EXPECT_EQ(state->acquisitions, 0);
  CloseFileLayouts(&file);
  ForgetLayoutState(&file);
}

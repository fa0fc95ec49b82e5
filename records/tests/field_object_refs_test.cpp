// Field references made from the field objects of a layout: the window's current layout is
// played here by an object array and style records of the test's own, acquired and released
// as the layout cache does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "field_object_refs.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "record_file_fixture.h"
#include "relationship_fixtures.h"

namespace {

using recordtest::FieldKey;
using recordtest::U;

std::vector<LayoutObject> gObjects;
std::vector<std::vector<unsigned char>> gStyles;  // by object; empty: no style record
// The one heap copy of gObjects that callers are handed. It is remade on each acquire, so a handle
// from an earlier acquire is dead after the next one.
Handle gHandle = nullptr;
// Acquires minus releases. The tests expect 0 after a call, which shows that the objects were
// given back on the refused paths too.
int gAcquired = 0;
LayoutWindowState gState{};

}  // namespace

// Hands out a fresh copy of gObjects, so whatever a caller writes through the handle never reaches
// the test's own array.
Boolean AcquireLayoutObjects(FileRecord*, Handle* objects, int16_t* count) {
  if (gHandle != nullptr) DisposeHandle(gHandle);
  PtrToHand(gObjects.data(), &gHandle, Size(gObjects.size() * sizeof(LayoutObject)));
  *objects = gHandle;
  *count = int16_t(gObjects.size());
  gAcquired++;
  return true;
}
// Clears the caller's handle and lowers the balance, but leaves the block allocated until the next
// acquire or TearDown. A handle that is already null is not counted.
void ReleaseLayoutObjects(FileRecord*, Handle* objects) {
  if (*objects != nullptr) gAcquired--;
  *objects = nullptr;
}
// There is no range check here: the caller has to compare the index with the acquired count first.
LayoutObject* LayoutObjectAt(int32_t index, Handle objects) {
  return reinterpret_cast<LayoutObject*>(*objects) + index;
}
// Finds the object by its data key, not by its address, because callers pass a copy. On false the
// buffer is left untouched, so zeros for an object without a style must come from the caller.
Boolean ReadObjectStyle(unsigned char* buffer, const LayoutObject* object, int16_t slot) {
  if (slot != 7) return false;  // the current layout's slot only
  for (size_t i = 0; i < gObjects.size(); i++) {
    if (std::memcmp(gObjects[i].dataKey, object->dataKey, sizeof object->dataKey) != 0) continue;
    if (gStyles[i].empty()) return false;
    std::memcpy(buffer, gStyles[i].data(), gStyles[i].size());
    return true;
  }
  return false;
}
LayoutWindowState* LayoutStateOf(const FileRecord*) { return &gState; }

namespace {

const std::string kSelf = std::string("\x02\x01\x09", 3);

// Keys are counted strings: the first byte gives the length. The object starts zeroed, so an empty
// relationship leaves relationshipId[0] at 0, which marks a field of the file itself.
LayoutObject FieldObject(int field, const std::string& relationship, int16_t repetitions,
                         uint8_t dataKey, uint8_t kind = kFieldKindStored, uint8_t type = 1) {
  LayoutObject o{};
  o.objectType = kFieldObject;
  o.portalIndex = -1;
  o.dataKey[0] = 1;
  o.dataKey[1] = dataKey;
  o.field.repetitions = repetitions;
  o.field.fieldKind = kind;
  o.field.resultType = type;
  std::string key = FieldKey(field);
  std::memcpy(o.field.fieldKey, key.data(), key.size());
  std::memcpy(o.field.relationshipId, relationship.data(), relationship.size());
  return o;
}

class FieldObjectRefs : public recordtest::Records {
 protected:
  void SetUp() override {
    recordtest::Records::SetUp();
    gState = LayoutWindowState{};
    // Must equal the slot that ReadObjectStyle accepts, or no object would have a style.
    gState.layoutSlot = 7;
    fakes::AddRelationshipTo(&file, "Self", kSelf, &file);
    fakes::SetRelationshipMatch(&file, kSelf, FieldKey(1), FieldKey(1), 0);
    LayoutObject text{};
    text.objectType = kTextObject;
    text.portalIndex = -1;
    LayoutObject readOnly = FieldObject(2, "", 1, 3, kFieldKindStored, 2);
    readOnly.stateFlags = kFieldReadOnly;
    LayoutObject hidden = FieldObject(1, "", 1, 4);
    hidden.stateFlags = kFieldNoAccess;
    // The tests address these by position: 0 text, 1 field 7 with repetitions -3, 2 read-only, 3
    // no access, 4 related field 7 showing two repetitions, 5 a related field 60 that does not
    // exist.
    gObjects = {text, FieldObject(7, "", -3, 1, kFieldKindStored, 1), readOnly, hidden,
                FieldObject(7, kSelf, 2, 5), FieldObject(60, kSelf, 1, 6)};
    // Sized after gObjects is filled, since ReadObjectStyle uses one index for both arrays.
    gStyles.assign(gObjects.size(), {});
    gStyles[1].assign(kFieldStyleSize, 0x5A);
  }
  void TearDown() override {
    if (gHandle != nullptr) DisposeHandle(gHandle);
    // Without this the next test's first acquire would dispose the same handle again.
    gHandle = nullptr;
    fakes::ResetRelationships();
    recordtest::Records::TearDown();
  }
};

TEST_F(FieldObjectRefs, AnOwnFieldIsDescribedByItsObject) {
  struct Case {
    int16_t index, repetition;
    bool valid;
    uint8_t kind, type, access;
    int16_t repetitions;
  } cases[] = {
      {1, 1, true, kFieldKindStored, 1, 1, 3},  // shown across, three repetitions
      {1, 3, true, kFieldKindStored, 1, 1, 3},
      {1, 4, false, kFieldKindStored, 1, 1, 3},
      {1, 0, false, kFieldKindStored, 1, 1, 3},
      {2, 1, true, kFieldKindStored, 2, 2, 1},  // read-only by its flag bits
      {3, 1, true, kFieldKindStored, 1, 0, 1},  // no access by its flag bits
  };
  // A refused repetition still gets a full description: object 1 with repetition 4 returns false,
  // yet access 1 and 3 repetitions are expected, the 3 coming from the stored -3.
  for (const Case& c : cases) {
    FieldRef ref;
    FieldObjectCopy copy;
    EXPECT_EQ(bool(FieldRefFromLayoutObject(&file, c.index, c.repetition, &ref, &copy)), c.valid)
        << c.index << " " << c.repetition;
    EXPECT_EQ(copy.index, c.index);
    EXPECT_EQ(ref.holder, &file);
    EXPECT_EQ(ref.relationshipId[0], 0);
    EXPECT_EQ(ref.definition.kind, c.kind);
    EXPECT_EQ(ref.definition.type, c.type);
    EXPECT_EQ(ref.definition.access, c.access);
    EXPECT_EQ(ref.definition.repetitions, c.repetitions);
    EXPECT_EQ(ref.definition.entryOptions, 0);
    // The reference points into the caller's copy, not into the released handle, so the copy has
    // to outlive the reference.
    EXPECT_EQ(ref.layoutObject, &copy.object);
    EXPECT_EQ(ref.repetition, c.repetition);
    EXPECT_EQ(gAcquired, 0);  // given back at once
  }
  // The object's style record comes with it; none reads as zeros.
  FieldRef ref;
  FieldObjectCopy copy;
  ASSERT_TRUE(FieldRefFromLayoutObject(&file, 1, 1, &ref, &copy));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.style), kFieldStyleSize),
            std::string(kFieldStyleSize, '\x5A'));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ref.fieldKey), 3), FieldKey(7));
  // The same copy is used again, so the 0x5A bytes of object 1 must be cleared for this one to
  // read as zeros.
  ASSERT_TRUE(FieldRefFromLayoutObject(&file, 2, 1, &ref, &copy));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(copy.style), kFieldStyleSize),
            std::string(kFieldStyleSize, '\0'));
}

TEST_F(FieldObjectRefs, ARelatedFieldIsResolvedAndItsAccessNoted) {
  FieldRef ref;
  FieldObjectCopy copy;
  // Field 7 repeats three times; its object shows two of them.
  ASSERT_TRUE(FieldRefFromLayoutObject(&file, 4, 2, &ref, &copy));
  EXPECT_EQ(ref.holder, &file);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ref.relationshipId), 3), kSelf);
  // The count comes from the field's definition, not from the object's 2, yet repetition 3 is
  // refused below because the object's own count is the limit.
  EXPECT_EQ(ref.definition.repetitions, 3);
  EXPECT_EQ(ref.definition.access, 1);
  EXPECT_EQ(copy.object.stateFlags & (kFieldNoAccess | kFieldReadOnly), 0);
  EXPECT_FALSE(FieldRefFromLayoutObject(&file, 4, 3, &ref, &copy));  // not shown
  // A field the related file does not have: no access, noted in the copy.
  EXPECT_FALSE(FieldRefFromLayoutObject(&file, 5, 1, &ref, &copy));
  EXPECT_EQ(ref.definition.access, 0);
  // FieldObject left the flags at 0, so this bit was set by the call.
  EXPECT_EQ(copy.object.stateFlags & kFieldNoAccess, kFieldNoAccess);
  EXPECT_EQ(gAcquired, 0);
}

TEST_F(FieldObjectRefs, OtherObjectsAndIndexesOutsideTheLayoutGiveNoReference) {
  // Index 0 is the text object; the six objects end at index 5, so 6 is the first one past the
  // end.
  for (int16_t index : {0, -1, 6, 200}) {
    FieldRef ref;
    FieldObjectCopy copy;
    EXPECT_FALSE(FieldRefFromLayoutObject(&file, index, 1, &ref, &copy)) << index;
    EXPECT_EQ(ref.layoutObject, nullptr) << index;
    EXPECT_EQ(ref.definition.access, 0) << index;
  }
  EXPECT_EQ(gAcquired, 0);
}

}  // namespace

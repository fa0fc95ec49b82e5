// A change of a field's definition carried into every layout of the file: three layouts, the
// window showing the first.
#include "access_privileges.h"
#include "field_changes.h"
#include "field_index_fixture.h"
#include "field_values.h"
#include "layout_mode_services.h"
#include "layout_parts.h"
#include "shared_text_edit.h"
#include "stored_record_access.h"
#include "structure_catalog.h"

namespace {

// Carries changes of field 5 through a store with three layouts and reads the layouts back to see
// what became of them. SetUp stores the same seven objects, two label texts and three parts for
// each layout, then shows the first one in the window. A test may redefine the field, calls
// ApplyFieldChangeToLayouts, and compares objects and parts as short strings. The first layout's
// field index and the window's reload flag show whether the change was taken to concern that
// layout.
constexpr uint8_t kRelationship = 9;

// The members are public because the cases' lambdas call Define through a FieldChangesTest
// pointer, which protected access would not allow from a derived test class.
class FieldChangesTest : public FieldIndexTest {
 public:
  void SetUp() override {
    FieldIndexTest::SetUp();
    InitSharedTextEdit();  // the labels are laid out again in its formatting record
    for (int n : {1, 2, 3}) {
      // The label keys include the layout's number, 0x11 and 0x12 on layout 1, 0x21 and 0x22 on
      // layout 2, so the layouts do not share texts.
      std::vector<LayoutObject> objects = {
          Field({10, 10, 60, 90}, 5, 4),                    // 0 own, four repetitions
          Field({70, 10, 120, 90}, 5, 4, kRelationship),    // 1 the same field through a relationship
          Label({10, 100, 60, 120}, uint8_t(0x10 * n + 1)),  // 2 "Name"
          Label({70, 100, 120, 120}, uint8_t(0x10 * n + 2)), // 3 "Name:"
          Field({10, 130, 60, 150}, 6),                     // 4 another field
          Field({70, 130, 200, 150}, 5, -4),                // 5 own, side by side
          Field({10, 160, 60, 180}, 5, 1),                  // 6 own, one repetition
      };
      // A style on the related object alone: finding 3 there after each change shows that an
      // object reached through a relationship was left as it was.
      objects[1].field.displayStyle = 3;
      std::string stored;
      // Each object is copied on purpose. The swap to stored byte order works in place, and the
      // originals are still needed below for their data keys.
      for (LayoutObject o : objects) {
        SwapLayoutObject(reinterpret_cast<unsigned char*>(&o));
        stored += std::string(reinterpret_cast<const char*>(&o), sizeof o);
      }
      keys_.push_back(MakeLayout(n, stored));
      // The parts go onto the level of a layout that already exists, so this must follow
      // MakeLayout.
      StoreParts(keys_.back());
      objecttext::SetObjectText(objects[2].dataKey, "Name");
      objecttext::SetObjectText(objects[3].dataKey, "Name:");
      WriteTexts(keys_.back());
    }
    SwitchToLayout(&file_, K(keys_[0]));
    // Without an index at the start, finding none after a change would prove nothing.
    ASSERT_TRUE(HasIndex(keys_[0]));
  }

  // A header, a leading sub-summary on field 5 and the body, stored on the layout's level.
  void StoreParts(const std::string& key) {
    ScopedFileNumber layouts, level;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    // A failed assertion leaves only this helper; SetUp itself carries on, with the failure
    // recorded.
    ASSERT_TRUE(DbFindPtr(store.number(), levelsKey, layouts.n));
    ASSERT_TRUE(DbFindPtr(layouts.n, K(key), level.n));
    const std::pair<uint8_t, int16_t> parts[] = {
        {kPartHeader, 40}, {kPartLeadingSubSummary, 30}, {kPartBody, 200}};
    // Tops add up from the heights: the header starts at 0, the sub-summary at 40, the body at 70.
    int16_t top = 0;
    for (auto [type, height] : parts) {
      LayoutPart part;
      InitPartRecord(&part);
      part.partType = type;
      part.partTop = top;
      part.partHeight = height;
      // The break field ties this part to field 5, which is why deleting the field or making it a
      // container removes the part.
      if (type == kPartLeadingSubSummary) std::memcpy(part.breakField, FieldKey(5).data(), 3);
      top = int16_t(top + height);
      unsigned char entry[256];
      ASSERT_TRUE(StorePartRecord(&part, level.n, entry));
    }
  }
  // The stored parts of layout n (1-based) as "type top height".
  std::vector<std::string> StoredParts(int n) {
    std::vector<std::string> out;
    ScopedFileNumber layouts, level, parts, entry;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    // Each lookup needs the number found by the one before, and || stops at the first failure. The
    // list is then empty and fails the comparison.
    if (!DbFindPtr(store.number(), levelsKey, layouts.n) ||
        !DbFindPtr(layouts.n, K(keys_[size_t(n - 1)]), level.n) ||
        !DbFindPtr(level.n, K(KindKeyOf(kPartLevelKind)), parts.n))
      return out;
    unsigned char key[256];
    DbRewind(parts.n);
    while (DbNextKey(parts.n, key)) {
      unsigned char record[256];
      // A part is a level of its own with its record inside; entries without such a record are
      // passed over.
      if (!DbFindPtr(parts.n, key, entry.n) || !DbGetPartRecord(entry.n, K(KindKeyOf(2)), record))
        continue;
      LayoutPart p;
      std::memcpy(&p, record, kPartStoredSize);
      out.push_back(std::to_string(p.partType) + " " + std::to_string(p.partTop) + " " +
                    std::to_string(p.partHeight));
    }
    return out;
  }

  void TearDown() override {
    // Reverse order of SetUp: the text record goes before the base fixture is taken down.
    DisposeSharedTextEdit();
    FieldIndexTest::TearDown();
  }

  static LayoutObject Label(Rect bounds, uint8_t dataKey) {
    LayoutObject o{};
    o.bounds = bounds;
    o.objectType = kTextObject;
    o.portalIndex = -1;
    o.dataKey[0] = 1;
    o.dataKey[1] = dataKey;
    o.text.fill.pattern = kTransparentPattern;
    return o;
  }

  // The stored objects of layout n (1-based), described into described when given (texts
  // are read while the layout's slot is loaded).
  std::vector<LayoutObject> Objects(int n, std::vector<std::string>* described = nullptr) {
    std::vector<LayoutObject> out;
    ScopedFileNumber layouts;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    KindKey objectsKey;
    MakeKindKey(objectsKey, 4);
    if (!DbFindPtr(store.number(), levelsKey, layouts.n)) return out;
    const int16_t slot = LoadLayoutObjects(layouts.n, K(keys_[size_t(n - 1)]), objectsKey, false);
    int16_t count = 0;
    Handle h = CachedLayoutObjects(slot, &count);
    // Objects are copied out by value, because the handle belongs to the slot that is freed below.
    for (int16_t i = 0; h != nullptr && i < count; ++i) out.push_back(*LayoutObjectAt(i, h));
    if (described != nullptr)
      for (const LayoutObject& o : out) described->push_back(Describe(o, slot));
    // A negative slot means the layout was not loaded, so there is nothing to free.
    if (slot >= 0) FreeCachedLayout(slot);
    return out;
  }
  // True only when the layouts level, the layout and its index key are all found; a missing layout
  // reads as no index.
  bool HasIndex(const std::string& key) {
    ScopedFileNumber layouts, level;
    unsigned char levelsKey[6];
    LayoutsLevelKey(levelsKey);
    KindKey indexKey;
    MakeKindKey(indexKey, kFieldIndexKind);
    return DbFindPtr(store.number(), levelsKey, layouts.n) && DbFindPtr(layouts.n, K(key), level.n) &&
           DbExists(level.n, indexKey);
  }
  // Replaces the stored definition of field 5. It has to run before the change is applied: the
  // call passes only a code and names, so the new type and repetitions come from this record.
  void Define(uint8_t kind, uint8_t type, int16_t repetitions) {
    FieldDefinition d{};
    d.kind = kind;
    d.type = type;
    d.access = 1;
    d.repetitions = repetitions;
    if (repetitions > 1) d.entryOptions = kEntryRepeating;
    ASSERT_TRUE(StoreFieldDefinition(&file_, K(FieldKey(5)), &d));
  }
  int Count(const std::string& prefix) {
    int n = 0;
    for (const std::string& l : fakes::Log()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  std::string Describe(const LayoutObject& o, int16_t slot) {
    if (o.objectType == kTextObject) {
      FieldValue text{};
      // The handle is made here, empty, for the text to be read into, and is disposed of
      // separately after the value.
      text.data = NewHandle(0);
      ReadObjectText(&text, &o, slot, &file_);
      std::string s = "text " + std::string(*text.data, size_t(text.length));
      DisposeFieldValue(&text);
      DisposeHandle(text.data);
      return s;
    }
    // The last byte of the three-byte key is the field's number, and a non-zero first byte of the
    // relationship id marks a related field.
    return "field " + std::to_string(o.field.fieldKey[2]) + (o.field.relationshipId[0] ? " related" : "") +
           " x" + std::to_string(o.field.repetitions) + " kind " + std::to_string(o.field.fieldKind) +
           " type " + std::to_string(o.field.resultType) + " style " + std::to_string(o.field.displayStyle);
  }
  std::vector<std::string> Described(int n) {
    std::vector<std::string> out;
    Objects(n, &out);
    return out;
  }

  std::vector<std::string> keys_;
};

const Str255 kName = {4, 'N', 'a', 'm', 'e'};
const Str255 kTitle = {5, 'T', 'i', 't', 'l', 'e'};

// Seven objects are expected back except after deletion, which takes the three own objects and the
// label "Name" and leaves three. Lowering the repetitions to two turns 4 into 2 and -4 into -2,
// while the object with one keeps it.
TEST_F(FieldChangesTest, CodesZeroToThreeOnEveryLayout) {
  struct Case {
    const char* name;
    FieldChangeCode change;
    std::function<void(FieldChangesTest*)> define;
    std::vector<std::string> expected;
    bool subSummaryGone;
  } cases[] = {
      {"0 deleted: its own objects and the labels that are exactly its name go", kFieldDeleted,
       [](FieldChangesTest*) {},
       {"field 5 related x4 kind 1 type 1 style 3", "text Name:", "field 6 x1 kind 1 type 1 style 0"},
       true},
      {"1 renamed: only the label that was exactly the old name", kFieldRenamed, [](FieldChangesTest*) {},
       {"field 5 x4 kind 1 type 1 style 0", "field 5 related x4 kind 1 type 1 style 3", "text Title",
        "text Name:", "field 6 x1 kind 1 type 1 style 0", "field 5 x-4 kind 1 type 1 style 0",
        "field 5 x1 kind 1 type 1 style 0"},
       false},
      {"2 retyped to a container: kind and type, no display style", kFieldTypeChanged,
       [](FieldChangesTest* t) { t->Define(1, 5, 1); },
       {"field 5 x4 kind 1 type 5 style 0", "field 5 related x4 kind 1 type 1 style 3", "text Name",
        "text Name:", "field 6 x1 kind 1 type 1 style 0", "field 5 x-4 kind 1 type 5 style 0",
        "field 5 x1 kind 1 type 5 style 0"},
       true},
      {"3 fewer repetitions: cut to two, the sign kept, fewer untouched", kFieldRepetitionsLowered,
       [](FieldChangesTest* t) { t->Define(1, 1, 2); },
       {"field 5 x2 kind 1 type 1 style 0", "field 5 related x4 kind 1 type 1 style 3", "text Name",
        "text Name:", "field 6 x1 kind 1 type 1 style 0", "field 5 x-2 kind 1 type 1 style 0",
        "field 5 x1 kind 1 type 1 style 0"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so each case takes that down first and builds
    // fresh layouts; the last set is left to the framework's own TearDown.
    TearDown();
    SetUp();
    c.define(this);
    fakes::Log().clear();
    // The new name comes before the old one. "Title" is also passed for the type and repetition
    // changes, whose labels must still read "Name": only a rename rewrites them.
    ApplyFieldChangeToLayouts(&file_, K(FieldKey(5)), c.change, c.change == kFieldDeleted ? kName : kTitle,
                              kName);
    const std::vector<std::string> kept = {"1 0 40", "3 40 30", "4 70 200"};
    // With the sub-summary gone the body moves up from 70 to 40 and grows from 200 to 230, so the
    // layout still ends at 270.
    const std::vector<std::string> gone = {"1 0 40", "4 40 230"};  // the body took its band
    for (int n : {1, 2, 3}) {
      EXPECT_EQ(Described(n), c.expected) << "layout " << n;
      EXPECT_EQ(StoredParts(n), c.subSummaryGone ? gone : kept) << "layout " << n;
    }
    EXPECT_FALSE(HasIndex(keys_[0]));                  // changed: the index goes
    EXPECT_TRUE(LayoutStateOf(&file_)->reload);       // the window's layout is read again
  }
}

TEST_F(FieldChangesTest, ALayoutThatDoesNotShowTheFieldKeepsItsIndex) {
  // No object or part uses field 8, so the layout counts as unchanged. A type change also works
  // without names, hence the null pointers.
  ApplyFieldChangeToLayouts(&file_, K(FieldKey(8)), kFieldTypeChanged, nullptr, nullptr);
  EXPECT_TRUE(HasIndex(keys_[0]));
  EXPECT_FALSE(LayoutStateOf(&file_)->reload);
}

}  // namespace

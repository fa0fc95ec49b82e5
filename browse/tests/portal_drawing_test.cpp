// A portal drawn over real records: one row for each record related to the drawn record, in
// creation order, each row's field read from its own related record; no rows without related
// records. The file is related to itself: a record's link field (10) names, one a line, the
// match values (field 1) of the records it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "document_tables.h"
#include "draw_options.h"
#include "edit_session.h"
#include "fake_record_neighbours.h"
#include "layout_object_cache.h"
#include "layout_renderer.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "object_records.h"
#include "record_file_fixture.h"
#include "relationship_fixtures.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "tb_port_log.h"
#include "test_library.h"

namespace {

using recordtest::FieldKey;
using recordtest::kText;
using recordtest::U;

// A length byte of 2 and then the key's two bytes; the size of 3 counts the length byte too,
// because the whole string is copied into a relationshipId.
const std::string kSelf = std::string("\x02\x01\x09", 3);
constexpr int kLink = 10;

// A test first makes its records, then calls UsePortalLayout to store the layout and load it
// through the cache, then StorePortalStyle if fills matter, and last DrawRecord. Nothing is
// compared as pixels: the port logs each drawing call as a line of text, and the expectations are
// read from that log.
class PortalDrawing : public recordtest::Records {
 protected:
  void SetUp() override {
    mainPath = "portal_drawing_main.db";
    tempPath = "portal_drawing_temp.db";
    Records::SetUp();
    ASSERT_TRUE(UseResourceLibrary());
    fakes::ResetRecordNeighbours();
    Define(kLink, kFieldKindStored, kText);
    fakes::AddRelationshipTo(&file, "Self", kSelf, &file);
    fakes::SetRelationshipMatch(&file, kSelf, FieldKey(kLink), FieldKey(1), 0);
    InitLayoutObjectCache();
    InitSharedTextEdit();
    Renderer = {};
    DrawCursor = nullptr;
    // The reset above leaves 0 here, which is the index of the portal itself in the layout's
    // object list, so -1 has to be set afterwards.
    Renderer.editedObjectIndex = -1;
    ClearDrawOptions(&LayoutDrawOptions);
    file.zoom = 100;
    file.mode = kBrowseMode;
    CurrentFile = &file;
    EditOwner = nullptr;
    Rect bounds = {0, 0, 600, 400};
    ASSERT_TRUE(ML_OpenPort(&port_, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port_;
  }
  void TearDown() override {
    EndLayoutDrawing();
    ML_ClosePort(&port_);
    CurrentPort = nullptr;
    // DrawRecord leaves its last cursor open; it is closed here while the record store is still
    // up, before the base TearDown.
    if (cursor_ != nullptr) CloseRecordCursor(&cursor_);
    DisposeSharedTextEdit();
    PartList* parts = PartListOf(&file);
    if (parts->parts) DisposeHandle(parts->parts);
    parts->parts = nullptr;
    parts->count = 0;
    for (int16_t slot = 0; slot < LayoutCacheEntryCount(); ++slot) FreeCachedLayout(slot);
    DisposeLayoutObjectCache();
    // The slot named an entry of the cache that has just been disposed, so it must not outlive it.
    LayoutStateOf(&file)->layoutSlot = kNoCacheSlot;
    CurrentFile = nullptr;
    fakes::ResetRelationships();
    Records::TearDown();
  }

  // Adds one record and returns its id with the length byte in front, the form DrawRecord hands to
  // OpenFileCursor. An empty argument leaves that field unset. The order of calls matters to the
  // tests, since rows are expected in creation order.
  std::string Make(const std::string& match, const std::string& link) {
    RecordCursor* c = NewRecordCursor();
    if (!match.empty()) EXPECT_EQ(Set(c, Ref(1), match), 0);
    if (!link.empty()) EXPECT_EQ(Set(c, Ref(kLink), link), 0);
    EndRecordEdit(c);
    unsigned char id[16];
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), id[0] + 1u);
  }

  // A portal of four 20-pixel rows through the self relationship, showing field 1, in one
  // body part.
  void UsePortalLayout(uint16_t portalFlags = 0, const std::string& relationship = kSelf) {
    // The portal is object 0 and its field object 1. The height of 80 over 4 rows gives 20 a row,
    // so the first row runs from 10 to 30 and the field, 12 to 28, lies inside it.
    LayoutObject portal = {};
    portal.portal.portalFlags = portalFlags;
    portal.dataKey[0] = 1;
    portal.dataKey[1] = 50;
    portal.objectType = kPortalObject;
    portal.bounds = {10, 10, 210, 90};
    portal.portalIndex = -1;
    portal.portal.rows = 4;
    std::memcpy(portal.portal.relationshipId, relationship.data(), relationship.size());
    LayoutObject row = {};
    row.objectType = kFieldObject;
    row.bounds = {12, 12, 200, 28};
    // The position of the owning portal in the object list, which ties the field to the portal's
    // rows; the portal itself carries -1.
    row.portalIndex = 0;
    row.field.repetitions = 1;
    row.field.fieldKind = kFieldKindStored;
    row.field.resultType = 1;
    std::string key = FieldKey(1);
    std::memcpy(row.field.fieldKey, key.data(), key.size());
    std::memcpy(row.field.relationshipId, kSelf.data(), kSelf.size());
    std::vector<LayoutObject> objects = {portal, row};
    std::string level = KeyPath({4, 1}), objectsKey = KeyPath({4}), wordsKey = KeyPath({11, 1});
    TemporaryNumber layout;
    DbGetOrPutPtr(mainStore, U(level), layout.n);
    Handle list = NewHandle(Size(objects.size() * sizeof(LayoutObject)));
    std::memcpy(*list, objects.data(), objects.size() * sizeof(LayoutObject));
    ASSERT_TRUE(DbPutLayoutObjects(layout.n, U(objectsKey), list));
    DisposeHandle(list);
    Handle words = NewHandle(Size(2 * objects.size()));
    // The part's list holds object indexes, here 0 and 1, not the objects themselves.
    for (size_t i = 0; i < objects.size(); ++i) reinterpret_cast<int16_t*>(*words)[i] = int16_t(i);
    ASSERT_TRUE(DbPutWordArray(layout.n, U(wordsKey), words));
    DisposeHandle(words);
    // Two cache slots are loaded from the same level: the index list, which the body part refers
    // to, and the objects, which the layout state refers to.
    int16_t partSlot = LoadLayoutObjects(mainStore, U(level), U(wordsKey), true);
    ASSERT_GE(partSlot, 0);
    int16_t slot = LoadLayoutObjects(mainStore, U(level), U(objectsKey), false);
    ASSERT_GE(slot, 0);
    LayoutStateOf(&file)->layoutSlot = slot;
    PartList* parts = PartListOf(&file);
    parts->parts = NewHandleClear(Size(sizeof(LayoutPart)));
    parts->count = 1;
    LayoutPart* part = PartAt(parts, 0);
    InitPartRecord(part);
    part->partType = kPartBody;
    part->partTop = 0;
    part->partHeight = 300;
    part->objectListSlot = partSlot;
    portal_ = portal;
  }
  // The portal's pen (black, one pixel), its fill and its alternate fill.
  void StorePortalStyle(ColorValue fill, ColorValue alternate) {
    // Three groups of six bytes, for pen, fill and alternate fill: pattern, width, red, green,
    // blue and a zero. Both portal_ and the layout slot used below come from UsePortalLayout, so
    // that must run first.
    unsigned char style[kPortalStyleSize] = {kSolidPattern, 1, 0, 0, 0, 0,
                                             kSolidPattern, 0, fill.red, fill.green, fill.blue, 0,
                                             kSolidPattern, 0, alternate.red, alternate.green,
                                             alternate.blue, 0};
    ASSERT_TRUE(WriteObjectStyle(style, &portal_, LayoutStateOf(&file)->layoutSlot));
  }
  // The fore colour set before each fill of the portal's rows.
  static std::vector<std::string> RowFillColours() {
    // Walks the log once, keeping the latest ForeColor and noting it at each FillRect, so the
    // result has one entry a fill, in drawing order.
    std::vector<std::string> colours;
    std::string colour;
    for (const std::string& l : tb::PortRecord()) {
      if (l.rfind("ForeColor ", 0) == 0) colour = l.substr(10);
      if (l.rfind("FillRect ", 0) == 0) colours.push_back(colour);
    }
    return colours;
  }
  static size_t LastIndexOf(const std::string& start) {
    const auto& r = tb::PortRecord();
    // The log's size, one past the last index, stands for no match.
    size_t last = r.size();
    for (size_t i = 0; i < r.size(); ++i)
      if (r[i].rfind(start, 0) == 0) last = i;
    return last;
  }

  // The texts drawn for the record, in order.
  std::vector<std::string> DrawRecord(const std::string& id) {
    // The new cursor stays open after the call because DrawCursor refers to it, so the previous
    // one is closed here and at most one is held.
    if (cursor_ != nullptr) CloseRecordCursor(&cursor_);
    EXPECT_TRUE(OpenFileCursor(&file, U(id), AllRecordsKey, false, &cursor_));
    DrawCursor = cursor_;
    tb::PortRecord().clear();
    EXPECT_TRUE(BeginLayoutDrawing());
    DrawLayoutPart(0, 0, 0, 0, nullptr);
    EndLayoutDrawing();
    std::vector<std::string> texts;
    for (const std::string& l : tb::PortRecord()) {
      if (l.rfind("DrawString \"", 0) != 0) continue;
      // The text starts after the 12 characters of the call's name, space and quote. In DrawString
      // "apple" at 14 26 the closing quote is at 17, so 5 characters are taken.
      texts.push_back(l.substr(12, l.find("\" at ") - 12));
    }
    return texts;
  }

  GrafPort port_;
  RecordCursor* cursor_ = nullptr;
  LayoutObject portal_ = {};
};

TEST_F(PortalDrawing, EachRelatedRecordIsARowOfItsOwn) {
  Make("apple", "");
  Make("pear", "");
  Make("plum", "");
  Make("apple", "");
  std::string both = Make("", "apple\rplum");
  std::string none = Make("", "cherry");
  UsePortalLayout();
  // Creation order decides, not the order of the link's lines: both apples match the first line,
  // yet plum comes between them.
  EXPECT_EQ(DrawRecord(both), (std::vector<std::string>{"apple", "plum", "apple"}));
  EXPECT_TRUE(DrawRecord(none).empty());
  EXPECT_EQ(RecordCursorsInUse(), 1);  // only the drawn record's
}

TEST_F(PortalDrawing, RowsBeyondThePortalAreNotDrawn) {
  for (int i = 0; i < 6; ++i) Make("k" + std::to_string(i), "");
  std::string all = Make("", "k0\rk1\rk2\rk3\rk4\rk5");
  UsePortalLayout();
  EXPECT_EQ(DrawRecord(all), (std::vector<std::string>{"k0", "k1", "k2", "k3"}));
}

// With the alternate-fill option the even rows take the style's alternate fill and the odd
// rows its fill; without it every row takes the fill. The frame goes over the fills.
TEST_F(PortalDrawing, EvenRowsTakeTheAlternateFill) {
  Make("apple", "");
  Make("pear", "");
  Make("plum", "");
  std::string three = Make("", "apple\rpear\rplum");
  // The log shows each 8-bit colour component doubled to 16 bits, so 0xE0 reads E0E0.
  const std::string fill = "FFFF FFFF E0E0", alternate = "E0E0 F0F0 E0E0";
  for (uint16_t flags : {uint16_t(0x0002), uint16_t(0)}) {
    UsePortalLayout(flags);
    StorePortalStyle({0xFF, 0xFF, 0xE0, 0}, {0xE0, 0xF0, 0xE0, 0});
    EXPECT_EQ(DrawRecord(three), (std::vector<std::string>{"apple", "pear", "plum"}));
    // Rows count from 1, so of the three only the middle one is even.
    std::vector<std::string> expected = {fill, flags ? alternate : fill, fill};
    EXPECT_EQ(RowFillColours(), expected) << "flags " << flags;
    EXPECT_GT(LastIndexOf("FrameRect"), LastIndexOf("FillRect")) << "the frame is drawn last";
    // The next pass stores the layout again under the same keys with other flags and sets a new
    // parts handle, so this handle and the cached slots are released first.
    PartList* parts = PartListOf(&file);
    DisposeHandle(parts->parts);
    parts->parts = nullptr;
    for (int16_t slot = 0; slot < LayoutCacheEntryCount(); ++slot) FreeCachedLayout(slot);
  }
}

// In Layout mode a portal of several rows shades its first row and names its relationship in
// it; a relationship that is gone is named missing.
TEST_F(PortalDrawing, InLayoutModeTheFirstRowNamesTheRelationship) {
  file.mode = kLayoutMode;
  struct Case {
    // The second key was never added to the file, so no name can be found for it.
    std::string relationship, name;
  } cases[] = {{kSelf, "Self"}, {std::string("\x02\x01\x33", 3), "<Relationship Missing>"}};
  for (const Case& c : cases) {
    UsePortalLayout(0, c.relationship);
    DrawCursor = nullptr;
    tb::PortRecord().clear();
    ASSERT_TRUE(BeginLayoutDrawing());
    DrawLayoutPart(0, 0, 0, 0, nullptr);
    EndLayoutDrawing();
    const auto& r = tb::PortRecord();
    auto paint = std::find_if(r.begin(), r.end(),
                              [](const std::string& l) { return l.rfind("PaintRect 10 10 210 30", 0) == 0; });
    ASSERT_NE(paint, r.end()) << "the first row is shaded";
    // The search stops at the shading call and returns it when nothing was found, so the mode must
    // have been set earlier in the log.
    EXPECT_NE(std::find(r.begin(), paint, "PenMode 9"), paint) << "in OR mode";
    int named = 0;
    for (const std::string& l : r)
      if (l.rfind("DrawString \"" + c.name + "\" at 14 26", 0) == 0) ++named;
    // Exactly one match: the portal has four rows, but the name is expected at this place once.
    EXPECT_EQ(named, 1) << c.name;
    PartList* parts = PartListOf(&file);
    DisposeHandle(parts->parts);
    parts->parts = nullptr;
    for (int16_t slot = 0; slot < LayoutCacheEntryCount(); ++slot) FreeCachedLayout(slot);
  }
}

}  // namespace

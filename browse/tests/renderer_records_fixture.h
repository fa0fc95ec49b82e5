// The renderer's fixture layout over a real record: a header and a body with texts, fields of
// every type (a too narrow number, repetitions down and across, check boxes, radio buttons in
// two columns, a scroll-bar field on its baselines, a missing field, a container), shapes with 3-D effect and a hairline, and a portal of three rows with
// alternate fills through a relationship of the file to itself, for a record with four related
// records. The window test paints it, the pass test reads it off the recording port.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "colors.h"
#include "display_formats.h"
#include "document_tables.h"
#include "draw_options.h"
#include "edit_session.h"
#include "fake_record_neighbours.h"
#include "layout_object_cache.h"
#include "layout_parts.h"
#include "layout_renderer.h"
#include "layout_window_state.h"
#include "merge_field_text.h"
#include "object_records.h"
#include "object_text_records.h"
#include "record_file_fixture.h"
#include "relationship_fixtures.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "test_library.h"
#include "value_list_fixture.h"

namespace renderer_records {

using recordtest::FieldKey;
using recordtest::kText;
using recordtest::U;

inline const std::string kSelf = std::string("\x02\x01\x09", 3);
constexpr int kLink = 10;
constexpr ColorValue kRowFill = {0xFF, 0xFF, 0xE0, 0}, kAlternateFill = {0xD0, 0xE8, 0xD0, 0};
constexpr ColorValue kHeaderFill = {0xC0, 0xE0, 0xFF, 0};
// The fixture's window size in pixels.
constexpr int kWidth = 480, kHeight = 340;

inline LayoutObject Object(uint8_t type, Rect bounds, uint8_t dataKey = 0) {
  LayoutObject o = {};
  o.bounds = bounds;
  o.objectType = type;
  o.portalIndex = -1;
  if (dataKey != 0) {
    o.dataKey[0] = 1;
    o.dataKey[1] = dataKey;
  }
  return o;
}

inline LayoutObject Field(Rect bounds, int fieldNumber, uint8_t dataKey = 0, int16_t repetitions = 1) {
  LayoutObject o = Object(kFieldObject, bounds, dataKey);
  o.field.repetitions = repetitions;
  o.field.fieldKind = kFieldKindStored;
  o.field.resultType = 1;
  std::string key = FieldKey(fieldNumber);
  std::memcpy(o.field.fieldKey, key.data(), key.size());
  return o;
}

inline LayoutObject Text(Rect bounds, uint8_t dataKey, uint16_t options = 0) {
  LayoutObject o = Object(kTextObject, bounds, dataKey);
  o.text.textOptions = options;
  o.text.pen.pattern = kTransparentPattern;
  o.text.fill.pattern = kTransparentPattern;
  return o;
}

inline LayoutObject Shape(uint8_t type, Rect bounds, uint8_t penWidth = 1,
                   ColorValue fill = {0x80, 0x80, 0xFF, 0}) {
  LayoutObject o = Object(type, bounds);
  o.shape.pen = {kSolidPattern, penWidth, {0, 0, 0, 0}};
  o.shape.fill = {kSolidPattern, 0, fill};
  return o;
}

class RendererRecords : public recordtest::Records {
 protected:
  void SetUp() override {
    mainPath = recordtest::ProcessFileName("renderer_records_main");
    tempPath = recordtest::ProcessFileName("renderer_records_temp");
    Records::SetUp();
    ASSERT_TRUE(UseResourceLibrary());
    fakes::ResetRecordNeighbours();
    objecttext::ClearObjectTexts();
    Define(kLink, kFieldKindStored, kText);
    fakes::AddRelationshipTo(&file, "Self", kSelf, &file);
    fakes::SetRelationshipMatch(&file, kSelf, FieldKey(kLink), FieldKey(1), 0);
    InitLayoutObjectCache();
    InitSharedTextEdit();
    Renderer = {};
    DrawCursor = nullptr;
    Renderer.editedObjectIndex = -1;
    ClearDrawOptions(&LayoutDrawOptions);
    file.zoom = 100;
    file.mode = kBrowseMode;
    CurrentFile = &file;
    EditOwner = nullptr;
  }
  void TearDown() override {
    if (cursor_ != nullptr) CloseRecordCursor(&cursor_);
    DisposeSharedTextEdit();
    PartList* parts = PartListOf(&file);
    if (parts->parts) DisposeHandle(parts->parts);
    parts->parts = nullptr;
    parts->count = 0;
    for (int16_t slot = 0; slot < LayoutCacheEntryCount(); ++slot) FreeCachedLayout(slot);
    DisposeLayoutObjectCache();
    LayoutStateOf(&file)->layoutSlot = kNoCacheSlot;
    CurrentFile = nullptr;
    fakes::ResetRelationships();
    Records::TearDown();
  }

  // A committed record of the values (field number, repetition, text); its id.
  std::string Make(const std::vector<std::tuple<int, int16_t, std::string>>& values) {
    RecordCursor* c = NewRecordCursor();
    for (const auto& [field, repetition, text] : values)
      EXPECT_EQ(Set(c, Ref(field, repetition), text), 0) << field << " " << repetition;
    EndRecordEdit(c);
    unsigned char id[kMaxRecordIdLength + 1] = {};
    GetCursorRecordId(c, id);
    CloseRecordCursor(&c);
    return std::string(reinterpret_cast<char*>(id), size_t(id[0]) + 1);
  }

  struct Part {
    uint8_t type;
    int16_t height;
    uint8_t fillPattern;
    ColorValue fill;
    std::vector<int16_t> objects;
  };
  // Stores the objects as the layout, with its parts stacked from the top.
  void UseLayout(const std::vector<LayoutObject>& objects, const std::vector<Part>& partList) {
    std::string level = KeyPath({4, 1}), objectsKey = KeyPath({4});
    TemporaryNumber layout;
    DbGetOrPutPtr(mainStore, U(level), layout.n);
    Handle list = NewHandle(Size(objects.size() * sizeof(LayoutObject)));
    std::memcpy(*list, objects.data(), objects.size() * sizeof(LayoutObject));
    ASSERT_TRUE(DbPutLayoutObjects(layout.n, U(objectsKey), list));
    DisposeHandle(list);
    std::vector<int16_t> slots;
    for (size_t p = 0; p < partList.size(); ++p) {
      std::string wordsKey = KeyPath({11, int(p + 1)});
      Handle words = NewHandle(Size(partList[p].objects.size() * 2));
      for (size_t i = 0; i < partList[p].objects.size(); ++i)
        reinterpret_cast<int16_t*>(*words)[i] = partList[p].objects[i];
      ASSERT_TRUE(DbPutWordArray(layout.n, U(wordsKey), words));
      DisposeHandle(words);
      slots.push_back(LoadLayoutObjects(mainStore, U(level), U(wordsKey), true));
      ASSERT_GE(slots.back(), 0);
    }
    int16_t slot = LoadLayoutObjects(mainStore, U(level), U(objectsKey), false);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(objecttext::WriteObjectTexts(slot));
    LayoutStateOf(&file)->layoutSlot = slot;
    PartList* parts = PartListOf(&file);
    parts->parts = NewHandleClear(Size(sizeof(LayoutPart) * partList.size()));
    parts->count = int16_t(partList.size());
    int16_t top = 0;
    for (size_t p = 0; p < partList.size(); ++p) {
      LayoutPart* part = PartAt(parts, int16_t(p));
      InitPartRecord(part);
      part->partType = partList[p].type;
      part->partTop = top;
      part->partHeight = partList[p].height;
      part->partFill[0] = partList[p].fillPattern;
      part->partFill[2] = partList[p].fill.red;
      part->partFill[3] = partList[p].fill.green;
      part->partFill[4] = partList[p].fill.blue;
      part->objectListSlot = slots[p];
      top = int16_t(top + partList[p].height);
    }
  }
  int16_t Slot() { return LayoutStateOf(&file)->layoutSlot; }

  bool StoreTextStyle(LayoutObject* object, const TextFormat& format,
                      const NumberFormat* number = nullptr) {
    unsigned char style[kTextStyleLongSize] = {};
    std::memcpy(style, &format, sizeof format);
    if (number) std::memcpy(style + kStyleNumberFormat, number, sizeof *number);
    return WriteObjectStyle(style, object, Slot());
  }
  // A field style of 12-point left-aligned text with a black one-pixel frame pen on the
  // borders given, no fill, numbers, dates and times as entered, and the value list named
  // by listKey (none when empty).
  bool StoreFieldStyle(LayoutObject* object, uint8_t borders, const std::string& listKey = "") {
    unsigned char style[kFieldStyleSize] = {};
    TextFormat format = {};
    format.size = 12;
    format.flags = kAlignLeft;
    std::memcpy(style, &format, sizeof format);
    style[kStylePen] = borders ? kSolidPattern : kTransparentPattern;
    style[kStylePen + 1] = 1;
    style[kStyleFill] = kTransparentPattern;
    // With the baselines border a black one-pixel baseline pen.
    style[kStyleBaseline] = (borders & 0x40) ? kSolidPattern : kTransparentPattern;
    style[kStyleBaseline + 1] = 1;
    style[kStyleBorderFlags] = borders;
    std::memcpy(style + kStyleValueList, listKey.data(), listKey.size());
    TimeFormat time = {};
    time.flags = kTimeAsEntered;
    std::memcpy(style + kStyleTimeFormat, &time, sizeof time);
    return WriteObjectStyle(style, object, Slot());
  }
  // The portal's pen (black, one pixel), its fill and its alternate fill.
  bool StorePortalStyle(LayoutObject* portal, ColorValue fill, ColorValue alternate) {
    unsigned char style[kPortalStyleSize] = {kSolidPattern, 1, 0, 0, 0, 0,
                                             kSolidPattern, 0, fill.red, fill.green, fill.blue, 0,
                                             kSolidPattern, 0, alternate.red, alternate.green,
                                             alternate.blue, 0};
    return WriteObjectStyle(style, portal, Slot());
  }

  // Stores the fixture layout and its records, and makes the record with four related
  // records the drawn one.
  void UseFixtureLayout() {
    LayoutObject header = Text({10, 8, 200, 30}, 1);
    LayoutObject label = Text({10, 50, 60, 70}, 2);
    LayoutObject name = Field({70, 50, 250, 70}, 1);
    LayoutObject narrow = Field({260, 50, 285, 70}, 2), wide = Field({300, 50, 390, 70}, 2);
    LayoutObject bevelled = Shape(kRectangleObject, {10, 80, 110, 130});
    bevelled.shape.fill.reserved = 1;  // 3-D effect
    LayoutObject oval = Shape(kOvalObject, {120, 80, 200, 130}, 2, {0xFF, 0xC0, 0x80, 0});
    LayoutObject rounded = Shape(kRoundRectObject, {210, 80, 300, 130}, 1, {0xC0, 0xFF, 0xC0, 0});
    rounded.shape.fill.reserved = 1;
    LayoutObject hairline = Shape(kRectangleObject, {310, 80, 390, 130}, kHairlineWidth);
    hairline.shape.fill.pattern = kTransparentPattern;
    LayoutObject line = Shape(kFallingLineObject, {10, 140, 110, 170}, 2);
    LayoutObject missing = Field({120, 140, 200, 160}, 1);
    missing.stateFlags = 0x01;
    LayoutObject boxes = Field({210, 140, 390, 200}, 1, 40);
    boxes.field.displayStyle = 3;
    // Through the text engine: a centred text of two lines, and a merge field's negative number.
    LayoutObject centred = Text({10, 198, 120, 238}, 3, 0x0001);
    LayoutObject balance = Text({130, 210, 470, 230}, 4, 0x0008);
    // A repeating field down and across, framed with lines between the repetitions.
    LayoutObject down = Field({400, 50, 470, 110}, 7, 41, 3);
    LayoutObject across = Field({220, 240, 460, 260}, 7, 42, -3);
    LayoutObject date = Field({220, 270, 330, 290}, 3), time = Field({340, 270, 460, 290}, 4);
    date.field.resultType = 3;
    time.field.resultType = 4;
    time.dataKey[0] = 1;
    time.dataKey[1] = 43;
    LayoutObject photo = Field({400, 150, 470, 200}, 5);
    photo.field.resultType = 5;
    // Three rows of 20 through the self relationship: each row's name and amount.
    LayoutObject portal = Object(kPortalObject, {10, 245, 200, 305}, 50);
    portal.portal.rows = 3;
    portal.portal.portalFlags = 0x0002;  // alternate fills
    std::memcpy(portal.portal.relationshipId, kSelf.data(), kSelf.size());
    const int16_t portalIndex = 19;
    LayoutObject rowName = Field({14, 247, 150, 263}, 1), rowAmount = Field({162, 247, 196, 263}, 2);
    for (LayoutObject* member : {&rowName, &rowAmount}) {
      member->portalIndex = portalIndex;
      std::memcpy(member->field.relationshipId, kSelf.data(), kSelf.size());
    }
    // Radio buttons continuing in a second column, and a field with its scroll-bar strip
    // (a right border) standing on its text baselines.
    LayoutObject radios = Field({220, 296, 470, 338}, 1, 44);
    radios.field.displayStyle = 4;
    LayoutObject scrolled = Field({10, 310, 200, 336}, 1, 45);
    scrolled.field.displayStyle = 5;
    std::vector<LayoutObject> objects = {header, label,  name,    narrow,  wide,     bevelled, oval,
                                         rounded, hairline, line, missing, boxes,   centred,  balance,
                                         down,    across, date,    time,    photo,   portal,   rowName,
                                         rowAmount, radios,  scrolled};
    ASSERT_EQ(objects[portalIndex].objectType, kPortalObject);
    objecttext::SetObjectText(header.dataKey, "Customers");
    objecttext::SetObjectText(label.dataKey, "Name:");
    objecttext::SetObjectText(centred.dataKey, "Centred words wrap");
    objecttext::SetObjectText(balance.dataKey, "Balance " + MergeFieldText(FieldKey(2)) +
                                                   " due " + MergeFieldText(FieldKey(1)));
    const std::string drawn =
        Make({{1, 1, "Ada Lovelace"}, {2, 1, "-1234567"}, {3, 1, "12/28/2026"}, {4, 1, "9:30"}, {5, 1, "photo"},
              {7, 1, "one"}, {7, 2, "two"}, {7, 3, "six"},
              {kLink, 1, "Grace Hopper\rEmmy Noether\rAlan Turing\rKurt Goedel"}});
    Make({{1, 1, "Grace Hopper"}, {2, 1, "85"}});
    Make({{1, 1, "Emmy Noether"}, {2, 1, "53"}});
    Make({{1, 1, "Alan Turing"}, {2, 1, "41"}});
    Make({{1, 1, "Kurt Goedel"}, {2, 1, "72"}});
    Part headerPart = {kPartHeader, 40, kSolidPattern, kHeaderFill, {0}};
    Part bodyPart = {kPartBody, 300, kTransparentPattern, {0xFF, 0xFF, 0xFF, 0}, {}};
    for (int16_t i = 1; i < int16_t(objects.size()); ++i) bodyPart.objects.push_back(i);
    UseLayout(objects, std::vector<Part>{headerPart, bodyPart});
    std::string list = recordtest::StoreCustomValueList(&file, {"Ada Lovelace", "Grace Hopper",
                                                                "Emmy Noether"});
    ASSERT_FALSE(list.empty());
    ASSERT_TRUE(StoreFieldStyle(&boxes, 0, list));
    ASSERT_TRUE(StoreFieldStyle(&down, 0x1F));
    ASSERT_TRUE(StoreFieldStyle(&across, 0x1F));
    ASSERT_TRUE(StoreFieldStyle(&time, 0));
    ASSERT_TRUE(StoreFieldStyle(&radios, 0, list));
    ASSERT_TRUE(StoreFieldStyle(&scrolled, 0x48));
    ASSERT_TRUE(StorePortalStyle(&portal, kRowFill, kAlternateFill));
    TextFormat centredFormat = {};
    centredFormat.size = 12;
    centredFormat.flags = kAlignCentre;
    ASSERT_TRUE(StoreTextStyle(&centred, centredFormat));
    TextFormat balanceFormat = {};
    balanceFormat.size = 12;
    balanceFormat.flags = kAlignLeft;
    balanceFormat.colour = {0, 0, 0x80, 0};
    NumberFormat number = {};
    number.flags = kNumberNegativeColour;
    number.negativeColour = {0xD0, 0, 0, 0};
    ASSERT_TRUE(StoreTextStyle(&balance, balanceFormat, &number));
    ASSERT_TRUE(OpenFileCursor(&file, U(drawn), AllRecordsKey, false, &cursor_));
    DrawCursor = cursor_;
  }

  RecordCursor* cursor_ = nullptr;
};

}  // namespace renderer_records

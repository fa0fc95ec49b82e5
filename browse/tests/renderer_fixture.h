// What the renderer's pass tests share: a test file with the real structure catalog and fake
// field values, the layout cache over a real local store, and layouts of given objects and parts.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "browse_fakes.h"
#include "document_tables.h"
#include "draw_options.h"
#include "fake_catalog.h"
#include "fake_field_values.h"
#include "fakes.h"
#include "file_record.h"
#include "kind_keys.h"
#include "layout_object_cache.h"
#include "layout_parts.h"
#include "layout_window_state.h"
#include "local_store.h"
#include "merge_field_text.h"
#include "object_records.h"
#include "object_text_records.h"
#include "pending_services.h"
#include "renderer_state.h"
#include "shared_text_edit.h"
#include "stored_record_access.h"
#include "tb_memory.h"
#include "test_library.h"
#include "value_list_fixture.h"

namespace renderer_test {

// A function-local static, zeroed once, so every test in the process gets the same record.
// Whatever a test leaves in it is still there for the next one unless SetUp or TearDown resets it.
inline FileRecord* TestFile() {
  static FileRecord file{};
  return &file;
}

// The leading 2 counts the bytes that follow, so Key(5) is 02 01 05. Built from a braced list, not
// a C string, so a zero n would still be kept.
inline std::string Key(uint8_t n) { return std::string{'\x02', '\x01', char(n)}; }
// The pointer is into s itself, so s must outlive its use; a temporary lasts only to the end of
// the full expression.
inline const unsigned char* K(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The merge field of field n.
inline std::string MergeField(uint8_t n) { return MergeFieldText(Key(n)); }

// The zeroed record leaves dataKey empty; a test that will store a style for the field sets one
// itself before UseLayout. entryKind lands in fieldKind.
inline LayoutObject Field(Rect bounds, uint8_t fieldNumber, uint8_t entryKind = 1) {
  LayoutObject o = {};
  o.bounds = bounds;
  o.objectType = kFieldObject;
  o.portalIndex = -1;
  o.field.repetitions = 1;
  o.field.fieldKind = entryKind;
  o.field.resultType = 1;
  std::string key = Key(fieldNumber);
  std::memcpy(o.field.fieldKey, key.data(), key.size());
  return o;
}

// dataKey becomes a one-byte key with its length in front: 5 is stored as 1, 5. Pen and fill are
// transparent, so neither adds marks around the text.
inline LayoutObject Text(Rect bounds, uint8_t dataKey, uint16_t options = 0) {
  LayoutObject o = {};
  o.bounds = bounds;
  o.objectType = kTextObject;
  o.portalIndex = -1;
  o.dataKey[0] = 1;
  o.dataKey[1] = dataKey;
  o.text.textOptions = options;
  o.text.pen.pattern = kTransparentPattern;
  o.text.fill.pattern = kTransparentPattern;
  return o;
}

// The pen is solid black of the given width, and the fill is solid, light blue unless a colour is
// passed.
inline LayoutObject Shape(uint8_t type, Rect bounds, uint8_t penWidth = 1,
                          ColorValue fill = {0x80, 0x80, 0xFF, 0}) {
  LayoutObject o = {};
  o.bounds = bounds;
  o.objectType = type;
  o.portalIndex = -1;
  o.shape.pen = {kSolidPattern, penWidth, {0, 0, 0, 0}};
  o.shape.fill = {kSolidPattern, 0, fill};
  return o;
}

// A part carries no top of its own: UseLayout works it out from the heights of the parts before
// it.
struct TestPart {
  uint8_t type;
  int16_t height;
  uint8_t fillPattern;
  ColorValue fill;
  std::vector<int16_t> objects;  // indices into the layout's list
};

// SetUp opens the store and the cache, then a test calls UseLayout, and only then the style
// helpers, because they write through the layout slot that UseLayout records in the file.
class RendererFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    fakes::Reset();
    fakes::ResetCatalog();
    fakes::ResetFieldValues();
    objecttext::ClearObjectTexts();
    fakes::AddField(TestFile(), "Name", Key(1), 1, 1);
    fakes::AddField(TestFile(), "Amount", Key(2), 1, 2);
    store_ = std::make_unique<LocalStore>("renderer_test.kpl");
    ASSERT_TRUE(store_->created());
    InitKindKeys();
    InitLayoutObjectCache();
    Renderer = {};
    DrawCursor = nullptr;
    // Clearing Renderer leaves 0 here, which is a valid object index, so -1 has to be set after
    // the clear.
    Renderer.editedObjectIndex = -1;
    // Only the address counts: it makes DrawCursor non-null but points at an int, so nothing a
    // test reaches may read a RecordCursor through it.
    DrawCursor = reinterpret_cast<RecordCursor*>(&cursorStandIn_);
    ClearDrawOptions(&LayoutDrawOptions);
    file_ = TestFile();
    file_->zoom = 100;
    file_->mode = kBrowseMode;
    CurrentFile = file_;
    EditOwner = nullptr;
    InitSharedTextEdit();
  }
  void TearDown() override {
    DisposeSharedTextEdit();
    PartList* parts = PartListOf(file_);
    if (parts->parts) DisposeHandle(parts->parts);
    // The file outlives the test, so a handle left here would be disposed a second time by the
    // next UseLayout.
    parts->parts = nullptr;
    parts->count = 0;
    // Slots are freed while the cache still exists, and the store is closed only after both.
    for (int16_t slot = 0; slot < LayoutCacheEntryCount(); ++slot) FreeCachedLayout(slot);
    DisposeLayoutObjectCache();
    // A slot number means nothing once its cache is gone, and the shared file would carry it into
    // the next test.
    LayoutStateOf(file_)->layoutSlot = kNoCacheSlot;
    CurrentFile = nullptr;
    store_.reset();
  }

  // Stores the objects as the layout, with its parts stacked from the top.
  void UseLayout(const std::vector<LayoutObject>& objects, const std::vector<TestPart>& partList) {
    // Everything is stored under level {4, 1}: the object list at {4}, and the index list of part
    // p at {11, p + 1}, so the second part uses {11, 2}.
    std::string level = KeyPath({4, 1}), objectsKey = KeyPath({4});
    FileNumber f = kNoFileNumber;
    NewFileNumber(&f);
    DbGetOrPutPtr(store_->number(), K(level), f);
    Handle list = NewHandle(Size(objects.size() * sizeof(LayoutObject)));
    // The data pointer of an empty vector may be null, so the copy is skipped and an empty list is
    // stored.
    if (!objects.empty()) std::memcpy(*list, objects.data(), objects.size() * sizeof(LayoutObject));
    ASSERT_TRUE(DbPutLayoutObjects(f, K(objectsKey), list));
    DisposeHandle(list);
    std::vector<int16_t> slots;
    for (size_t p = 0; p < partList.size(); ++p) {
      std::string wordsKey = KeyPath({11, int(p + 1)});
      Handle words = NewHandle(Size(partList[p].objects.size() * 2));
      for (size_t i = 0; i < partList[p].objects.size(); ++i)
        reinterpret_cast<int16_t*>(*words)[i] = partList[p].objects[i];
      ASSERT_TRUE(DbPutWordArray(f, K(wordsKey), words));
      DisposeHandle(words);
      // Loading reads back what was just put in the store, so each list must be written first.
      // Slots are kept in part order for the loop that fills the part records.
      slots.push_back(LoadLayoutObjects(store_->number(), K(level), K(wordsKey), true));
      ASSERT_GE(slots.back(), 0);
    }
    FreeFileNumber(f);
    int16_t slot = LoadLayoutObjects(store_->number(), K(level), K(objectsKey), false);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(objecttext::WriteObjectTexts(slot));
    LayoutStateOf(file_)->layoutSlot = slot;
    PartList* parts = PartListOf(file_);
    if (parts->parts) DisposeHandle(parts->parts);  // a layout used before in the same test
    // Room for at least one record keeps the handle from having size zero when there are no parts;
    // count still says 0.
    parts->parts = NewHandleClear(Size(sizeof(LayoutPart) * std::max<size_t>(1, partList.size())));
    parts->count = int16_t(partList.size());
    int16_t top = 0;
    for (size_t p = 0; p < partList.size(); ++p) {
      LayoutPart* part = PartAt(parts, int16_t(p));
      InitPartRecord(part);
      part->partType = partList[p].type;
      part->partTop = top;
      part->partHeight = partList[p].height;
      // Byte 0 is the pattern and bytes 2 to 4 are red, green and blue; byte 1 stays as
      // InitPartRecord left it.
      part->partFill[0] = partList[p].fillPattern;
      part->partFill[2] = partList[p].fill.red;
      part->partFill[3] = partList[p].fill.green;
      part->partFill[4] = partList[p].fill.blue;
      part->objectListSlot = slots[p];
      // Heights of 50, 300 and 40 give tops of 0, 50 and 350.
      top = int16_t(top + partList[p].height);
    }
  }
  // One body part of the height listing every object.
  void UseLayout(const std::vector<LayoutObject>& objects, int16_t partHeight = 300,
                 uint8_t fillPattern = 1, ColorValue fill = {0xFF, 0xFF, 0xFF, 0}) {
    TestPart body = {kPartBody, partHeight, fillPattern, fill, {}};
    // Three objects give the indices 0, 1, 2, in list order.
    for (size_t i = 0; i < objects.size(); ++i) body.objects.push_back(int16_t(i));
    UseLayout(objects, std::vector<TestPart>{body});
  }

  // Stores a text object's style record of the layout in use: its text and number formats.
  bool StoreTextStyle(LayoutObject* object, const TextFormat& format,
                      const NumberFormat* number = nullptr) {
    // Without a number format its bytes stay zero.
    unsigned char style[kTextStyleLongSize] = {};
    std::memcpy(style, &format, sizeof format);
    if (number) std::memcpy(style + kStyleNumberFormat, number, sizeof *number);
    return WriteObjectStyle(style, object, LayoutStateOf(file_)->layoutSlot);
  }

  // Stores a custom value list of the items in the test file and a field style naming it for
  // the field object, which must carry a data key of its own (given before UseLayout).
  bool StoreFieldValueList(LayoutObject* object, const std::vector<std::string>& items) {
    // Set before the list is stored, since StoreCustomValueList is handed only the file and the
    // items.
    file_->settingsStore = store_->number();
    std::string key = recordtest::StoreCustomValueList(file_, items);
    // An empty key or one over six bytes is refused before anything is copied into the style; the
    // caller sees false.
    if (key.empty() || key.size() > 6) return false;
    unsigned char style[kFieldStyleSize] = {};
    TextFormat format = {};
    format.size = 12;
    format.flags = kAlignLeft;
    std::memcpy(style, &format, sizeof format);
    // With all three patterns transparent, the style adds no pen, fill or baseline of its own to
    // the field.
    style[kStylePen] = kTransparentPattern;
    style[kStyleFill] = kTransparentPattern;
    style[kStyleBaseline] = kTransparentPattern;
    std::memcpy(style + kStyleValueList, key.data(), key.size());
    return WriteObjectStyle(style, object, LayoutStateOf(file_)->layoutSlot);
  }

  // Borrowed from TestFile, so it is never freed here; null until SetUp.
  FileRecord* file_ = nullptr;
  std::unique_ptr<LocalStore> store_;
  int cursorStandIn_ = 0;
};

}  // namespace renderer_test

// A window over a real local store with fields of every type and an empty current layout,
// for the tests of new objects and new layouts.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "browse_fakes.h"
#include "catalog_indexes.h"
#include "content_areas.h"
#include "document_tables.h"
#include "document_windows.h"
#include "catalog_paths.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_values.h"
#include "file_record.h"
#include "layout_fakes.h"
#include "layout_mode_services.h"
#include "layout_object_cache.h"
#include "layout_objects.h"
#include "layout_parts.h"
#include "layout_switching.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "new_layout_fields.h"
#include "object_records.h"
#include "scoped_file_number.h"
#include "serial_key.h"
#include "structure_catalog.h"
#include "test_resources.h"
#include "tb_memory.h"

// Filled by position; kind, type and repetitions go unchanged into the FieldDefinition that Define
// stores.
struct SceneField {
  std::string name;
  uint8_t kind, type;
  int16_t repetitions;
};

// Fields of every type and kind; one repeating 5 times, one 12 times.
inline std::vector<SceneField> EveryTypeOfField() {
  // The order matters: a field's place gives the last byte of its key, so "Name" gets 2, 1, 1, and
  // the label test counts on it being first.
  return {{"Name", 1, 1, 1},          {"Amount", 1, 2, 1},     {"Born", 1, 3, 1},
          {"Arrival Time", 1, 4, 1},  {"Photo", 1, 5, 1},      {"Total Due", 2, 2, 1},
          {"Sum of Amounts", 3, 2, 1}, {"Today", 5, 3, 1},     {"Later", 4, 1, 1},
          {"Phone Numbers", 1, 1, 5}, {"Monthly Figures", 1, 2, 12}};
}

class NewLayoutScene : public LayoutStoreTest {
 protected:
  // The base store has to exist before the file is opened on it. The paper reaches 18 units beyond
  // the page at the top and left and 54 at the right and bottom.
  void SetUp() override {
    LayoutStoreTest::SetUp();
    UseTestStringLists();
    file = &FileTable[0];
    OpenAsFile(file);
    file->zoom = 100;
    CurrentFile = file;
    ContentStateOf(file)->pageRect = Rect{0, 0, 540, 720};
    ContentStateOf(file)->paperRect = Rect{-18, -18, 594, 774};
  }
  // The file is a slot of the global FileTable, so its layouts, parts and window state are cleared
  // and the slot marked free before the base class takes the store down; otherwise the next test
  // would inherit them.
  void TearDown() override {
    CloseFileLayouts(file);
    DisposeLayoutParts(file);
    ForgetLayoutState(file);
    *WindowStateOf(file) = DocumentWindowState{};
    CurrentFile = nullptr;
    file->mainFile = kFreeFileSlot;
    LayoutStoreTest::TearDown();
  }
  // The fields defined in this order; their keys.
  std::vector<std::string> Define(const std::vector<SceneField>& fields) {
    std::vector<std::string> keys;
    for (const SceneField& f : fields) {
      Str255 name;
      // The name is a Pascal string with its length in one byte, so it can have at most 255
      // characters.
      name[0] = uint8_t(f.name.size());
      std::memcpy(name + 1, f.name.data(), f.name.size());
      // The field's level {3}{5} + key with its name record.
      const unsigned char key[4] = {2, 1, uint8_t(keys.size() + 1), 0};
      // This fields hides the parameter of the same name inside the loop body; the loop itself has
      // already bound its range and is not affected.
      catalog::ScopedNumber fields, level;
      catalog::GetOrMakeKindLevel(file->settingsStore, 3, 5, fields.n);
      DbGetOrPutPtr(fields.n, key, level.n);
      KindKey nameRecord;
      MakeKindKey(nameRecord, 1);
      DbPut(level.n, nameRecord, name);
      FieldDefinition d{};
      d.kind = f.kind;
      d.type = f.type;
      d.access = 1;
      d.repetitions = f.repetitions;
      if (f.repetitions > 1) d.entryOptions = kEntryRepeating;
      EXPECT_TRUE(StoreFieldDefinition(file, key, &d));
      UpdateFieldIndexes(true, key, file);
      AdjustFieldCount(file->settingsStore, 1);  // as Define Fields keeps it
      // Keeps the length byte and the two key bytes, three in all, and drops the spare fourth byte
      // of the array.
      keys.emplace_back(reinterpret_cast<const char*>(key), size_t(key[0]) + 1);
    }
    return keys;
  }
  // An empty layout made current.
  void ShowEmptyLayout() {
    layoutKey = MakeLayout(1, "");
    SwitchToLayout(file, K(layoutKey));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_GE(LayoutStateOf(file)->layoutSlot, 0);
  }
  // The chosen-field list of the New Layout dialog, as field reference keys.
  void Choose(const std::vector<std::string>& fieldKeys) {
    ScopedFileNumber level;
    KindKey handOver;
    MakeKindKey(handOver, kNewLayoutHandOverKind);
    DbGetOrPutPtr(file->settingsWriteStore, handOver, level.n);
    for (const std::string& k : fieldKeys) {
      SerialKey serial;
      // Every entry gets a serial key of its own, so a field chosen twice is stored twice.
      ASSERT_TRUE(NextSerialKey(level.n, serial));
      Str255 ref;
      const unsigned char none[1] = {0};
      MakeFieldRefKey(none, K(k), 1, ref);
      DbPut(level.n, serial, ref);
    }
  }
  // Returns copies: changing them does not touch the cached layout, and a null handle gives an
  // empty list.
  std::vector<LayoutObject> Objects() {
    std::vector<LayoutObject> out;
    int16_t count = 0;
    Handle h = CachedLayoutObjects(LayoutStateOf(file)->layoutSlot, &count);
    for (int16_t i = 0; h != nullptr && i < count; ++i) out.push_back(*LayoutObjectAt(i, h));
    return out;
  }
  std::string TextOf(const LayoutObject& o) {
    FieldValue text{};
    text.data = NewHandle(0);
    ReadObjectText(&text, &o, LayoutStateOf(file)->layoutSlot, file);
    // The text is copied by its stated length before the handle is disposed of, as it need not end
    // in a zero.
    std::string s(*text.data, size_t(text.length));
    DisposeFieldValue(&text);
    DisposeHandle(text.data);
    return s;
  }
  // Relies on the text format lying at the very start of the style bytes. The buffer is zeroed
  // first, so bytes that are not read are zero.
  TextFormat StyleText(const LayoutObject& o) {
    unsigned char style[kFieldStyleSize] = {};
    ReadObjectStyle(style, &o, LayoutStateOf(file)->layoutSlot);
    TextFormat t;
    std::memcpy(&t, style, sizeof t);
    return t;
  }

  FileRecord* file = nullptr;
  std::string layoutKey;
};

// A window over a real local store whose current layout holds the objects a test lays out,
// at a zoom of its choosing, for the geometry, hit-test and drag tests.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "content_view.h"
#include "document_tables.h"
#include "document_windows.h"
#include "file_record.h"
#include "layout_object_cache.h"
#include "layout_parts.h"
#include "layout_objects.h"
#include "layout_test_store.h"
#include "layout_window_state.h"
#include "object_geometry.h"
#include "tb_mouse.h"
#include "tb_ports.h"

inline LayoutObject ShapeObject(uint8_t type, Rect bounds, uint8_t fill = kSolidPattern, uint8_t pen = 1) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = type;
  o.portalIndex = -1;
  o.shape.pen.pattern = kSolidPattern;
  o.shape.pen.width = pen;
  o.shape.fill.pattern = fill;
  return o;
}

inline LayoutObject GroupMarker(uint8_t type, Rect bounds, int16_t count, int16_t step = 0) {
  LayoutObject o{};
  o.bounds = bounds;
  o.objectType = type;
  o.portalIndex = -1;
  o.group.groupCount = count;
  o.group.stepCode = step;
  return o;
}

class GeometryScene : public LayoutStoreTest {
 protected:
  void SetUp() override {
    LayoutStoreTest::SetUp();
    file = &FileTable[0];
    *file = FileRecord{};
    file->zoom = 100;
    CurrentFile = file;
    InitHandleSize(96);
  }
  void TearDown() override {
    DisposeLayoutParts(file);
    ForgetLayoutState(file);
    *WindowStateOf(file) = DocumentWindowState{};
    CurrentFile = nullptr;
    file->mainFile = kFreeFileSlot;
    LayoutStoreTest::TearDown();
  }
  // The current layout holds exactly these objects (bottom first).
  void Lay(std::initializer_list<LayoutObject> objects) {
    if (slot_ < 0) {
      std::string level = MakeLayoutLevel(1, nullptr);
      slot_ = LoadLayout(level);
      ASSERT_GE(slot_, 0);
    }
    int16_t count = 0;
    Handle h = CachedLayoutObjects(slot_, &count);
    while (count > 0) count = DeleteCachedLayoutObject(slot_, int16_t(count - 1), LayoutObjectAt(count - 1, h));
    for (const LayoutObject& o : objects) ASSERT_TRUE(AddCachedLayoutObject(slot_, &o));
    LayoutStateOf(file)->layoutSlot = slot_;
    LayoutStateOf(file)->selectedCount = 0;
  }
  // One body part from 0 down to height.
  void SetLayoutHeight(int16_t height) {
    PartList* list = PartListOf(file);
    if (!list->parts) list->parts = NewHandle(sizeof(LayoutPart));
    LayoutPart body{};
    InitPartRecord(&body);
    body.partType = kPartBody;
    body.partHeight = height;
    std::memcpy(*list->parts, &body, sizeof body);
    list->count = 1;
    list->selected = -1;
  }
  LayoutObject& At(int16_t index) {
    int16_t count = 0;
    return *LayoutObjectAt(index, CachedLayoutObjects(slot_, &count));
  }
  std::vector<int16_t> Selected() {
    int16_t count = 0;
    Handle h = CachedLayoutObjects(slot_, &count);
    std::vector<int16_t> out;
    for (int16_t i = 0; i < count; ++i)
      if (LayoutObjectAt(i, h)->stateFlags & kObjectSelected) out.push_back(i);
    return out;
  }

  FileRecord* file = nullptr;
  int16_t slot_ = -1;
};

// A scene on a screen port that the content view covers, for the trackers: the scripted
// mouse is let go and the port closed after each test.
class TrackingScene : public GeometryScene {
 protected:
  void OpenScreen(int16_t width, int16_t height) {
    Rect bounds{0, 0, width, height};
    ASSERT_TRUE(ML_OpenPort(&port_, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port_;
    ContentViewOf(file)->contentRect = bounds;
  }
  void TearDown() override {
    tb::ScriptMouse(nullptr, 0);
    ML_StillDown();
    CurrentPort = nullptr;
    ML_ClosePort(&port_);
    ForgetContentView(file);
    GeometryScene::TearDown();
  }
  GrafPort port_{};
};

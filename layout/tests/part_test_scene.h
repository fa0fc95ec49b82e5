// A Layout-mode window over a real local store whose current layout has the parts and
// objects a test lays out, on a recording screen port and the scripted mouse, for the part
// drawing, click and change tests. No rulers, margins or label column unless a test sets
// them: the layout area and the objects' focus share their origin with the content.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "content_areas.h"
#include "content_view.h"
#include "fakes.h"
#include "file_record.h"
#include "geometry_test_scene.h"
#include "layout_clicks.h"
#include "geometry.h"
#include "layout_mode_areas.h"
#include "layout_mode_passes.h"
#include "layout_parts.h"
#include "layout_storage.h"
#include "part_view.h"
#include "port_stack.h"
#include "tb_events.h"
#include "tb_mouse.h"
#include "tb_port_log.h"
#include "tb_time.h"
#include "window_content.h"
#include "window_frame_state.h"

struct PartPlan {
  uint8_t type;
  int16_t height;
  uint8_t breakOn = 0;  // a sub-summary's break field: a one-byte key, 0 none
};

// Keys held through a press: GetKeys elements 0 (copy), 1 (shift) and 3 (alternative).
struct HeldKeys {
  uint8_t copy = 0, shift = 0, alternative = 0;
};

class PartScene : public TrackingScene {
 protected:
  void SetUp() override {
    TrackingScene::SetUp();
    OpenScreen(800, 600);
    file->mode = kLayoutMode;
    file->secondaryPort = &port_;
    file->focusArea = 0;
    ResetFrameState(file);
    SetModeAreaRoutines(kLayoutMode, LayoutContentRect, LayoutContentExtent);
    LabelColumnWidth = 16;
    InitLayoutHeader(&LayoutStateOf(file)->header);
    LayoutStateOf(file)->header.layoutFlags = 0;
    ContentStateOf(file)->pageRect = Rect{0, 0, 540, 720};
    ContentStateOf(file)->layoutAreaRect = Rect{0, 0, 800, 600};
    LayoutStateOf(file)->changed = 1;  // the window holds the layout's edit lock
    PartClickTime = 0;
    LastClick = LastClickRecord{-1, -1, {0, 0}};
    fakes::Log().clear();
    fakes::ModalItems().clear();
    tb::PortRecord().clear();
    Lay({});
  }
  void TearDown() override {
    SetModeAreaRoutines(kLayoutMode, nullptr, nullptr);
    file->secondaryPort = nullptr;
    fakes::ModalItems().clear();
    TrackingScene::TearDown();
  }
  // The window's part list holds exactly these parts, stacked from 0.
  void SetParts(std::initializer_list<PartPlan> plans) {
    PartList* list = PartListOf(file);
    if (list->parts == nullptr) list->parts = NewHandle(0);
    SetHandleSize(list->parts, Size(plans.size() * sizeof(LayoutPart)));
    int16_t i = 0;
    for (const PartPlan& s : plans) {
      LayoutPart p{};
      InitPartRecord(&p);
      p.partType = s.type;
      p.partHeight = s.height;
      if (s.breakOn != 0) {
        p.breakField[0] = 1;
        p.breakField[1] = s.breakOn;
      }
      *PartAt(list, i++) = p;
    }
    list->count = i;
    list->selected = -1;
    list->changeKind = 0;
    list->partDelta = 0;
    RecomputePartTops(file);
    list->labelsStale = 1;
  }
  LayoutPart& Part(int16_t i) { return *PartAt(PartListOf(file), i); }
  std::vector<int16_t> Heights() {
    std::vector<int16_t> out;
    for (int16_t i = 0; i < PartListOf(file)->count; ++i)
      if (!(Part(i).partFlags & kPartDeletedForUndo)) out.push_back(Part(i).partHeight);
    return out;
  }
  std::vector<int16_t> Tops() {
    std::vector<int16_t> out;
    for (int16_t i = 0; i < PartListOf(file)->count; ++i)
      if (!(Part(i).partFlags & kPartDeletedForUndo)) out.push_back(Part(i).partTop);
    return out;
  }
  std::vector<uint8_t> Types() {
    std::vector<uint8_t> out;
    for (int16_t i = 0; i < PartListOf(file)->count; ++i)
      if (!(Part(i).partFlags & kPartDeletedForUndo)) out.push_back(Part(i).partType);
    return out;
  }
  // The tops of the objects not deleted, in array order.
  std::vector<int16_t> ObjectTops() {
    int16_t count = 0;
    Handle h = CachedLayoutObjects(slot_, &count);
    std::vector<int16_t> out;
    for (int16_t i = 0; i < count; ++i)
      if (!(LayoutObjectAt(i, h)->stateFlags & kObjectDeleted)) out.push_back(LayoutObjectAt(i, h)->bounds.top);
    return out;
  }
  // A press at from, moved to to and released there (window coordinates), keys held.
  void Press(Point from, Point to, HeldKeys keys = {}, uint16_t modifiers = 0) {
    const uint8_t k[4] = {keys.copy, keys.shift, 0, keys.alternative};
    std::vector<tb::MouseSample> samples = {{from, 1, {k[0], k[1], k[2], k[3]}}};
    if (to.h != from.h || to.v != from.v) {
      samples.push_back({Point{int16_t((from.h + to.h) / 2), int16_t((from.v + to.v) / 2)}, 1, {k[0], k[1], k[2], k[3]}});
      samples.push_back({to, 1, {k[0], k[1], k[2], k[3]}});
    }
    samples.push_back({to, 0, {k[0], k[1], k[2], k[3]}});
    samples.insert(samples.begin(), samples.front());
    tb::ScriptMouse(samples.data(), int32_t(samples.size()));
    ML_StillDown();
    EventRecord e{};
    e.what = kMouseDownEvent;
    e.when = TickCount() + 100000;  // holding the button never starts an object drag by time
    e.where = from;
    e.modifiers = modifiers;
    LayoutMouseDown(file, &e);
    tb::ScriptMouse(nullptr, 0);
  }
  void Click(Point at, HeldKeys keys = {}) { Press(at, at, keys); }
  static bool Logged(const std::string& call) {
    const auto& log = fakes::Log();
    return std::find(log.begin(), log.end(), call) != log.end();
  }
  static bool Asked(int16_t dialog) {
    for (const std::string& line : fakes::Log())
      if (line == "GetNewDialog " + std::to_string(dialog) || line.rfind("GetNewDialog " + std::to_string(dialog) + " ", 0) == 0)
        return true;
    return false;
  }
};

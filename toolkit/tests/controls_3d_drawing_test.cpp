// What the 3-D controls draw, read from the native port's record of calls: frame-control
// types and state words, edge codes, the order of a panel's pieces, label placement, and
// the monochrome fallbacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "controls_3d.h"
#include "document_tables.h"
#include "tb_mouse.h"
#include "tb_port_log.h"
#include "tb_ports.h"
#include "toolkit_fakes.h"

namespace {

// The calls of the 3-D look (and frames and erases), without pen and font details.
std::vector<std::string> Drawn() {
  std::vector<std::string> out;
  for (const std::string& line : tb::PortRecord())
    for (const char* kind : {"FrameControl", "Edge", "Image", "TextState", "FillColor",
                             "FrameRect", "EraseRect"})
      if (line.rfind(kind, 0) == 0) {
        std::string s = line;
        // Pen details follow the geometry, so cutting at " pen" leaves just the part the
        // expectations spell out.
        size_t pen = s.find(" pen");
        if (pen != std::string::npos) s.resize(pen);
        out.push_back(s);
      }
  return out;
}

// Gives each test a fresh 200 by 100 screen port as CurrentPort, with the 3-D controls set up on
// it.
class Controls3DDrawingTest : public ::testing::Test {
 protected:
  GrafPort port{};
  void SetUp() override {
    fakes::ResetToolkitServices();
    Rect bounds{0, 0, 200, 100};
    ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port;
    InitControls3D();
    // Drops whatever set-up recorded, so tests see only their own calls.
    tb::PortRecord().clear();
  }
  void TearDown() override {
    CloseControls3D();
    CurrentPort = nullptr;
    ML_ClosePort(&port);
    // The monochrome test switches this off; it is put back here so that later tests draw in
    // colour even if that one fails midway.
    ColorDisplay = 1;
  }
  // Makes a control and, if text is given, a label from a Pascal string, which limits the text to
  // 255 characters.
  int16_t Make(uint8_t kind, const char* text = nullptr, int16_t position = -1) {
    int16_t slot = NewControl3D(kind);
    if (text) {
      Str255 s;
      s[0] = uint8_t(std::strlen(text));
      std::memcpy(s + 1, text, s[0]);
      SetControl3DText(slot, s, position);
    }
    return slot;
  }
};

// A push button starts from 16 and each state bit adds its own value: inactive 256 gives 272,
// pressed 512 gives 528, checked 1024 gives 1040.
TEST_F(Controls3DDrawingTest, PushButtonStateWordsFollowTheStateBits) {
  struct Case {
    uint8_t state;
    const char* expected;
  } cases[] = {
      {0, "FrameControl 10 10 60 30 type 4 state 16"},
      {kControl3DInactive, "FrameControl 10 10 60 30 type 4 state 272"},
      {kControl3DPressed, "FrameControl 10 10 60 30 type 4 state 528"},
      {kControl3DChecked, "FrameControl 10 10 60 30 type 4 state 1040"},
      {kControl3DOwnerFlag, "FrameControl 10 10 60 30 type 4 state 16"},  // ignored
  };
  int16_t slot = Make(kControl3DPushButton);
  const Rect r{10, 10, 60, 30};
  for (const Case& c : cases) {
    tb::PortRecord().clear();
    SetControl3DStateByte(slot, c.state);
    DrawControl3D(slot, &r);
    EXPECT_EQ(Drawn(), std::vector<std::string>{c.expected}) << int(c.state);
  }
  tb::PortRecord().clear();
  DrawControl3D(0, &r);  // slot 0 is no control
  EXPECT_TRUE(Drawn().empty());
}

// Pressed with true adds both 512 and 1024 to 16, making 1552; disabled makes 16 + 256 = 272.
// These states last for the one drawing: afterwards only the owner flag is left, as it was set.
TEST_F(Controls3DDrawingTest, PressedAndDisabledDrawingsRestoreTheState) {
  int16_t slot = Make(kControl3DPushButton);
  SetControl3DStateByte(slot, kControl3DOwnerFlag);
  const Rect r{0, 0, 20, 20};
  DrawControl3DPressed(slot, &r, true);
  DrawControl3DDisabled(slot, &r);
  const std::vector<std::string> expected = {"FrameControl 0 0 20 20 type 4 state 1552",
                                             "FrameControl 0 0 20 20 type 4 state 272"};
  EXPECT_EQ(Drawn(), expected);
  EXPECT_EQ(GetControl3DState(slot), kControl3DOwnerFlag);
}

// The numbers follow from the 100 by 22 rectangle. A frame insets the button by one pixel, to 11
// 11 109 31. The drop-down erases inside a two-pixel edge and puts a 15 by 15 arrow one pixel
// further in. The check box is 13 by 13 and centred vertically: 10 + (22 - 13) / 2 = 14, rounded
// down. A labelled image with neither image nor label draws nothing.
TEST_F(Controls3DDrawingTest, EveryKindDrawsItsPieces) {
  const Rect r{10, 10, 110, 32};
  struct Case {
    uint8_t kind;
    uint8_t state;
    std::vector<std::string> expected;
  } cases[] = {
      {kControl3DFramedButton, kControl3DFrame | kControl3DChecked,
       {"FrameControl 11 11 109 31 type 4 state 16", "FrameRect 10 10 110 32"}},
      {kControl3DFramedButton, kControl3DPressed, {"FrameControl 10 10 110 32 type 4 state 528"}},
      {kControl3DDropDown, kControl3DPressed,
       {"Edge 10 10 110 32 edge 10 flags 2063", "EraseRect 12 12 108 30",
        "FrameControl 93 13 108 28 type 3 state 513"}},
      {kControl3DCheckBox, kControl3DChecked, {"FrameControl 10 14 23 27 type 4 state 1024"}},
      {kControl3DEdge, 0, {"EraseRect 11 11 109 31", "Edge 11 11 109 31 edge 10 flags 15"}},
      {kControl3DLabelledImage, 0, {}},
  };
  for (const Case& c : cases) {
    int16_t slot = Make(c.kind);
    SetControl3DStateByte(slot, c.state);
    // Cleared after the state is set, so only the drawing itself is compared.
    tb::PortRecord().clear();
    DrawControl3D(slot, &r);
    EXPECT_EQ(Drawn(), c.expected) << int(c.kind) << " state " << int(c.state);
    DisposeControl3D(slot);
  }
}

// The first image is 20 by 17 and centred in 40 by 21: x = (40 - 20) / 2 = 10, y = (21 - 17) / 2 =
// 2. The second is 7 wide and stands at 30, ending 3 short of the right edge. Pressing moves both
// by one pixel right and down.
TEST_F(Controls3DDrawingTest, ImagesArePlacedByTheirPositionsAndShiftWhenPressed) {
  ImageListRecord symbols{nullptr, 0xFF00FF, 20, 17, 350};
  ImageListRecord arrows{nullptr, 0xFF00FF, 7, 17, 380};
  int16_t slot = Make(kControl3DPushButton);
  SetControl3DImage(slot, &symbols, 8, -1);
  SetControl3DImage2(slot, &arrows, 0, 3);
  const Rect r{0, 0, 40, 21};
  DrawControl3D(slot, &r);
  SetControl3DState(slot, kControl3DPressedBit, true);
  DrawControl3D(slot, &r);
  // Replaces the whole state byte, so the pressed bit goes too: the images return to their places
  // and are drawn with flags 32.
  SetControl3DStateByte(slot, kControl3DInactive);
  DrawControl3D(slot, &r);
  const std::vector<std::string> expected = {
      "FrameControl 0 0 40 21 type 4 state 16",  "Image 8 at 10 2 flags 0",
      "Image 0 at 30 2 flags 0",                 "FrameControl 0 0 40 21 type 4 state 528",
      "Image 8 at 11 3 flags 0",                 "Image 0 at 31 3 flags 0",
      "FrameControl 0 0 40 21 type 4 state 272", "Image 8 at 10 2 flags 32",
      "Image 0 at 30 2 flags 32"};
  EXPECT_EQ(Drawn(), expected);
}

// Three labels cover the three cases: one that fits, one too wide for 40 pixels, and one beside a
// check box, which starts at x 16, clear of the 13-pixel box.
TEST_F(Controls3DDrawingTest, LabelsAreCutKeepingTheMnemonicAndPlaced) {
  int16_t wide = Make(kControl3DPushButton, "&Save");
  int16_t narrow = Make(kControl3DPushButton, "Save &As Template");
  int16_t check = Make(kControl3DCheckBox, "&Wrap", 0);
  const Rect big{0, 0, 200, 20};
  const Rect small{0, 0, 40, 20};
  for (int16_t slot : {wide, narrow, check}) {
    tb::PortRecord().clear();
    DrawControl3D(slot, slot == narrow ? &small : &big);
    std::vector<std::string> lines = Drawn();
    // Each control must give one frame and one text; the assertion also guards the access to
    // lines[1].
    ASSERT_EQ(lines.size(), 2u);
    const std::string& text = lines[1];
    if (slot == wide) EXPECT_EQ(text.substr(0, 17), "TextState \"&Save\"");
    if (slot == narrow) {
      EXPECT_NE(text.find("...\""), std::string::npos) << text;  // too wide: cut
      EXPECT_NE(text.find("&"), std::string::npos) << text;      // the mnemonic kept
      EXPECT_EQ(text.find("Template"), std::string::npos) << text;
    }
    if (slot == check) EXPECT_EQ(text.substr(0, 23), "TextState \"&Wrap\" 16 0 ") << text;
  }
}

// Whole lists are compared, so order counts as well as position. In the edge flags 1 is left, 2
// top, 4 right and 8 bottom. Style 0 has its unbroken line along the bottom, 10 to 50, and steps
// in at the two top corners with single pixels such as 11 21 12 22. Style 1 has that line down the
// right side and steps in at the left corners. Both fill the rectangle inset by one pixel first.
TEST_F(Controls3DDrawingTest, PanelPiecesInTableOrder) {
  const Rect r{10, 20, 50, 40};  // L 10, T 20, R 50, B 40
  struct Case {
    int16_t style;
    std::vector<std::string> expected;
  } cases[] = {
      {0,
       {"FillColor 11 21 49 39 C0C0C0", "Edge 10 39 50 40 edge 5 flags 8",
        "Edge 10 22 11 40 edge 4 flags 1", "Edge 11 21 12 22 edge 4 flags 1",
        "Edge 12 20 48 21 edge 4 flags 2", "Edge 48 21 49 22 edge 1 flags 4",
        "Edge 48 22 49 39 edge 4 flags 4", "Edge 49 22 50 39 edge 1 flags 4"}},
      {1,
       {"FillColor 11 21 49 39 C0C0C0", "Edge 49 20 50 40 edge 5 flags 4",
        "Edge 12 38 48 39 edge 4 flags 8", "Edge 12 39 49 40 edge 1 flags 8",
        "Edge 11 38 12 39 edge 4 flags 1", "Edge 10 22 11 38 edge 4 flags 1",
        "Edge 11 21 12 22 edge 4 flags 1", "Edge 12 20 49 21 edge 4 flags 2"}},
  };
  for (const Case& c : cases) {
    tb::PortRecord().clear();
    DrawPanel3D(&r, c.style);
    EXPECT_EQ(Drawn(), c.expected) << "style " << c.style;
  }
}

// Runs the same calls in colour and then in monochrome without clearing the record, so the first
// four expected lines are the colour results and the last three the monochrome ones.
TEST_F(Controls3DDrawingTest, MonochromeFallsBackToBlackWhiteAndPlainFrames) {
  const RGBColor red{0xFFFF, 0, 0};
  const Rect r{0, 0, 30, 10};
  SetForeColorOrBlack(&red);
  SetBackColorOrWhite(&red);
  RGBColor fore, back;
  GetForeColorOrBlack(&fore);
  GetBackColorOrWhite(&back);
  // In colour, red passes through both setters and getters unchanged.
  EXPECT_EQ(fore.red, 0xFFFF);
  EXPECT_EQ(back.green, 0);
  DrawBevelFrame(&r, true);
  DrawBevelFrame(&r, false);
  DrawEtchedLine(&r);

  ColorDisplay = 0;
  SetForeColorOrBlack(&red);
  SetBackColorOrWhite(&red);
  // In monochrome the same red turns into black for drawing and white for the background.
  EXPECT_EQ(port.foreColor.red, 0);
  EXPECT_EQ(port.backColor.green, 0xFFFF);
  GetForeColorOrBlack(&fore);
  EXPECT_EQ(fore.red, 0);
  // The bevel becomes a plain frame, and the etched line's grey half becomes black while its white
  // half stays.
  DrawBevelFrame(&r, true);
  DrawEtchedLine(&r);
  const std::vector<std::string> expected = {
      "Edge 0 0 30 10 edge 10 flags 15", "Edge 0 0 30 10 edge 5 flags 15",
      "FillColor 0 0 30 1 808080",       "FillColor 0 1 30 2 FFFFFF",
      "FrameRect 0 0 30 10",             "FillColor 0 0 30 1 000000",
      "FillColor 0 1 30 2 FFFFFF"};
  EXPECT_EQ(Drawn(), expected);
}

// The starting pixel counts in both directions. Length 4 from x 10 covers 10 to 13, and -4 covers
// 7 to 10, which gives the bounds 7 to 11. Vertically, -3 from y 5 covers 3 to 5.
TEST_F(Controls3DDrawingTest, LinesRunLeftOrUpForNegativeLengths) {
  const RGBColor c{0, 0, 0};
  DrawHLineColor(10, 5, 4, &c);
  DrawHLineColor(10, 5, -4, &c);
  DrawVLineColor(10, 5, 3, &c);
  DrawVLineColor(10, 5, -3, &c);
  const std::vector<std::string> expected = {
      "FillColor 10 5 14 6 000000", "FillColor 7 5 11 6 000000", "FillColor 10 5 11 8 000000",
      "FillColor 10 3 11 6 000000"};
  EXPECT_EQ(Drawn(), expected);
}

// Each case scripts the pointer and compares the frames drawn. A frame is drawn at the start,
// again whenever the pointer crosses the border, and once more in the normal state at the end. Two
// samples on the same side, such as 80 20 and 81 21, therefore add only one frame, while a release
// outside shows the normal frame twice.
TEST_F(Controls3DDrawingTest, TrackingPressesInsideAndComesUpOutsideAndAnswersTheRelease) {
  const int16_t slot = Make(kControl3DPushButton);
  const Rect r{10, 10, 60, 30};
  const std::string pressed = "FrameControl 10 10 60 30 type 4 state 528";
  const std::string normal = "FrameControl 10 10 60 30 type 4 state 16";
  struct Case {
    const char* what;
    Point start;
    std::vector<tb::MouseSample> moves;
    bool released;
    std::vector<std::string> drawn;
  } cases[] = {
      {"held still, released inside", {20, 20}, {{{20, 20}, 1, {}}, {{20, 20}, 0, {}}}, true,
       {pressed, normal}},
      {"out and back in", {20, 20},
       {{{20, 20}, 1, {}}, {{80, 20}, 1, {}}, {{81, 21}, 1, {}}, {{30, 15}, 1, {}},
        {{30, 15}, 0, {}}},
       true, {pressed, normal, pressed, normal}},
      {"released outside", {20, 20}, {{{20, 20}, 1, {}}, {{20, 50}, 1, {}}, {{20, 50}, 0, {}}},
       false, {pressed, normal, normal}},
      {"up already, where it was", {20, 20}, {}, true, {pressed, normal}},
      {"the right edge is outside", {60, 20}, {}, false, {normal, normal}},
  };
  for (const Case& c : cases) {
    tb::ScriptMouse(c.moves.data(), int32_t(c.moves.size()));
    tb::PortRecord().clear();
    // With no samples the pointer stays where it was pressed.
    if (c.moves.empty()) {
      // One sample with the button already up, so tracking ends at the starting point.
      const tb::MouseSample at{c.start, 0, {}};
      tb::ScriptMouse(&at, 1);
    }
    EXPECT_EQ(bool(TrackControl3D(slot, c.start, &r)), c.released) << c.what;
    // Only the button frames matter here; other recorded calls are left out.
    std::vector<std::string> frames;
    for (const std::string& d : Drawn())
      if (d.rfind("FrameControl", 0) == 0) frames.push_back(d);
    EXPECT_EQ(frames, c.drawn) << c.what;
    // Tracking must have used up the whole script, not stopped early.
    EXPECT_EQ(tb::ScriptedMouseLeft(), 0) << c.what;
  }
  // Tracking leaves no pressed bit behind, and without a rectangle it answers false.
  EXPECT_EQ(GetControl3DState(slot), 0);
  EXPECT_FALSE(TrackControl3D(slot, Point{20, 20}, nullptr));
}

}  // namespace

// The native build's recording port (one line per call), regions, and the toolkit's
// drawing helpers seen through that record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "bitmaps.h"
#include "port_stack.h"
#include "tb_desktop.h"
#include "tb_resources.h"
#include "test_support.h"
#include "text_utils.h"
#include "toolkit_fakes.h"
#include "zoom.h"

using namespace toolkit_test;

namespace {

// Exercises the drawing layer by comparing the text lines its calls leave in a shared record, and
// checks region arithmetic and unique file naming by their results. Tests draw into a port, then
// take the record and compare it with the expected lines. Because taking the record also empties
// it, tests take it once before the calls they measure, so that setup lines do not mix in. The
// fixture for the resource helpers points the global current file and current port at its own
// document, which those helpers draw through.
TEST(RecordingPort, OneLinePerCall) {
  GrafPort port;
  Rect r{0, 0, 100, 80};
  ML_OpenPort(&port, nullptr, kScreenPortKind, &r);
  TakeRecord();
  Pattern gray;
  ML_GetIndexedPattern(7, gray);
  ML_PenSize(&port, 2, 2);
  ML_PenMode(&port, kPatXor);
  ML_PenPat(&port, gray);
  Rect f{10, 10, 50, 40};
  ML_FrameRect(&port, &f);
  // The port remembers this position: the LineTo line below starts with 1 2, although the call
  // passes only the end point.
  ML_MoveTo(&port, 1, 2);
  ML_LineTo(&port, 30, 40);
  ML_PicComment(&port, kLineWidthComment, 0, nullptr);  // screen: nothing at all
  const unsigned char text[] = "ab";
  HTBDrawStringPtr(&port, text, 2, 5, 60, 50, kJustCenter);
  EXPECT_EQ((std::vector<std::string>{"PenSize 2 2", "PenMode 10", "PenPat AA55AA55AA55AA55",
                                      "FrameRect 10 10 50 40 pen 2x2 mode 10 pat AA55AA55AA55AA55",
                                      "MoveTo 1 2",
                                      "LineTo 1 2 30 40 pen 2x2 mode 10 pat AA55AA55AA55AA55",
                                      "DrawString \"ab\" at 5 60 width 50 just 1"}),
            TakeRecord());
  // The same comment call that leaves no line on a screen port is recorded on a printing port.
  GrafPort printer;
  ML_OpenPort(&printer, nullptr, kPrintingPortKind, &r);
  TakeRecord();
  ML_PicComment(&printer, kLineWidthComment, 0, nullptr);
  EXPECT_EQ(std::vector<std::string>{"PicComment 182 size 0"}, TakeRecord());
  ML_ClosePort(&printer);
  ML_ClosePort(&port);
}

TEST(RecordingPort, PenModesOutsideEightToElevenActAsCopy) {
  GrafPort port;
  Rect r{0, 0, 10, 10};
  ML_OpenPort(&port, nullptr, kScreenPortKind, &r);
  // 7 and 12 lie just outside the two ends of the accepted range, and -1 shows that a negative
  // mode also falls back to copy.
  for (int16_t m : {0, 7, 12, -1}) {
    ML_PenMode(&port, m);
    EXPECT_EQ(kPatCopy, port.penMode) << m;
  }
  ML_ClosePort(&port);
}

TEST(Regions, SetAlgebra) {
  RgnHandle a = ML_NewRgn(), b = ML_NewRgn(), c = ML_NewRgn(), d = ML_NewRgn();
  Rect ra{0, 0, 10, 10}, rb{5, 5, 15, 15};
  ML_RectRgn(a, &ra);
  ML_RectRgn(b, &rb);
  ML_UnionRgn(a, b, c);
  Rect bounds;
  ML_GetRegionBounds(c, &bounds);
  EXPECT_EQ(0, bounds.left);
  EXPECT_EQ(15, bounds.bottom);
  EXPECT_TRUE(ML_PtInRgn(Point{12, 12}, c));
  // This point is inside the union's bounds of 0 to 15 but in neither square, so a region kept
  // only as its bounding box would fail here.
  EXPECT_FALSE(ML_PtInRgn(Point{12, 2}, c));
  ML_SectRgn(a, b, d);
  Rect overlap{5, 5, 10, 10};
  RgnHandle e = ML_NewRgn();
  ML_RectRgn(e, &overlap);
  EXPECT_TRUE(ML_EqualRgn(d, e));
  // (a ∪ b) − b = a − b, and union of the pieces gives back the whole.
  ML_DiffRgn(c, b, d);
  ML_DiffRgn(a, b, e);
  EXPECT_TRUE(ML_EqualRgn(d, e));
  // d is both a source and the destination, so the operation must not overwrite its input before
  // it has read it.
  ML_UnionRgn(d, b, d);
  EXPECT_TRUE(ML_EqualRgn(d, c));
  ML_OffsetRgn(a, 3, -2);
  ML_GetRegionBounds(a, &bounds);
  EXPECT_EQ(3, bounds.left);
  EXPECT_EQ(-2, bounds.top);
  // Left equals right, so the rectangle has height but no area. The region made from it has zero
  // bounds, not the rectangle's own 4.
  Rect empty{4, 4, 4, 9};
  ML_RectRgn(e, &empty);
  EXPECT_TRUE(ML_EmptyRgn(e));
  ML_GetRegionBounds(e, &bounds);
  EXPECT_EQ(0, bounds.right);
  for (RgnHandle h : {a, b, c, d, e}) ML_DisposeRgn(h);
  ML_DisposeRgn(nullptr);
  EXPECT_TRUE(ML_EmptyRgn(nullptr));
}

TEST(RecordingPort, ScrollRectReportsTheUncoveredStrip) {
  GrafPort port;
  Rect r{0, 0, 100, 100};
  ML_OpenPort(&port, nullptr, kScreenPortKind, &r);
  RgnHandle update = ML_NewRgn();
  Rect area{10, 10, 60, 60};
  // Moving the area up by 20 uncovers its bottom 20 rows, so the strip runs from 60 - 20 = 40 to
  // 60 over the full width.
  ML_ScrollRect(&port, &area, 0, -20, update);
  Rect bounds;
  ML_GetRegionBounds(update, &bounds);
  EXPECT_EQ(10, bounds.left);
  EXPECT_EQ(40, bounds.top);
  EXPECT_EQ(60, bounds.right);
  EXPECT_EQ(60, bounds.bottom);
  // Clipped: only the visible part of the rectangle scrolls.
  Rect clip{0, 0, 100, 30};
  ML_ClipRect(&port, &clip);
  // The clip leaves rows 10 to 30 of the area. Moving them right by 5 uncovers columns 10 to 15,
  // and this strip replaces the earlier one in update.
  ML_ScrollRect(&port, &area, 5, 0, update);
  ML_GetRegionBounds(update, &bounds);
  EXPECT_EQ(30, bounds.bottom);
  EXPECT_EQ(15, bounds.right);
  ML_DisposeRgn(update);
  ML_ClosePort(&port);
}

class WithLibraryRecord : public WithResourceLibrary {
 protected:
  Document doc{1};
  void SetUp() override {
    WithResourceLibrary::SetUp();
    fakes::ResetToolkitServices();
    CurrentFile = &doc.file;
    SetCurrentPort(&doc.window.port);
    TakeRecord();
  }
  void TearDown() override {
    // Both globals point into doc, which is destroyed with the fixture, so they are cleared first.
    CurrentFile = nullptr;
    SetCurrentPort(nullptr);
    SetMaxFileNameLengthForHost(255);
  }
};

TEST_F(WithLibraryRecord, ResourceBitmapModesPickTheirRasterOperations) {
  struct Case {
    int16_t mode;
    const char* rop;
  } cases[] = {{kBitmapCopy, "CC0020"},
               {kBitmapAnd, "8800C6"},
               {kBitmapInvertXor, "990066"},
               {kBitmapMergePaint, "BB0226"},
               {kBitmapAndOrInverse, "8800C6"}};
  for (const Case& c : cases) {
    TakeRecord();
    EXPECT_TRUE(DrawResourceBitmap(0, 524, Point{3, 4}, c.mode, false));
    bool found = false;
    // The bitmap's line is looked for by its start, so other recorded lines do not matter; found
    // catches a mode that drew nothing.
    for (const std::string& l : TakeRecord())
      if (l.rfind("DrawBitmap 524", 0) == 0) {
        EXPECT_NE(std::string::npos, l.find(std::string("rop ") + c.rop)) << l;
        found = true;
      }
    EXPECT_TRUE(found) << c.mode;
  }
  // With a black window colour the same mode uses 330008 in place of the 8800C6 expected above, so
  // the operation depends on this setting as well as on the mode.
  SetWinIniStringForHost("Colors", "Window", "0 0 0");
  EXPECT_TRUE(DrawResourceBitmap(0, 524, Point{3, 4}, kBitmapAndOrInverse, false));
  EXPECT_NE(std::string::npos, TakeRecord().back().find("rop 330008"));
  SetWinIniStringForHost("Colors", "Window", "255 255 255");
  EXPECT_FALSE(DrawResourceBitmap(0, 524, Point{3, 4}, 7, false));
  EXPECT_FALSE(DrawResourceBitmap(1, 30000, Point{3, 4}, kBitmapCopy, false));
}

TEST_F(WithLibraryRecord, ZoomedBitmapIsScaled) {
  int16_t w, h;
  ASSERT_TRUE(ML_GetLibraryBitmapSize(524, &w, &h));
  doc.file.zoom = 200;
  DrawResourceBitmap(0, 524, Point{0, 0}, kBitmapCopy, true);
  // A zoom of 200 doubles both sides: a width of 20 would be recorded as 40. Only the start of the
  // line is compared, as the raster operation follows.
  std::string want = "DrawBitmap 524 0 0 " + std::to_string(2 * w) + " " + std::to_string(2 * h);
  EXPECT_EQ(0u, TakeRecord().back().rfind(want, 0));
}

TEST_F(WithLibraryRecord, ImageListsNeedTheirBitmap) {
  ImageListRecord* r = LoadImageList(524, 13, 13);
  ASSERT_NE(r, nullptr);
  int16_t w, h;
  GetImageListCellSize(r, 0, &w, &h);
  EXPECT_EQ(13, w);
  // No mask colour is passed to LoadImageList, so this value is set by the load itself.
  EXPECT_EQ(0xFF00FFu, r->maskColour);
  DisposeImageList(r);
  EXPECT_EQ(nullptr, LoadImageList(30000, 13, 13));
}

TEST_F(WithLibraryRecord, UniqueFileNames) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char dir[] = "/tmp/unique_name_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(dir));
  std::string folder = std::string(dir) + "/";
  Str255 item;
  GetIndString(item, 11, 6);  // "Copy": no extension
  char result[260];
  MakeUniqueFileName(folder.c_str(), result, 11, 6);
  std::string first = folder + std::string(reinterpret_cast<char*>(item + 1), item[0]);
  EXPECT_EQ(first, result);
  // An empty file now occupies the name, which forces the next call to move on to a number.
  std::fclose(std::fopen(result, "w"));
  MakeUniqueFileName(folder.c_str(), result, 11, 6);
  EXPECT_EQ(first + " 2", result);
  std::fclose(std::fopen(result, "w"));
  MakeUniqueFileName(folder.c_str(), result, 11, 6);
  EXPECT_EQ(first + " 3", result);
  std::remove((first).c_str());
  std::remove((first + " 2").c_str());
  // A name with blanks and an extension, on a volume of long names and one of 8.3.
  struct Case {
    int16_t longest;
    const char* first;
    const char* second;
  } cases[] = {{255, "template information.zt3", "template information 2.zt3"},
               {12, "template.zt3", "templat2.zt3"}};
  for (const Case& c : cases) {
    // With a limit of 12, "template.zt3" already fills it (8 + 1 + 3), so the number replaces the
    // last letter. With 255 there is room to add a blank and the number before the extension.
    SetMaxFileNameLengthForHost(c.longest);
    MakeUniqueFileName(folder.c_str(), result, 18, 13);
    EXPECT_EQ(folder + c.first, result);
    std::fclose(std::fopen(result, "w"));
    MakeUniqueFileName(folder.c_str(), result, 18, 13);
    EXPECT_EQ(folder + c.second, result);
    std::remove((folder + c.first).c_str());
  }
  // rmdir removes only an empty folder, so each file created above is deleted first. The second
  // name of each case was never created.
  rmdir(dir);
}

}  // namespace

// Recorded pictures natively: what a port drew while its picture was open is what drawing the
// picture plays again, after a line naming the frame and destination; a closed picture is not
// recorded into again, and an unopened port gives none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tb_pictures.h"
#include "tb_port_log.h"
#include "tb_ports.h"

namespace {

void DrawSome(GrafPtr port) {
  Rect box = {10, 10, 60, 40};
  ML_FrameRect(port, &box);
  ML_MoveTo(port, 0, 0);
  ML_LineTo(port, 100, 50);
}

TEST(Pictures, DrawingThePictureReplaysWhatWasRecorded) {
  GrafPort port;
  Rect bounds = {0, 0, 200, 100};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  tb::PortRecord().clear();
  DrawSome(&port);
  const std::vector<std::string> direct = tb::PortRecord();

  Rect frame = {0, 0, 200, 100};
  tb::PortRecord().clear();
  PicHandle picture = ML_OpenPicture(&port, &frame);
  ASSERT_NE(picture, nullptr);
  DrawSome(&port);
  ML_ClosePicture(&port, picture);
  Rect recorded;
  ML_PictureFrame(picture, &recorded);
  EXPECT_EQ(recorded.right, 200);

  tb::PortRecord().clear();
  Rect destination = {0, 0, 400, 200};
  ML_DrawMetaFile(&port, picture, &destination);
  std::vector<std::string> played = tb::PortRecord();
  ASSERT_FALSE(played.empty());
  EXPECT_EQ(played.front(), "DrawPicture 0 0 200 100 to 0 0 400 200");
  played.erase(played.begin());
  EXPECT_EQ(played, direct) << "the cached picture equals the direct drawing";

  // Drawing after the close is not recorded into the picture.
  DrawSome(&port);
  tb::PortRecord().clear();
  ML_DrawMetaFile(&port, picture, &destination);
  EXPECT_EQ(tb::PortRecord().size(), direct.size() + 1);
  ML_KillPicture(picture);
  ML_ClosePort(&port);
  EXPECT_EQ(ML_OpenPicture(nullptr, &frame), nullptr);
}

}  // namespace

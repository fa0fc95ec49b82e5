// The window test's fixture layout drawn on the recording port: Begin and End paired and a
// second Begin refused, "?" for the number too narrow, the portal's three rows and the
// repetitions, and objects outside the port's visible region culled before any value is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "renderer_records_fixture.h"
#include "tb_port_log.h"

namespace {

using namespace renderer_records;

// The field keys read through the file's read hook (which leaves every read to the store).
std::vector<std::string> gReads;
Boolean CountRead(FieldValue*, const FieldRef* field, int16_t*, RecordCursor*) {
  gReads.emplace_back(reinterpret_cast<const char*>(field->fieldKey), size_t(field->fieldKey[0]) + 1);
  return true;
}

class RendererRecordsPass : public RendererRecords {
 protected:
  void TearDown() override {
    EndLayoutDrawing();
    file.readHook = nullptr;
    RendererRecords::TearDown();
  }
  // A pass over both parts into a port of the size given; the texts drawn, in order.
  std::vector<std::string> Pass(int16_t width, int16_t height) {
    GrafPort port;
    Rect bounds = {0, 0, width, height};
    EXPECT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
    CurrentPort = &port;
    tb::PortRecord().clear();
    gReads.clear();
    std::vector<std::string> texts;
    EXPECT_TRUE(BeginLayoutDrawing());
    EXPECT_FALSE(BeginLayoutDrawing()) << "a second pass is refused";
    EXPECT_EQ(LayoutStateOf(&file)->acquisitions, 1);
    PartList* parts = PartListOf(&file);
    for (int16_t i = 0; i < parts->count; ++i) DrawLayoutPart(i, 0, PartAt(parts, i)->partTop, 0, nullptr);
    EndLayoutDrawing();
    EXPECT_EQ(LayoutStateOf(&file)->acquisitions, 0);
    EXPECT_EQ(Renderer.objects, nullptr);
    EXPECT_EQ(DrawMode, 0);
    CurrentPort = nullptr;
    ML_ClosePort(&port);
    for (const std::string& l : tb::PortRecord()) {
      if (l.rfind("DrawString \"", 0) != 0) continue;
      texts.push_back(l.substr(12, l.find("\" at ") - 12));
    }
    return texts;
  }
  static int Count(const std::vector<std::string>& texts, const std::string& text) {
    return int(std::count(texts.begin(), texts.end(), text));
  }
};

TEST_F(RendererRecordsPass, TheWholeLayoutDrawsEveryValueOnce) {
  ASSERT_NO_FATAL_FAILURE(UseFixtureLayout());
  file.readHook = CountRead;
  std::vector<std::string> texts = Pass(kWidth, kHeight);
  EXPECT_EQ(Count(texts, "?"), 1) << "the narrow number";
  EXPECT_EQ(Count(texts, "-1234567"), 2) << "the wide field and the balance's merge field";
  EXPECT_EQ(Count(texts, "Ada Lovelace"), 4) << "two fields, a check box and a radio button";
  for (const char* repetition : {"one", "two", "six"})
    EXPECT_EQ(Count(texts, repetition), 2) << repetition << ": down and across";
  // Three rows of four related records, in the order the link names them.
  std::vector<std::string> rows;
  for (const std::string& t : texts)
    if (t == "Grace Hopper" || t == "Emmy Noether" || t == "Alan Turing" || t == "Kurt Goedel" ||
        t == "85" || t == "53" || t == "41" || t == "72")
      rows.push_back(t);
  EXPECT_EQ(rows, (std::vector<std::string>{"Grace Hopper", "Emmy Noether",  // check boxes
                                             "Grace Hopper", "85", "Emmy Noether", "53",
                                             "Alan Turing", "41",
                                             "Grace Hopper", "Emmy Noether"}));  // radio buttons
  EXPECT_EQ(Count(texts, "12/28/2026"), 1);
  EXPECT_EQ(Count(texts, "9:30"), 1);
  EXPECT_EQ(RecordCursorsInUse(), 1) << "the portal's cursor is closed";
}

// A port showing only the header and the first row of fields: nothing below is read.
TEST_F(RendererRecordsPass, CulledObjectsReadNoValue) {
  ASSERT_NO_FATAL_FAILURE(UseFixtureLayout());
  file.readHook = CountRead;
  std::vector<std::string> texts = Pass(kWidth, 75);
  EXPECT_EQ(Count(texts, "?"), 1);
  EXPECT_EQ(Count(texts, "one"), 1) << "the repetitions down begin at the top";
  EXPECT_EQ(Count(texts, "six"), 1);
  for (const char* below : {"Grace Hopper", "85", "12/28/2026", "9:30", "Centred"})
    EXPECT_EQ(Count(texts, below), 0) << below;
  for (int field : {3, 4, 5, kLink})
    EXPECT_EQ(std::count(gReads.begin(), gReads.end(), FieldKey(field)), 0) << "field " << field;
  EXPECT_GT(std::count(gReads.begin(), gReads.end(), FieldKey(1)), 0) << "the name is read";
  EXPECT_EQ(RecordCursorsInUse(), 1);
  // Without culling the same port reads and draws them all.
  AddDrawOption(&LayoutDrawOptions, kDrawNoCulling);
  texts = Pass(kWidth, 75);
  for (int field : {3, 4, 5})
    EXPECT_GT(std::count(gReads.begin(), gReads.end(), FieldKey(field)), 0) << "field " << field;
  EXPECT_EQ(Count(texts, "12/28/2026"), 1);
}

}  // namespace

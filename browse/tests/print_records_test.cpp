// The job's stored and compared bytes: Preview's 40-byte part occurrence (machine order, its
// record id and part index checked when read back), the record ids the job copies, and the
// PostScript technology answer compared within its buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "postscript_check.h"
#include "file_record.h"
#include "preview_page_index.h"
#include "preview_pages.h"
#include "preview_picture_cache.h"
#include "tb_ports.h"
#include "print_engine_state.h"

namespace {

PartOccurrence Sample() {
  PartOccurrence o{};
  o.part.partIndex = 3;
  o.part.recordId[0] = 3;
  std::memcpy(o.part.recordId + 1, "\x01\x02\x03", 3);
  o.part.pageY = 130;
  o.part.heightPrinted = 110;
  o.part.extraClip = -20;
  o.part.area = {10, 20, 190, 130};
  o.part.sliding = true;
  o.part.bodyHeight = 110;
  o.part.bodyTop = 20;
  o.pageNumber = 99999999;
  o.recordCounter = 70000;
  o.deepestLevel = 2;
  return o;
}

TEST(PartOccurrence, StoredBytesInMachineOrder) {
  uint8_t b[kPartOccurrenceSize];
  PackPartOccurrence(Sample(), b);
  const uint8_t expected[kPartOccurrenceSize] = {
      39,   3,    0,    3,    1,    2,    3,    0,    0,    0,          // length, part, id
      0,    130,  0,    110,  0,    0xEC, 0xFF,                          // y, printed, clip
      0xFF, 0xE0, 0xF5, 0x05, 0x70, 0x11, 0x01, 0x00,                    // page, counter
      2,    0,    10,   0,    20,   0,    190,  0,    130,  0,    1,     // level, rect, slides
      110,  0,    20,   0};
  EXPECT_EQ(0, std::memcmp(b, expected, sizeof b));
  PartOccurrence back;
  ASSERT_TRUE(UnpackPartOccurrence(b, 4, &back));
  EXPECT_EQ(back.pageNumber, 99999999) << "page numbers are 32-bit";
  EXPECT_EQ(back.recordCounter, 70000);
  EXPECT_EQ(back.part.extraClip, -20);
  EXPECT_EQ(back.part.area.right, 190);
  EXPECT_EQ(0, std::memcmp(back.part.recordId, "\x03\x01\x02\x03", 4));
}

TEST(PartOccurrence, DamagedOccurrencesAreRefused) {
  struct Row {
    const char* what;
    int offset;
    uint8_t value;
    int16_t partCount;
    bool accepted;
  } rows[] = {
      {"as stored", 0, 39, 4, true},
      {"a length byte other than 39", 0, 40, 4, false},
      {"a record id of 8 characters", 3, 8, 4, false},
      {"a record id of 7 characters", 3, 7, 4, true},
      {"a part index past the list", 1, 4, 4, false},
      {"the footer's space (-1)", 1, 0xFF, 4, true},
      {"a part index below -1", 1, 0xFE, 4, false},
  };
  for (const Row& row : rows) {
    uint8_t b[kPartOccurrenceSize];
    PackPartOccurrence(Sample(), b);
    b[row.offset] = row.value;
    if (row.offset == 1 && row.value >= 0xFE) b[2] = 0xFF;
    PartOccurrence back;
    EXPECT_EQ(bool(UnpackPartOccurrence(b, row.partCount, &back)), row.accepted) << row.what;
  }
}

TEST(JobRecordIds, LongerIdsAreNotCopiedIntoAStr7) {
  unsigned char out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  const unsigned char seven[] = "\x07" "abcdefg";
  const unsigned char eight[] = "\x08" "abcdefgh";
  EXPECT_TRUE(CopyJobRecordId(out, seven));
  EXPECT_EQ(0, std::memcmp(out, seven, 8));
  EXPECT_FALSE(CopyJobRecordId(out, eight));
  EXPECT_EQ(out[0], 0) << "an empty id is left";
  EXPECT_FALSE(CopyJobRecordId(out, nullptr));
}

TEST(PostScriptCheck, TenCharactersWithinTheBuffer) {
  struct Row {
    std::string answer;
    int32_t size;
    bool postScript;
  } rows[] = {
      {"PostScript", 60, true},
      {"postscript level 2", 60, true},
      {"POSTSCRIPTX", 60, true},
      {"PostScrip", 60, false},
      {"Raster Printer", 60, false},
      {"", 60, false},
      {"PostScript", 9, false},  // a buffer shorter than the compare is never read past
  };
  for (const Row& row : rows) {
    char buffer[kTechnologyBufferSize] = {};
    std::memcpy(buffer, row.answer.data(), row.answer.size());
    EXPECT_EQ(bool(TechnologyIsPostScript(buffer, row.size)), row.postScript) << row.answer;
  }
  // An answer that fills the buffer without an end: only the first 10 bytes are read.
  char full[kTechnologyBufferSize];
  std::memset(full, 'x', sizeof full);
  std::memcpy(full, "postscript", 10);
  EXPECT_TRUE(TechnologyIsPostScript(full, sizeof full));
}

// The cached page picture belongs to one file, not to the file record that showed it: a record
// reused for another file (another creation stamp) does not find it, and forgetting the
// file's pictures disposes it.
TEST(PreviewPictureCache, AReusedFileRecordIsAnotherFile) {
  static FileRecord file{};
  file.passwordKey = 0x11111111;
  GrafPort port;
  Rect bounds = {0, 0, 100, 100};
  ASSERT_TRUE(ML_OpenPort(&port, nullptr, kScreenPortKind, &bounds));
  PageCache& cache = PreviewPageCache();
  cache = {&file, file.passwordKey, 3, ML_OpenPicture(&port, &bounds)};
  ML_ClosePicture(&port, cache.picture);
  EXPECT_TRUE(CacheHolds(&file, 3));
  EXPECT_FALSE(CacheHolds(&file, 4));
  file.passwordKey = 0x22222222;  // the record now holds another file
  EXPECT_FALSE(CacheHolds(&file, 3));
  ForgetPreviewPicture(&file);
  EXPECT_EQ(cache.picture, nullptr);
  EXPECT_EQ(cache.file, nullptr);
  ML_ClosePort(&port);
}

}  // namespace

// The file seam reads back what it wrote wherever the calls go, and a flush writes runs of
// consecutive pages in one call each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "eng_internal.h"
#include "eng_io.h"
#include "engine_workload.h"

using namespace enginetest;

namespace {

using namespace std::string_literals;

struct Step {
  char op;  // 'w' write `bytes`, 'r' read `ask` bytes and get exactly `bytes`, 't' truncate
  int64_t at;
  std::string bytes;
  int32_t ask;
};

// Out of order, backwards, overlapping, across a truncation, over holes and past the end:
// whatever the file pointer did before, each call lands at its own offset.
TEST(EngineFileSeam, EachCallLandsAtItsOwnOffset) {
  const Step steps[] = {
      {'w', 8192, "third", 0},        {'w', 0, "first", 0},         {'w', 4096, "second", 0},
      {'r', 4096, "second", 6},       {'r', 0, "first", 5},         {'r', 8192, "third", 5},
      {'w', 4098, "CO", 0},           {'r', 4096, "seCOnd", 6},     {'r', 8190, "\0\0thi"s, 5},
      {'t', 4100, "", 0},             {'r', 4096, "seCO", 10},      {'w', 6000, "late", 0},
      {'r', 4098, "CO", 2},           {'r', 5998, "\0\0late"s, 6}, {'r', 6004, "", 8},
  };
  std::string path = TempPath("seam");
  eng::OsFile* f = nullptr;
  ASSERT_EQ(0, eng::OsOpenFile(path.c_str(), true, true, &f));
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++n);
    if (s.op == 'w') {
      ASSERT_EQ(0, eng::OsWriteAt(f, s.at, s.bytes.data(), int32_t(s.bytes.size())));
    } else if (s.op == 't') {
      ASSERT_EQ(0, eng::OsTruncate(f, s.at));
      int64_t size = 0;
      ASSERT_EQ(0, eng::OsFileSize(f, &size));
      EXPECT_EQ(s.at, size);
    } else {
      std::string buf(size_t(s.ask), 'x');
      int32_t got = -1;
      ASSERT_EQ(0, eng::OsReadAt(f, s.at, buf.data(), s.ask, &got));
      ASSERT_EQ(int32_t(s.bytes.size()), got);
      EXPECT_EQ(s.bytes, buf.substr(0, size_t(got)));
    }
  }
  EXPECT_EQ(0, eng::OsCloseFile(f));
  OSDelete(path.c_str());
}

std::vector<int32_t> g_writes;
int RecordWrites(eng::IoOp op, int64_t, int32_t count) {
  if (op == eng::IoOp::Write) g_writes.push_back(count);
  return 0;
}

TEST(EngineFileSeam, AFlushWritesConsecutivePagesInOneCall) {
  std::string path = TempPath("runs");
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
  Contents model;
  for (int i = 0; i < 3000; i++) {
    std::string k = "k" + std::to_string(100000 + i);
    ASSERT_EQ(0, PutText(id, k, std::string(100, char('a' + i % 26))));
    model[k] = std::string(100, char('a' + i % 26));
  }
  g_writes.clear();
  eng::SetIoFaultHook(RecordWrites);
  ASSERT_EQ(0, LocalFlushBuffers());
  eng::SetIoFaultHook(nullptr);
  int64_t pages = 0;
  int32_t largest = 0;
  for (int32_t w : g_writes) {
    pages += w / int32_t(eng::kPageSize);
    largest = std::max(largest, w);
  }
  EXPECT_GE(pages, 80);                             // about a hundred pages of records...
  EXPECT_LT(int64_t(g_writes.size()), pages / 8);   // ...in a few calls,
  EXPECT_GE(largest, int32_t(16 * eng::kPageSize));  // runs of many pages each
  ASSERT_EQ(0, LocalFreeId(id));
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, false));
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_TRUE(Dump(id) == model);
  ASSERT_EQ(0, LocalFreeId(id));
  OSDelete(path.c_str());
}

}  // namespace

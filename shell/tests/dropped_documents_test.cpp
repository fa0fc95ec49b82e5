// The first copy opens handed-over documents at start also when it has no command line.
#include "dropped_documents.h"

#include <gtest/gtest.h>

namespace {

struct Row {
  Boolean win32s;
  const char* commandLine;
  const char* dropped;
  Boolean post;
};

constexpr Row kRows[] = {
    {0, nullptr, nullptr, 0},
    {0, "", "", 0},
    {0, "  \t", " ", 0},
    {0, "a.KPL", "", 1},
    {0, "/p a.KPL", nullptr, 1},
    // documents left by copies that found no frame yet
    {0, "", "b.KPL c.KPL", 1},
    {0, nullptr, "b.KPL", 1},
    {0, "a.KPL", "b.KPL", 1},
    // Win32s hands documents over with the message itself
    {1, "a.KPL", "b.KPL", 0},
    {1, "", "b.KPL", 0},
};

TEST(DroppedDocuments, PostedWhenEitherSourceHasDocuments) {
  for (const Row& r : kRows)
    EXPECT_EQ(OpenDroppedDocumentsAtStart(r.win32s, r.commandLine, r.dropped), r.post)
        << (r.commandLine ? r.commandLine : "(nil)") << " / " << (r.dropped ? r.dropped : "(nil)")
        << " win32s " << int(r.win32s);
}

}  // namespace

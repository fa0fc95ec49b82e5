// POSIX: a store open for writing is refused to a second process (the open-file-description
// lock), under several spellings of its path. (Win32: engine_lock_test.)
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine_test_util.h"

using namespace enginetest;

namespace {

TEST(EngineLocks, AnotherProcessCannotOpenAWrittenStore) {
  std::string path = TempPath("lock");
  int go[2], back[2];
  ASSERT_EQ(0, pipe(go));
  ASSERT_EQ(0, pipe(back));
  // The child is made before the store is opened, so only the file lock can stop it.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    char c;
    if (read(go[0], &c, 1) != 1) _exit(2);
    int16_t w = 0, r = 0, o = 0;
    LocalGetNewId(&w);
    LocalGetNewId(&r);
    LocalGetNewId(&o);
    std::string other = "./" + path;  // the same file under another spelling
    int16_t results[4] = {LocalOpen(w, path.c_str(), 0, false), LocalOpen(r, path.c_str(), 0, true),
                          LocalHBCheck(path.c_str(), nullptr),
                          LocalOpen(o, other.c_str(), 0, false)};
    if (write(back[1], results, sizeof results) != sizeof results) _exit(2);
    _exit(0);
  }
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
  ASSERT_EQ(0, PutText(id, "a", "1"));
  ASSERT_EQ(0, LocalFlushBuffers());
  ASSERT_EQ(1, write(go[1], "g", 1));
  int16_t results[4] = {};
  ASSERT_EQ(ssize_t(sizeof results), read(back[0], results, sizeof results));
  waitpid(pid, nullptr, 0);
  for (int fd : {go[0], go[1], back[0], back[1]}) close(fd);
  EXPECT_EQ(kEngBusy, results[0]);
  EXPECT_EQ(kEngBusy, results[1]);
  EXPECT_EQ(kEngBusy, results[2]);
  EXPECT_EQ(kEngBusy, results[3]);
  // the store is untouched and, once closed, free for others
  EXPECT_EQ(0, LocalVerify(id));
  ASSERT_EQ(0, LocalFreeId(id));
  unsigned char version[256];
  EXPECT_EQ(0, LocalHBCheck(path.c_str(), version));
  OSDelete(path.c_str());
}

}  // namespace

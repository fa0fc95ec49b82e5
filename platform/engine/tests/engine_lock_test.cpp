// Win32: a store open for writing in one process is refused to a second process (the
// LockFileEx path), and the holder's file stays sound. The test starts a second copy of its
// own program, which opens the same file and writes what it got to a small result file.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "engine_test_util.h"

using namespace enginetest;

namespace {

constexpr const char* kChildFlag = "--engine-lock-child";

// The second process: writer open, reader open, header check, each closed again at once.
int RunChild(const char* path, const char* resultPath) {
  int16_t results[3];
  int16_t id = 0;
  LocalGetNewId(&id);
  results[0] = LocalOpen(id, path, 0, false);
  LocalFreeId(id);
  LocalGetNewId(&id);
  results[1] = LocalOpen(id, path, 0, true);
  LocalFreeId(id);
  unsigned char version[256];
  results[2] = LocalHBCheck(path, version);
  FILE* f = fopen(resultPath, "w");
  if (!f) return 2;
  fprintf(f, "%d %d %d\n", results[0], results[1], results[2]);
  fclose(f);
  return 0;
}

// Runs before the test framework: a copy started as the second process does its job and ends.
const bool g_child = [] {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv && argc == 4 && wcscmp(argv[1], L"--engine-lock-child") == 0) {
    char path[MAX_PATH], result[MAX_PATH];
    WideCharToMultiByte(CP_ACP, 0, argv[2], -1, path, MAX_PATH, nullptr, nullptr);
    WideCharToMultiByte(CP_ACP, 0, argv[3], -1, result, MAX_PATH, nullptr, nullptr);
    ExitProcess(UINT(RunChild(path, result)));
  }
  if (argv) LocalFree(argv);
  return false;
}();

// Starts the second process on `path` and returns its three results.
std::string ChildResults(const std::string& path) {
  std::string resultPath = path + ".result";
  DeleteFileA(resultPath.c_str());
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string cmd =
      std::string("\"") + exe + "\" " + kChildFlag + " \"" + path + "\" \"" + resultPath + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return "CreateProcess failed";
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (code != 0) return "child exit " + std::to_string(code);
  std::string text;
  if (FILE* f = fopen(resultPath.c_str(), "r")) {
    char line[64] = {};
    if (fgets(line, sizeof line, f)) text = line;
    fclose(f);
  }
  DeleteFileA(resultPath.c_str());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

TEST(EngineLocks, AnotherProcessCannotOpenAStoreOpenForWriting) {
  std::string path = TempPath("winlock");
  int16_t id = 0;
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalCreate(id, path.c_str(), 0));
  for (int i = 0; i < 200; i++)
    ASSERT_EQ(0, PutText(id, "k" + std::to_string(i), std::string(60, char('a' + i % 26))));
  ASSERT_EQ(0, LocalFlushBuffers());
  ASSERT_EQ(0, PutText(id, "unflushed", "pending"));  // a change still in memory while refused

  EXPECT_EQ("-54 -54 -54", ChildResults(path));
  EXPECT_EQ("-54 -54 -54", ChildResults(".\\" + path));  // the same file, another spelling
  EXPECT_EQ("-54 -54 -54", ChildResults("./" + path));

  // The holder carries on unharmed: its records, a flush, a clean walk.
  std::string v;
  EXPECT_TRUE(GetText(id, "unflushed", &v));
  EXPECT_EQ("pending", v);
  ASSERT_EQ(0, PutText(id, "after", "x"));
  ASSERT_EQ(0, LocalFlushBuffers());
  EXPECT_EQ(0, LocalVerify(id));
  ASSERT_EQ(0, LocalFreeId(id));

  // Closed, the file is free for the other process, and holds everything.
  EXPECT_EQ("0 0 0", ChildResults(path));
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, true));
  EXPECT_EQ(0, LocalVerify(id));
  EXPECT_EQ(202u, Keys(id).size());
  EXPECT_TRUE(GetText(id, "k199", &v));
  EXPECT_EQ(std::string(60, char('a' + 199 % 26)), v);
  ASSERT_EQ(0, LocalFreeId(id));

  // A reader shares the file with another reader but still keeps a writer out.
  ASSERT_EQ(0, LocalGetNewId(&id));
  ASSERT_EQ(0, LocalOpen(id, path.c_str(), 0, true));
  std::string shared = ChildResults(path);
  ASSERT_EQ(0, LocalFreeId(id));
  EXPECT_EQ("-54 0 0", shared);
  OSDelete(path.c_str());
}

}  // namespace

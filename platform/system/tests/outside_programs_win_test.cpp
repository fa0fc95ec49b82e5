// The Windows side of the outside programs' seam under the real DDE Management Library: a
// server of the test's own (another instance) takes the conversation and its commands. DDE
// finds its servers among the desktop's windows, so this runs on a display.
#include <windows.h>
#include <ddeml.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "sys_outside_programs.h"

namespace {

DWORD gServer = 0;
HSZ gService = nullptr, gTopic = nullptr;
std::vector<std::string> gReceived;

HDDEDATA CALLBACK ServerCallback(UINT type, UINT, HCONV, HSZ topic, HSZ, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR) {
  if (type == XTYP_CONNECT)
    return reinterpret_cast<HDDEDATA>(DdeCmpStringHandles(topic, gTopic) == 0 ? TRUE : FALSE);
  if (type == XTYP_EXECUTE) {
    const DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::string text(size, '\0');
    DdeGetData(data, reinterpret_cast<LPBYTE>(&text[0]), size, 0);
    gReceived.push_back(text.c_str());
    return reinterpret_cast<HDDEDATA>(DDE_FACK);
  }
  return nullptr;
}

class DdeSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    // Wine makes no windows without a display; the run under Xvfb insists on one.
    if (!std::getenv("DISPLAY") && !std::getenv("TESSORY_REQUIRE_DISPLAY"))
      GTEST_SKIP() << "no display";
    gServer = 0;
    DdeInitializeA(&gServer, ServerCallback, APPCLASS_STANDARD | CBF_SKIP_REGISTRATIONS |
                                                 CBF_SKIP_UNREGISTRATIONS, 0);
    gService = DdeCreateStringHandleA(gServer, "TessoryTestSheets", CP_WINANSI);
    gTopic = DdeCreateStringHandleA(gServer, "Budget", CP_WINANSI);
    ASSERT_NE(DdeNameService(gServer, gService, nullptr, DNS_REGISTER), nullptr);
  }
  void TearDown() override {
    if (gServer == 0) return;
    DdeNameService(gServer, gService, nullptr, DNS_UNREGISTER);
    DdeFreeStringHandle(gServer, gService);
    DdeFreeStringHandle(gServer, gTopic);
    DdeUninitialize(gServer);
  }
};

}  // namespace

TEST_F(DdeSeam, AConversationCarriesCommands) {
  uint32_t instance = 0;
  uintptr_t conversation = 0;
  ASSERT_EQ(SysDdeInitialize(&instance, &conversation), 0u);
  EXPECT_NE(instance, 0u);
  // Another topic is refused by the server: no conversation.
  EXPECT_NE(SysDdeConnect(instance, "TessoryTestSheets", "Other"), 0u);
  EXPECT_EQ(conversation, 0u);
  ASSERT_EQ(SysDdeConnect(instance, "tessorytestsheets", "BUDGET"), 0u);
  EXPECT_NE(conversation, 0u);
  EXPECT_EQ(SysDdeExecute(instance, "[open][calc]", 10000), 0u);
  EXPECT_EQ(SysDdeExecute(instance, "[save]", 10000), 0u);
  EXPECT_EQ(gReceived, (std::vector<std::string>{"[open][calc]", "[save]"}));
  SysDdeDisconnect();
  EXPECT_EQ(conversation, 0u);
  EXPECT_NE(SysDdeExecute(instance, "[late]", 1000), 0u);
  SysDdeUninitialize(instance);
  // No such service at all.
  ASSERT_EQ(SysDdeInitialize(&instance, &conversation), 0u);
  EXPECT_NE(SysDdeConnect(instance, "TessoryNoSuchService", "Budget"), 0u);
  SysDdeUninitialize(instance);
}

TEST(ShellSeam, AMissingProgramIsFileNotFound) {
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  const std::string program = std::string(folder) + "tessory_no_such_program.exe";
  EXPECT_EQ(SysShellExecute("open", program.c_str(), "", folder, 7), 2);
}


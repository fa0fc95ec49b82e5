// Requests from hosts: the queue (five messages at most, repeats, replacements, a host
// shutting down listing each of its files once), the close dialog's combined text, and the
// dialog's countdown on a test clock: Close Now by itself at the deadline, Cancel leaving
// every file open, a message dialog turning into the close dialog, late messages adding time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fake_transports.h"
#include "fakes.h"
#include "file_numbers.h"
#include "file_record.h"
#include "host_requests.h"
#include "host_requests_dialog.h"
#include "open_files.h"
#include "record_clock.h"
#include "test_library.h"
#include "toolkit_fakes.h"

namespace {

std::string Texts(const std::string& sender, const std::string& message) {
  return char(sender.size()) + sender + char(message.size()) + message;
}
const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
std::string S(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

uint32_t gNow = 0;
uint32_t gStep = 0;  // ticks each reading of the clock moves on
// A request that arrives while the dialog counts down, at a given reading.
int gArriveAt = -1, gReadings = 0;
FileRecord* gArrivingFile = nullptr;
uint8_t gArrivingKind = 0;

uint32_t TestClock() {
  if (++gReadings == gArriveAt)
    QueueHostRequest(gArrivingFile, gArrivingKind, U(Texts("Hild", "")));
  return gNow += gStep;
}

class HostRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    fakes::Reset();
    fakes::ClearOpenFiles();
    ResetFileNumberTable();
    DisposeHostRequests();
    HostClosePending = false;
    HostRequestCloseDelay = 30;
    gNow = 1000;
    gStep = 0;
    gArriveAt = -1;
    gReadings = 0;
    SetRecordLayerClock(TestClock);
    // Two files from the host of session 3, one from session 4, one of this machine.
    for (int i = 0; i < 4; ++i) {
      NewFileNumber(&files_[i].mainFile);
      FileNumberEntry* entry = GetFileNumberEntry(files_[i].mainFile);
      entry->Kind = i < 3 ? kFileNumberOnHost : kFileNumberLocalStore;
      entry->HostSession = int16_t(i < 2 ? 3 : i == 2 ? 4 : 0);
      fakes::AddOpenFile("File " + std::to_string(i), &files_[i]);
    }
  }
  void TearDown() override {
    SetRecordLayerClock(nullptr);
    DisposeHostRequests();
    fakes::ClearOpenFiles();
    ResetFileNumberTable();
  }
  std::vector<std::string> Senders() {
    std::vector<std::string> out;
    for (int16_t i = 0; i < HostRequests->messageCount; ++i)
      out.push_back(S(HostRequests->messages[i].sender) + ":" + S(HostRequests->messages[i].text));
    return out;
  }
  int Count(const std::string& start) {
    int n = 0;
    for (const std::string& line : fakes::Log()) n += line.rfind(start, 0) == 0;
    return n;
  }
  FileRecord files_[4]{};
};

TEST_F(HostRequestsTest, FiveMessagesNewestFirstRepeatsIgnoredAndOnesOfTheSameKindReplaced) {
  for (int i = 1; i <= 6; ++i)
    EXPECT_TRUE(QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("Host " + std::to_string(i), "m"))));
  EXPECT_EQ(Senders(), (std::vector<std::string>{"Host 6:m", "Host 5:m", "Host 4:m", "Host 3:m",
                                                  "Host 2:m"}));
  EXPECT_FALSE(HostRequests->closeRequest);
  // Host 4 again with another text, in another letter case: replaced and moved to the top.
  QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("HOST 4", "later")));
  EXPECT_EQ(Senders(), (std::vector<std::string>{"HOST 4:later", "Host 6:m", "Host 5:m", "Host 3:m",
                                                  "Host 2:m"}));
  // A close request for a file, twice: one message, one file to close.
  QueueHostRequest(&files_[0], kHostAsksToClose, U(Texts("Hild", "")));
  HostRequests->textsChanged = 0;
  QueueHostRequest(&files_[0], kHostAsksToClose, U(Texts("hild", "")));
  EXPECT_FALSE(HostRequests->textsChanged);
  EXPECT_EQ(HostRequests->fileCount, 1);
  EXPECT_TRUE(HostRequests->closeRequest);
  // The same request for another file replaces it; both files are to close.
  QueueHostRequest(&files_[1], kHostAsksToClose, U(Texts("Hild", "")));
  EXPECT_EQ(Senders()[0], "Hild:");
  EXPECT_EQ(HostRequests->messages[0].file, &files_[1]);
  EXPECT_EQ(Senders()[1], "HOST 4:later");
  EXPECT_EQ(HostRequests->fileCount, 2);
  // A close request without a file is dropped.
  EXPECT_FALSE(QueueHostRequest(nullptr, kHostAsksToClose, U(Texts("Hild", ""))));
}

TEST_F(HostRequestsTest, AHostShuttingDownListsEachOfItsFilesOnce) {
  for (int i = 0; i < 3; ++i)
    QueueHostRequest(&files_[i % 2], kHostShuttingDown, U(Texts("Hild " + std::to_string(i), "")));
  ASSERT_EQ(HostRequests->fileCount, 2);  // the files of session 3 only
  const std::vector<FileRecord*> listed(HostRequests->files, HostRequests->files + 2);
  EXPECT_NE(std::find(listed.begin(), listed.end(), &files_[0]), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), &files_[1]), listed.end());
  EXPECT_EQ(HostRequests->messageCount, 3);
}

TEST_F(HostRequestsTest, TheCloseDialogsTextHeadsEachMessageAfterASeparator) {
  QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("Ann", "Back at two.")));
  QueueHostRequest(&files_[0], kHostAsksToClose, U(Texts("Hild", "")));
  QueueHostRequest(&files_[0], kHostShuttingDown, U(Texts("Hild", "")));
  Str255 text;
  CombinedRequestText(text);
  EXPECT_EQ(S(text),
            "\"Hild\" is shutting down, and would like you to please close the listed files as "
            "soon as possible.\r"
            "\r-----\r\"Hild\" would like you to please close the listed files as soon as "
            "possible.\r"
            "\r-----\rMessage from \"Ann\":\rBack at two.");
}

TEST_F(HostRequestsTest, TheCountdownPressesCloseNowAndMarksTheFiles) {
  QueueHostRequest(&files_[0], kHostShuttingDown, U(Texts("Hild", "")));
  gStep = 60;  // a second for every reading of the clock
  HostRequestsDialog();
  EXPECT_EQ(Count("GetNewDialog 1558 1026"), 1);
  EXPECT_EQ(Count("InstallListItem 6"), 1);
  EXPECT_GE(Count("ModalDialogStep none"), 25);  // nobody pressed anything
  EXPECT_EQ(HostRequests, nullptr);
  EXPECT_TRUE(HostClosePending);
  EXPECT_TRUE(files_[0].pendingWork & kPendingCloseRequested);
  EXPECT_TRUE(files_[1].pendingWork & kPendingCloseRequested);
  EXPECT_FALSE(files_[2].pendingWork & kPendingCloseRequested);
  // The count is shown on every fifth second.
  EXPECT_EQ(Count("ParamTextRedraw ||30|"), 1);
  EXPECT_EQ(Count("ParamTextRedraw ||25|"), 1);
  EXPECT_EQ(Count("ParamTextRedraw ||24|"), 0);
}

TEST_F(HostRequestsTest, CancelInTheCloseDialogLeavesEveryFileOpen) {
  QueueHostRequest(&files_[0], kHostAsksToClose, U(Texts("Hild", "")));
  fakes::StepHits().push_back(2);
  HostRequestsDialog();
  EXPECT_FALSE(HostClosePending);
  EXPECT_FALSE(files_[0].pendingWork & kPendingCloseRequested);
  EXPECT_EQ(HostRequests, nullptr);
  // A message alone: its dialog's one button (Cancel) ends it, nothing closes.
  QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("Ann", "Hello")));
  fakes::StepHits().push_back(1);
  HostRequestsDialog();
  EXPECT_EQ(Count("GetNewDialog 1560 1026"), 1);
  EXPECT_EQ(Count("SetAlertIconItem 5 2"), 1);
  EXPECT_EQ(Count("SetIText 3 Hello"), 1);
  EXPECT_FALSE(HostClosePending);
}

TEST_F(HostRequestsTest, AMessageDialogBecomesTheCloseDialogWhenAHostAsksToClose) {
  QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("Ann", "Hello")));
  gStep = 60;
  gArriveAt = 6;  // a close request arrives while the message is shown
  gArrivingFile = &files_[2];
  gArrivingKind = kHostAsksToClose;
  HostRequestsDialog();
  EXPECT_EQ(Count("GetNewDialog 1560 1026"), 1);
  EXPECT_EQ(Count("GetNewDialog 1558 1026"), 1);
  EXPECT_TRUE(files_[2].pendingWork & kPendingCloseRequested);
}

TEST_F(HostRequestsTest, AMessageArrivingInTheLastSecondsAddsFive) {
  QueueHostRequest(&files_[0], kHostAsksToClose, U(Texts("Hild", "")));
  HostRequests->dialogId = 1558;  // as while the dialog is up
  HostRequests->deadline = gNow + 200;
  EXPECT_FALSE(QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("Ann", "Hello"))));
  EXPECT_EQ(HostRequests->deadline, gNow + 500);
  HostRequests->deadline = gNow + 400;
  QueueHostRequest(nullptr, kHostMessageOnly, U(Texts("Ann", "Again")));
  EXPECT_EQ(HostRequests->deadline, gNow + 400);  // enough time left
}

}  // namespace

// A host in this process for the interpreter's tests: one store file open as a local
// number, shared, with its FileRecord among the open files, the local user's lock context
// on it, and guests served through the loop transport.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine.h"
#include "fake_transports.h"
#include "fakes.h"
#include "file_commands.h"
#include "file_numbers.h"
#include "guest_sessions.h"
#include "lock_table.h"
#include "test_host.h"

namespace hosttest {

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

// A Str255 of text.
inline std::vector<uint8_t> Str(const std::string& text) {
  std::vector<uint8_t> out{uint8_t(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class Host : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes::Reset();
    fakes::InstallLoopTransport();
    fakes::ClearOpenFiles();
    ResetFileNumberTable();
    static int serial = 0;
    path_ = "hosttest_" + std::to_string(::getpid()) + "_" + std::to_string(++serial) + ".db";
    OSDelete(path_.c_str());
    int16_t id = 0;
    ASSERT_EQ(LocalGetNewId(&id), 0);
    ASSERT_EQ(LocalCreate(id, path_.c_str(), 0), 0);
    store_ = ShareTestStore(id, &file_);
    HostUserName[0] = 4;
    std::memcpy(HostUserName + 1, "Hild", 4);
  }

  void TearDown() override {
    while (GuestSessionList != nullptr) CloseGuestSession(GuestSessionList);
    DisposeLockContexts(&LocalLockContexts);
    for (int n = -127; n <= FileNumberHighWater(); ++n)
      if (GetFileNumberEntry(FileNumber(n))->Kind != kFileNumberFree) FreeFileNumber(FileNumber(n));
    ResetFileNumberTable();
    OSDelete(path_.c_str());
  }

  // A new guest session, identified by name.
  uint16_t AddGuest(uint16_t session, const std::string& name) {
    AddGuestSession(session);
    EXPECT_EQ(Call(session, Cat({Bytes({0x80, 0x80, 32, 0}), Str(name), Str("Tessory"), Str("3")}))
                  .size(),
              0u);
    return session;
  }

  // One call of a guest (wire form), served by one poll round; its reply (wire form). A
  // refused request closes the session and leaves no reply.
  std::vector<uint8_t> Call(uint16_t session, const std::vector<uint8_t>& request) {
    size_t before = fakes::GuestReplies().size();
    fakes::QueueGuestCall(session, request);
    ServeGuestCalls();
    if (fakes::GuestReplies().size() == before) return {0xEE};  // not served at all
    return fakes::GuestReplies().back();
  }

  bool SessionOpen(uint16_t session) { return FindGuestSession(session) != nullptr; }

  // The guest opens "Orders"; its new number.
  FileNumber Open(uint16_t session) {
    std::vector<uint8_t> reply =
        Call(session, Cat({Bytes({0x80, 0x80, 0, 0}), Str("Orders"), Bytes({0})}));
    EXPECT_EQ(reply.size(), 10u);  // with the privilege word the host granted, at 8
    EXPECT_EQ(reply[4], 0);
    EXPECT_EQ(reply[5], 0);
    return FileNumber(reply[0]);
  }

  std::string path_;
  FileNumber store_ = kNoFileNumber;
  FileRecord file_{};
};

}  // namespace hosttest

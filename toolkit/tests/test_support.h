// Shared set-up of the toolkit tests: a document file with a recording window port,
// and a clock the test moves by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document_tables.h"
#include "tb_port_log.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "ticks.h"

namespace toolkit_test {

inline uint32_t& Now() {
  static uint32_t now = 1000;
  return now;
}
inline uint32_t FakeTicks() { return Now(); }
inline void UseFakeClock(uint32_t start = 1000) {
  Now() = start;
  SetToolkitTickSource(FakeTicks);
}

struct Document {
  WindowRecord window{};
  FileRecord file{};
  explicit Document(int8_t fileNumber = 1, Rect portRect = Rect{0, 0, 400, 300}) {
    ML_OpenPort(&window.port, nullptr, kScreenPortKind, &portRect);
    window.kind = kWindowKindDocument;
    window.refCon = int32_t(reinterpret_cast<intptr_t>(&file));
    file.mainFile = fileNumber;
    file.window = &window;
    file.zoom = 100;
    tb::PortRecord().clear();  // tests look at what follows
  }
  ~Document() { ML_ClosePort(&window.port); }
};

// The recorded lines since the last call.
inline std::vector<std::string> TakeRecord() {
  std::vector<std::string> r;
  r.swap(tb::PortRecord());
  return r;
}

// Tests that read the built resource library (ZTRSRC.res beside the test).
class WithResourceLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadResourceFileForHost("ZTRSRC.res");
    SetZTToolsResourceInstance(library_);
  }
  static void TearDownTestSuite() {
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library_);
    library_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(library_, nullptr) << "ZTRSRC.res beside the test"; }
  static inline void* library_ = nullptr;
};

}  // namespace toolkit_test

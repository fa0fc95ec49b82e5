// The modem's port: only serial ports by name are ever opened.
#include <gtest/gtest.h>

#include "sys_outside_programs.h"

// COM255 is the highest name accepted. COM01 fails for its leading zero, and COM1000 at its fourth
// digit, before the range is looked at.
TEST(SerialPortName, OnlySerialPortsByName) {
  struct {
    const char* name;
    bool serial;
  } cases[] = {
      {"COM1", true},      {"com2", true},        {"COM255", true},  {"COM256", false},
      {"COM0", false},     {"COM01", false},      {"COM", false},    {"COM1:", false},
      {"COM1 ", false},    {"LPT1", false},       {"NUL", false},    {"C:\\x.txt", false},
      {"\\\\.\\COM1", false}, {"COM1\\..\\x", false}, {"", false},   {"COM1000", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsSerialPortName(c.name) != 0, c.serial);
    // Accepted names are not opened here, since the machine may have no such port.
    if (!c.serial) EXPECT_EQ(SysOpenSerialPort(c.name, 2400), 0u);
  }
  EXPECT_FALSE(IsSerialPortName(nullptr));
}

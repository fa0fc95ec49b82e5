// Which names a modem's port may have: a serial port, never a path or another device.
#include "sys_outside_programs.h"

Boolean IsSerialPortName(const char* name) {
  if (name == nullptr) return false;
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
  if (upper(name[0]) != 'C' || upper(name[1]) != 'O' || upper(name[2]) != 'M') return false;
  int number = 0, digits = 0;
  for (const char* p = name + 3; *p != 0; ++p, ++digits) {
    if (*p < '0' || *p > '9' || digits == 3) return false;
    number = number * 10 + (*p - '0');
  }
  return digits > 0 && name[3] != '0' && number >= 1 && number <= 255;
}

// The printer the program prints on: its own choice, "device,driver,port" under "Printer"
// in the preferences section of HALVARD.INI, checked against the Windows printer list
// (WIN.INI [devices], whose values are the driver and one or more ports).
#pragma once

#include <cstdint>

#include "tb_types.h"

constexpr int32_t kDeviceStringSize = 256;

// False when the string begins with "none" (any case) or has no comma, or when the text
// after its first comma begins with "none".
Boolean IsValidDeviceString(const char* device);
// True when the device is listed in WIN.INI [devices] with a valid candidate. A listed
// device whose stored port (any case) is no longer among its ports is moved to the last
// valid port, written back as the program printer and the Font menu rebuilt. False for
// an unlisted device; device unchanged then.
Boolean ValidateProgramPrinter(char device[kDeviceStringSize]);
// The program printer, or WIN.INI [windows] "device" when the stored one is not valid
// (which then becomes the program printer, the Font menu rebuilt). False when there is
// no printer; device is then empty.
Boolean GetProgramPrinter(char device[kDeviceStringSize]);
// "device,driver,port" written as the program printer and the Font menu rebuilt.
void WriteProgramPrinter(const char* device);

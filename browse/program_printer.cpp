/*
 * Picks the printer to print on from two places: the stored "device,driver,port" string and, when
 * that is not usable, the Windows default device. GetProgramPrinter reads the stored string and
 * hands it to ValidateProgramPrinter, which looks the name up in the Windows device list and may
 * replace the string in the caller's buffer. When either settles on another string it goes through
 * WriteProgramPrinter, so the stored choice and the Font menu follow the buffer.
 */
#include "program_printer.h"

#include <cstring>
#include <string>

#include "font_menu.h"
#include "tb_desktop.h"
#include "tb_profile.h"
#include "tb_resources.h"

namespace {

constexpr uint16_t kPreferencesSectionString = 2075;  // "3.0 Preferences"
const char kPrinterKey[] = "Printer";

// A text shorter than four characters ends the loop at its zero byte, which matches no letter of
// the word, so nothing past the terminator is read.
bool BeginsWithNone(const char* text) {
  static const char none[] = "none";
  for (int i = 0; i < 4; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != none[i]) return false;
  }
  return true;
}

std::string Trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool LoadPreferencesSection(char* section, int32_t size) {
  return ML_LoadString(nullptr, kPreferencesSectionString, section, size) > 0;
}

void CopyDevice(char device[kDeviceStringSize], const std::string& text) {
  size_t n = text.size() < size_t(kDeviceStringSize - 1) ? text.size() : kDeviceStringSize - 1;
  std::memcpy(device, text.data(), n);
  device[n] = 0;
}

}  // namespace

Boolean IsValidDeviceString(const char* device) {
  if (device == nullptr || BeginsWithNone(device)) return false;
  const char* comma = std::strchr(device, ',');
  return comma != nullptr && !BeginsWithNone(comma + 1);
}

void WriteProgramPrinter(const char* device) {
  char section[64];
  // Without the section name nothing is stored, but the Font menu is still rebuilt.
  if (LoadPreferencesSection(section, sizeof section))
    ML_WriteHalvardProfileString(section, kPrinterKey, device, nullptr);
  ReloadFontMenu();
}

Boolean ValidateProgramPrinter(char device[kDeviceStringSize]) {
  std::string stored(device);
  size_t comma = stored.find(',');
  std::string name = stored.substr(0, comma);
  std::string storedPort;
  if (comma != std::string::npos) {
    size_t second = stored.find(',', comma + 1);
    if (second != std::string::npos) storedPort = Trimmed(stored.substr(second + 1));
  }
  char listed[kDeviceStringSize];
  if (name.empty() ||
      ML_GetWinIniString("devices", name.c_str(), "", listed, sizeof listed) <= 0)
    return false;
  // The value is the driver, then the ports.
  std::string value(listed);
  size_t driverEnd = value.find(',');
  if (driverEnd == std::string::npos) return false;
  std::string driver = Trimmed(value.substr(0, driverEnd));
  std::string lastValid;
  bool anyValid = false;
  // With the value "drv,LPT1:,LPT2:" driverEnd is 3 and the loop takes LPT1:, then LPT2:. A stored
  // port LPT2: returns with the buffer untouched; a stored LPT9: matches neither, so the last
  // candidate, the one with LPT2:, is taken.
  for (size_t at = driverEnd + 1; at <= value.size();) {
    size_t end = value.find(',', at);
    if (end == std::string::npos) end = value.size();
    std::string port = Trimmed(value.substr(at, end - at));
    at = end + 1;
    if (port.empty()) continue;
    std::string candidate = name + "," + driver + "," + port;
    if (!IsValidDeviceString(candidate.c_str())) continue;
    if (SameIgnoringCase(port, storedPort)) return true;
    lastValid = candidate;
    anyValid = true;
  }
  if (!anyValid) return false;
  CopyDevice(device, lastValid);
  WriteProgramPrinter(device);
  return true;
}

Boolean GetProgramPrinter(char device[kDeviceStringSize]) {
  char section[64];
  device[0] = 0;
  if (LoadPreferencesSection(section, sizeof section)) {
    ML_GetHalvardProfileString(section, kPrinterKey, "", device, kDeviceStringSize, nullptr);
    if (device[0] != 0 && ValidateProgramPrinter(device)) return true;
  }
  char windows[kDeviceStringSize];
  ML_GetWinIniString("windows", "device", "", windows, sizeof windows);
  // A stored string that failed validation is still in device at this point, so the failure path
  // has to empty the buffer again.
  if (!IsValidDeviceString(windows)) {
    device[0] = 0;
    return false;
  }
  CopyDevice(device, windows);
  WriteProgramPrinter(device);
  return true;
}

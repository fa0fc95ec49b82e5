// Reading and writing the program-wide preferences and the modem and dialing settings.
#include "preferences.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_globals.h"
#include "startup.h"
#include "status_line.h"
#include "tb_menus.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_text.h"

uint16_t PreferenceFlags = kDefaultPreferenceFlags;
int16_t SaveIntervalCode = 0;
// Derived from SaveIntervalCode by SetFlushInterval, which has to be called again whenever the
// code changes.
int32_t FlushIntervalTicks = 0;
int16_t CacheSizeK = kDefaultCacheSizeK;
Str31 NetworkProtocol = {0};
// Stays empty unless FindNetworkModule found a module for the protocol, so it can differ from
// NetworkProtocol.
Str31 NetworkProtocolAtStart = {0};
char NetworkModuleFile[kNetworkModuleFileMax + 1] = {0};
// The baseline SavePreferences compares with. LoadPreferences does not fill it, so
// SavePreferencesCopy has to be called before the settings are edited.
PreferencesCopy SavedPreferences = {};

namespace {

constexpr uint16_t kNetworkSectionString = 2073;  // "3.0 Network"
constexpr uint16_t kModuleExtensionString = 2032;  // ".NET"
constexpr uint16_t kFirstYesString = 10001, kLastYesString = 10005;
constexpr uint16_t kSaveChangesKey = 10010, kCacheSizeKey = 10014, kNetworkProtocolKey = 10041;
constexpr uint16_t kModemSetupKey = 10017, kModemPrefixKey = 10018, kModemHangupKey = 10019,
                   kModemPortKey = 10020, kModemSpeedKey = 10021;
constexpr uint16_t kFirstDialingKey = 10022;  // Home Remove; then Insert, Append; then Office ...
constexpr uint16_t kCurrentLocationKey = 10034;
constexpr int16_t kModemDefaultsList = 707, kLocationNamesList = 708;
constexpr int16_t kOfficeLocation = 2, kLocationCount = 4;
constexpr int32_t kNameMax = 31;

// The key is the id of a library string whose text is the name used in the profile. Loading and
// saving both walk the same table, so a flag added there is handled by both.
struct FlagKey {
  uint16_t key;
  uint16_t bit;
};
// In the order start-up reads them.
constexpr FlagKey kFlagKeys[] = {
    {10006, kPrefLockTools},         {10008, kPrefAddFieldsToLayout}, {10009, kPrefShowMacAccelerators},
    {10047, kPrefHideStatusLineHelp}, {10035, kPrefDragAndDropText},  {10042, kHideTemplateDialogBit},
    {10012, kPrefExpand},            {10013, kPrefPictDefault},       {10044, kPrefRoundedButtons},
};

// The buffer starts zeroed, so a load that writes nothing yields an empty text.
std::string LibraryString(uint16_t id) {
  char text[256] = {0};
  ML_LoadString(ResourceInstance, id, text, sizeof text);
  return text;
}

// Section and key are string ids, turned into their names before the lookup. A room above 256 is
// cut to the size of the buffer.
std::string ReadKey(uint16_t section, uint16_t key, const char* fallback, int32_t room = 256) {
  char value[256] = {0};
  ML_GetHalvardProfileString(LibraryString(section).c_str(), LibraryString(key).c_str(), fallback, value,
                             room < 256 ? room : 256, nullptr);
  return value;
}
std::string ReadPreference(uint16_t key, const char* fallback = "", int32_t room = 256) {
  return ReadKey(kPreferencesSectionString, key, fallback, room);
}
void WritePreference(uint16_t key, const std::string& value) {
  ML_WriteHalvardProfileString(LibraryString(kPreferencesSectionString).c_str(), LibraryString(key).c_str(),
                               value.c_str(), nullptr);
}
// The fallback stands in only for an empty value. Text that does not begin with a number reads as
// 0, as strtol gives it.
int32_t ReadInteger(uint16_t key, int32_t fallback) {
  const std::string text = ReadPreference(key);
  if (text.empty()) return fallback;
  return int32_t(std::strtol(text.c_str(), nullptr, 10));
}

// A Windows-set C text as a Str31 (or shorter) of the Macintosh set.
void ToProgramName(const std::string& text, unsigned char* out, int32_t max) {
  const size_t n = text.size() < size_t(max) ? text.size() : size_t(max);
  std::memcpy(out + 1, text.data(), n);
  out[0] = uint8_t(n);
  MapText(out + 1, int32_t(n), 1);
}
// Maps a copy, so the caller's text keeps its Macintosh characters.
std::string ToWindowsText(const unsigned char* text) {
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  MapText(s.data(), int32_t(s.size()), 0);
  return s;
}
// The length byte is compared first, so texts of different lengths differ at once. Case counts
// here, unlike in SameWord, so a change of case alone is still saved.
bool SameText(const unsigned char* a, const unsigned char* b) { return std::memcmp(a, b, size_t(a[0]) + 1) == 0; }

// Looks the protocol up as a key in the network section and adds the module extension to the value
// found. Both results are emptied first, so every early return leaves no module and no protocol at
// start. A file name too long for NetworkModuleFile is refused, not cut.
void FindNetworkModule() {
  NetworkModuleFile[0] = 0;
  NetworkProtocolAtStart[0] = 0;
  if (NetworkProtocol[0] == 0) return;
  const std::string protocol = ToWindowsText(NetworkProtocol);
  const std::string section = LibraryString(kNetworkSectionString);
  char value[kNetworkModuleFileMax + 1] = {0};
  ML_GetHalvardProfileString(section.c_str(), protocol.c_str(), "", value, sizeof value, nullptr);
  // A missing entry has the section seeded and is asked for once more. The second test below is
  // still needed, as seeding need not supply this protocol.
  if (value[0] == 0) {
    SeedProfileSectionById(kNetworkSectionString);
    ML_GetHalvardProfileString(section.c_str(), protocol.c_str(), "", value, sizeof value, nullptr);
  }
  if (value[0] == 0) return;
  std::string file = std::string(value) + LibraryString(kModuleExtensionString);
  if (file.size() > size_t(kNetworkModuleFileMax)) return;
  std::memcpy(NetworkModuleFile, file.c_str(), file.size() + 1);
  std::memcpy(NetworkProtocolAtStart, NetworkProtocol, sizeof NetworkProtocolAtStart);
}

// Equal ignoring the case of the Windows set's letters.
bool SameWord(const std::string& a, const std::string& b) {
  // EqualString takes Pascal strings of the Macintosh set, hence the conversion of both sides. Its
  // third argument 0 ignores case, while the fourth, 1, keeps accents distinct.
  if (a.size() != b.size()) return false;
  Str255 x, y;
  ToProgramName(a, x, 255);
  ToProgramName(b, y, 255);
  return EqualString(x, y, 0, 1) != 0;
}

void ApplyMenuShortcuts() { ML_ToggleMacAccels((PreferenceFlags & kPrefShowMacAccelerators) != 0); }

}  // namespace

// Rounds up to the next interval on offer: 12 minutes gives code 2, which stands for 15. Anything
// above 30 gives 4, and a negative number gives 1.
int16_t SaveIntervalCodeOfMinutes(int32_t minutes) {
  if (minutes == 0) return 0;
  if (minutes <= 10) return 1;
  if (minutes <= 15) return 2;
  if (minutes <= 30) return 3;
  return 4;
}
// A code outside 0 to 4 counts as 0 minutes.
int32_t MinutesOfSaveIntervalCode(int16_t code) {
  static constexpr int32_t kMinutes[] = {0, 10, 15, 30, 60};
  return code >= 0 && code <= 4 ? kMinutes[code] : 0;
}
// A tick is a sixtieth of a second, so 10 minutes are 10 * 60 * 60 = 36000. This table has to stay
// in step with the minutes above.
int32_t FlushTicksOfSaveIntervalCode(int16_t code) {
  static constexpr int32_t kTicks[] = {0, 36000, 54000, 108000, 216000};
  return code >= 1 && code <= 4 ? kTicks[code] : 0;
}
void SetFlushInterval() { FlushIntervalTicks = FlushTicksOfSaveIntervalCode(SaveIntervalCode); }

// Zeroing the first byte is enough to empty each text. FlushIntervalTicks and
// NetworkProtocolAtStart are left as they were; LoadPreferences renews them later on.
void DefaultPreferences() {
  PreferenceFlags = kDefaultPreferenceFlags;
  SaveIntervalCode = 0;
  CacheSizeK = kDefaultCacheSizeK;
  UserName[0] = 0;
  NetworkProtocol[0] = 0;
  NetworkModuleFile[0] = 0;
}

// An empty value leaves the bit as it stands, which during loading means its default. A nonzero
// number sets it, and so does any of the library's five yes words in either case; any other text
// clears it.
void ReadPreferenceFlag(uint16_t keyString, uint16_t bit) {
  const std::string value = ReadPreference(keyString);
  if (value.empty()) return;
  bool set = std::strtol(value.c_str(), nullptr, 10) != 0;
  for (uint16_t id = kFirstYesString; !set && id <= kLastYesString; ++id) {
    const std::string yes = LibraryString(id);
    if (!yes.empty() && SameWord(value, yes)) set = true;
  }
  if (set)
    PreferenceFlags = uint16_t(PreferenceFlags | bit);
  else
    PreferenceFlags = uint16_t(PreferenceFlags & ~bit);
}

void LoadPreferences(int16_t stage) {
  // Only stage 0 reads anything; other stages return with the settings untouched.
  if (stage != 0) return;
  // Has to come before the flags are read, because a missing key keeps the bit already there.
  DefaultPreferences();
  for (const FlagKey& flag : kFlagKeys) ReadPreferenceFlag(flag.key, flag.bit);
  SaveIntervalCode = SaveIntervalCodeOfMinutes(ReadInteger(kSaveChangesKey, 0));
  CacheSizeK = int16_t(ReadInteger(kCacheSizeKey, kDefaultCacheSizeK));
  ToProgramName(ReadPreference(kUserNameKeyString), UserName, kNameMax);
  ToProgramName(ReadPreference(kNetworkProtocolKey), NetworkProtocol, kNameMax);
  // From here on the steps use what was just read: the module search needs NetworkProtocol, the
  // flush interval needs SaveIntervalCode, and the menus and status line need the flags.
  FindNetworkModule();
  SetFlushInterval();
  ApplyMenuShortcuts();
  ShowStatusLine((PreferenceFlags & kPrefHideStatusLineHelp) == 0);
}

void SavePreferencesCopy() {
  SavedPreferences.flags = PreferenceFlags;
  SavedPreferences.saveIntervalCode = SaveIntervalCode;
  SavedPreferences.cacheSizeK = CacheSizeK;
  std::memcpy(SavedPreferences.userName, UserName, sizeof SavedPreferences.userName);
  std::memcpy(SavedPreferences.networkProtocol, NetworkProtocol, sizeof SavedPreferences.networkProtocol);
}

// Writes the settings that differ from SavedPreferences, then renews that copy so the next call
// compares with what was just written. The save interval is checked against the profile as well.
void SavePreferences() {
  // The exclusive or leaves exactly the bits that changed, so an untouched flag is not written to
  // the profile.
  for (const FlagKey& flag : kFlagKeys)
    if ((PreferenceFlags ^ SavedPreferences.flags) & flag.bit) WritePreference(flag.key, PreferenceFlags & flag.bit ? "1" : "0");
  // A value the page cannot show (12 minutes reads as every 15) is written as the code's.
  const int32_t minutes = MinutesOfSaveIntervalCode(SaveIntervalCode);
  // A missing key reads as 0 here, so an unchanged interval of 0 does not create one.
  if (SaveIntervalCode != SavedPreferences.saveIntervalCode || ReadInteger(kSaveChangesKey, 0) != minutes)
    WritePreference(kSaveChangesKey, std::to_string(minutes));
  if (CacheSizeK != SavedPreferences.cacheSizeK) WritePreference(kCacheSizeKey, std::to_string(CacheSizeK));
  if (!SameText(UserName, SavedPreferences.userName)) WritePreference(kUserNameKeyString, ToWindowsText(UserName));
  if (!SameText(NetworkProtocol, SavedPreferences.networkProtocol))
    WritePreference(kNetworkProtocolKey, ToWindowsText(NetworkProtocol));
  SavePreferencesCopy();
  ApplyMenuShortcuts();
}

// --- the modem and the dialing locations ---------------------------------------------

namespace {
// Cuts the text to room - 1 characters and ends it with a zero. The room must be at least 1, or
// the unsigned subtraction wraps round.
void CopyText(const std::string& text, char* out, size_t room) {
  const size_t n = text.size() < room - 1 ? text.size() : room - 1;
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}
std::string ListItem(int16_t list, int16_t item) {
  Str255 text;
  GetIndString(text, list, item);
  return ToWindowsText(text);
}
// Each location has three keys in a row: remove, insert, append. Numbers start at 1, so the insert
// key of location 2 is 10022 + 3 + 1 = 10026. Location 4 ends at 10033, just below
// kCurrentLocationKey, which leaves no room for a fifth.
uint16_t DialingKey(int16_t number, int16_t which) { return uint16_t(kFirstDialingKey + (number - 1) * 3 + which); }
// The reverse of SplitDialingFields. Empty fields keep their bars, so the ones after them stay in
// position.
std::string JoinFields(const Str255 fields[kDialingFields]) {
  std::string joined;
  for (int i = 0; i < kDialingFields; ++i) {
    if (i) joined += '|';
    joined += ToWindowsText(fields[i]);
  }
  return joined;
}
}  // namespace

// The order of the items in the list is fixed: setup, prefix, hangup, speed, port. The speed is
// stored there as text.
void DefaultModemSettings(ModemSettings* s) {
  CopyText(ListItem(kModemDefaultsList, 1), s->setup, sizeof s->setup);
  CopyText(ListItem(kModemDefaultsList, 2), s->prefix, sizeof s->prefix);
  CopyText(ListItem(kModemDefaultsList, 3), s->hangup, sizeof s->hangup);
  s->speed = int16_t(std::strtol(ListItem(kModemDefaultsList, 4).c_str(), nullptr, 10));
  CopyText(ListItem(kModemDefaultsList, 5), s->port, sizeof s->port);
}

// Each default serves as the fallback for its own key, so a missing key keeps it. ReadPreference
// returns a separate string, which is why a field can be both fallback and target.
void LoadModemSettings(ModemSettings* s) {
  DefaultModemSettings(s);
  CopyText(ReadPreference(kModemSetupKey, s->setup), s->setup, sizeof s->setup);
  CopyText(ReadPreference(kModemPrefixKey, s->prefix), s->prefix, sizeof s->prefix);
  CopyText(ReadPreference(kModemHangupKey, s->hangup), s->hangup, sizeof s->hangup);
  s->speed = int16_t(ReadInteger(kModemSpeedKey, s->speed));
  CopyText(ReadPreference(kModemPortKey, s->port), s->port, sizeof s->port);
}

// Writes all five settings whether changed or not, so the structure has to be filled completely
// beforehand.
void SaveModemSettings(const ModemSettings* s) {
  WritePreference(kModemSetupKey, s->setup);
  WritePreference(kModemPrefixKey, s->prefix);
  WritePreference(kModemHangupKey, s->hangup);
  WritePreference(kModemSpeedKey, std::to_string(s->speed));
  WritePreference(kModemPortKey, s->port);
}

// All fields are emptied first, so a short value leaves the rest blank: "9|1" fills the first two
// only. Fields beyond kDialingFields are dropped, and each one is cut to kDialingFieldMax.
void SplitDialingFields(const char* value, Str255 fields[kDialingFields]) {
  for (int i = 0; i < kDialingFields; ++i) fields[i][0] = 0;
  const char* p = value;
  for (int i = 0; i < kDialingFields && p != nullptr; ++i) {
    const char* bar = std::strchr(p, '|');
    const std::string field = bar ? std::string(p, size_t(bar - p)) : std::string(p);
    ToProgramName(field, fields[i], kDialingFieldMax);
    // A null pointer after the last field ends the loop, whereas a trailing bar still gives one
    // more, empty field.
    p = bar ? bar + 1 : nullptr;
  }
}

void ReadDialingLocation(int16_t number, DialingLocation* location) {
  SplitDialingFields(ReadPreference(DialingKey(number, 0)).c_str(), location->remove);
  SplitDialingFields(ReadPreference(DialingKey(number, 1)).c_str(), location->insert);
  ToProgramName(ReadPreference(DialingKey(number, 2)), location->append, kDialingFieldMax);
}

void WriteDialingLocation(int16_t number, const DialingLocation* location) {
  WritePreference(DialingKey(number, 0), JoinFields(location->remove));
  WritePreference(DialingKey(number, 1), JoinFields(location->insert));
  WritePreference(DialingKey(number, 2), ToWindowsText(location->append));
}

// Compares the stored name with the listed ones, ignoring case, and returns the number of the
// match with its texts read. With no stored name, or one not in the list, it returns
// kOfficeLocation and the structure stays cleared.
int16_t LoadDialingLocation(DialingLocation* location) {
  std::memset(location, 0, sizeof *location);
  const std::string current = ReadPreference(kCurrentLocationKey);
  for (int16_t n = 1; !current.empty() && n <= kLocationCount; ++n) {
    if (SameWord(current, ListItem(kLocationNamesList, n))) {
      ReadDialingLocation(n, location);
      return n;
    }
  }
  return kOfficeLocation;
}

// Stores the location's name, not its number, because LoadDialingLocation matches by name against
// the same list.
void SetCurrentDialingLocation(int16_t number) { WritePreference(kCurrentLocationKey, ListItem(kLocationNamesList, number)); }

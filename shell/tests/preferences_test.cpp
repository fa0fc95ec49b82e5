// The preferences against a real HALVARD.INI, set and read back with crudini: how the keys
// read, that saving writes only what changed, and the modem and dialing settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app_globals.h"
#include "preferences.h"
#include "startup.h"
#include "status_line.h"
#include "tb_profile.h"
#include "tb_resources.h"

// The handle from the first call is what the second takes back; the fixture below keeps it for as
// long as its tests run.
extern "C" void* LoadResourceFileForHost(const char* path);
extern "C" void ReleaseResourceFileForHost(void* library);

namespace {
// One entry per ShowStatusLine call, in order, so a test can check both how often it was called
// and with what.
std::vector<int> gStatusLine;
int gSeeded = 0;
}  // namespace

// Records the request without drawing anything.
void ShowStatusLine(Boolean show) { gStatusLine.push_back(show); }
// The seeded section is the library's template; here it never holds the asked protocol.
void SeedProfileSectionById(uint16_t) { ++gSeeded; }

namespace {

const char kSection[] = "3.0 Preferences";

// Runs a command and returns its standard output. The exit status is dropped and a failed popen
// gives an empty string, so a caller that needs the status must print it.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The resource library is loaded once for the suite, while each test gets its own folder and
// HALVARD.INI. If an assertion in SetUp fails, the test body is skipped but TearDown still runs;
// with folder_ still empty its rm then removes nothing.
class Preferences : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadResourceFileForHost("ZTRSRC.res");
    SetZTToolsResourceInstance(library_);
    ResourceInstance = library_;
  }
  static void TearDownTestSuite() {
    // Both globals are cleared before the release, so neither is left holding a released library.
    ResourceInstance = nullptr;
    SetZTToolsResourceInstance(nullptr);
    ReleaseResourceFileForHost(library_);
  }
  void SetUp() override {
    ASSERT_NE(library_, nullptr);
    // A writable array, because mkdtemp replaces the X's in place.
    char folder[] = "/tmp/preferences_testXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    ini_ = folder_ + "/HALVARD.INI";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed over. The Window key lets a test check that saving leaves other keys alone.
    std::ofstream(ini_) << "[3.0 Preferences]\nWindow=10 10 600 400\n";
    SetHalvardProfilePathForHost(ini_.c_str());
    // These globals outlive a test, so the counts have to start again for each one.
    gStatusLine.clear();
    gSeeded = 0;
  }
  void TearDown() override {
    SetHalvardProfilePathForHost(nullptr);
    Shell("rm -rf '" + folder_ + "'");
  }
  // Key and value go between single quotes in the shell command, so neither may contain one. A
  // failed assertion here leaves only this helper, and the calling test goes on.
  void Set(const std::string& key, const std::string& value, const char* section = kSection) {
    // With nospace the line becomes key=value, the form Diff's expected text relies on. The echo
    // turns crudini's exit status into the compared output.
    ASSERT_EQ(Shell("crudini --ini-options=nospace --set '" + ini_ + "' '" + section + "' '" + key + "' '" + value + "'; echo $?"), "0");
  }
  // A missing key and an empty value both come back as an empty string, since the error text is
  // discarded.
  std::string Get(const std::string& key, const char* section = kSection) {
    return Shell("crudini --get '" + ini_ + "' '" + section + "' '" + key + "' 2>/dev/null");
  }
  std::string Copy(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    Shell("cp '" + ini_ + "' '" + path + "'");
    return path;
  }
  // The lines diff shows as removed and added between two copies of the file.
  std::string Diff(const std::string& before) {
    // Differences in line endings alone are ignored, and grep drops the position lines and
    // separators. Identical files therefore give an empty string.
    return Shell("diff --strip-trailing-cr '" + before + "' '" + ini_ + "' | grep '^[<>]'");
  }

  static void* library_;
  std::string folder_, ini_;
};
void* Preferences::library_ = nullptr;

TEST_F(Preferences, MissingKeysKeepTheirDefaults) {
  LoadPreferences(0);
  EXPECT_EQ(PreferenceFlags, kDefaultPreferenceFlags);
  EXPECT_EQ(SaveIntervalCode, 0);
  EXPECT_EQ(FlushIntervalTicks, 0);
  EXPECT_EQ(CacheSizeK, 512);
  // UserName holds its length in byte 0, while NetworkModuleFile is a C string, so a zero first
  // byte means empty for both.
  EXPECT_EQ(UserName[0], 0);
  EXPECT_EQ(NetworkModuleFile[0], 0);
  EXPECT_EQ(gStatusLine, std::vector<int>{1});
}

TEST_F(Preferences, OtherStagesReadNothing) {
  Set("Lock Tools", "1");
  // Cleared first, so that applying either the defaults or the key would show up as a nonzero
  // value.
  PreferenceFlags = 0;
  LoadPreferences(1);
  EXPECT_EQ(PreferenceFlags, 0);
  EXPECT_TRUE(gStatusLine.empty());
}

TEST_F(Preferences, FlagValuesReadAsYesNumberOrOther) {
  struct Case {
    const char* value;
    bool set;
  };
  // Case does not matter and any nonzero number counts as yes, but "y es" shows that a leading y
  // is not enough.
  const Case cases[] = {{"yes", true}, {"Y", true}, {"YES", true}, {"3", true}, {"1", true},
                        {"no", false}, {"0", false}, {"maybe", false}, {"y es", false}};
  for (const Case& c : cases) {
    // The same key is rewritten each time, so the "no" after "1" also shows that loading clears a
    // bit that was set.
    Set("Lock Tools", c.value);
    LoadPreferences(0);
    EXPECT_EQ((PreferenceFlags & kPrefLockTools) != 0, c.set) << c.value;
  }
}

// The two flags have opposite defaults, off and on. An empty value leaves both as they are, while
// "no" does switch the second off, so empty is not read as no.
TEST_F(Preferences, AnEmptyFlagValueKeepsTheDefault) {
  Set("Lock Tools", "");
  Set("Add Fields to Layout", "");
  LoadPreferences(0);
  EXPECT_EQ(PreferenceFlags & kPrefLockTools, 0);
  EXPECT_NE(PreferenceFlags & kPrefAddFieldsToLayout, 0);
  Set("Add Fields to Layout", "no");
  LoadPreferences(0);
  EXPECT_EQ(PreferenceFlags & kPrefAddFieldsToLayout, 0);
}

TEST_F(Preferences, EachFlagHasItsKey) {
  const std::pair<const char*, uint16_t> keys[] = {
      {"Lock Tools", kPrefLockTools},          {"Create Rounded Buttons", kPrefRoundedButtons},
      {"PICT Default", kPrefPictDefault},      {"Expand", kPrefExpand},
      {"Show Mac Accelerators", kPrefShowMacAccelerators}, {"Hide Template Dialog", kHideTemplateDialogBit},
      {"Drag and Drop Text", kPrefDragAndDropText},        {"Hide Status Line Help", kPrefHideStatusLineHelp}};
  for (const auto& [key, bit] : keys) {
    Set(key, "Yes");
    LoadPreferences(0);
    // The whole word is compared, so a key that touched another flag's bit would fail too.
    EXPECT_EQ(PreferenceFlags, uint16_t(kDefaultPreferenceFlags | bit)) << key;
    Set(key, "0");
  }
  // The flag hides, so the status line receives the opposite value: 1 in the file gives a call
  // with 0.
  Set("Hide Status Line Help", "1");
  gStatusLine.clear();
  LoadPreferences(0);
  EXPECT_EQ(gStatusLine, std::vector<int>{0});
}

TEST_F(Preferences, SaveChangesMinutesReadAsCodes) {
  const std::pair<const char*, int16_t> cases[] = {{"0", 0},  {"1", 1},  {"10", 1}, {"11", 2}, {"12", 2},
                                                   {"15", 2}, {"16", 3}, {"30", 3}, {"31", 4}, {"600", 4}};
  // Indexed by code, at 60 ticks a second: code 1 is 10 minutes, 10 * 60 * 60 = 36000. Minutes
  // round up to the next step, so 11 gives 15 minutes, and anything above 30 gives 60.
  const int32_t ticks[] = {0, 36000, 54000, 108000, 216000};
  for (const auto& [minutes, code] : cases) {
    Set("Save Changes", minutes);
    LoadPreferences(0);
    EXPECT_EQ(SaveIntervalCode, code) << minutes;
    EXPECT_EQ(FlushIntervalTicks, ticks[code]) << minutes;
  }
}

// Code 2 is both loaded and chosen, yet the file must still go from 12 to 15.
TEST_F(Preferences, TwelveMinutesAreWrittenBackAsFifteenWhenTheMemoryPageIsSaved) {
  Set("Save Changes", "12");
  Set("Cache Size", "900");
  LoadPreferences(0);
  ASSERT_EQ(SaveIntervalCode, 2);
  ASSERT_EQ(CacheSizeK, 900);
  const std::string before = Copy("before.ini");
  SavePreferencesCopy();
  // The Memory page's Done with "every 15 minutes" still chosen.
  SaveIntervalCode = 2;
  SetFlushInterval();
  SavePreferences();
  EXPECT_EQ(Get("Save Changes"), "15");
  EXPECT_EQ(Get("Cache Size"), "900");
  // A single changed line also proves that Cache Size was not rewritten and no key was added.
  EXPECT_EQ(Diff(before), "< Save Changes=12\n> Save Changes=15");
}

TEST_F(Preferences, SavingWritesOnlyTheChangedKeys) {
  Set("Lock Tools", "yes");
  Set("Expand", "Y");
  Set("User Name", "Ann");
  LoadPreferences(0);
  const std::string before = Copy("before.ini");
  // The copy must be taken before the settings change, as it is what a save is measured against.
  SavePreferencesCopy();
  SavePreferences();
  EXPECT_EQ(Diff(before), "");  // nothing changed, nothing written
  PreferenceFlags = uint16_t((PreferenceFlags & ~kPrefLockTools) | kPrefDragAndDropText);
  SaveIntervalCode = 3;
  SavePreferences();
  EXPECT_EQ(Get("Lock Tools"), "0");
  EXPECT_EQ(Get("Drag and Drop Text"), "1");
  EXPECT_EQ(Get("Save Changes"), "30");
  // The spelling "Y" survives because the flag did not change; a rewritten flag appears as 0 or 1,
  // as above.
  EXPECT_EQ(Get("Expand"), "Y");
  EXPECT_EQ(Get("User Name"), "Ann");
  EXPECT_EQ(Get("Window"), "10 10 600 400");
  // A default that was never in the file is not added to it.
  EXPECT_EQ(Get("Cache Size"), "");
}

TEST_F(Preferences, TheUserNameIsCutAndConvertedBothWays) {
  // Code page 1252 bytes, as the program keeps the file.
  std::ofstream(ini_) << "[3.0 Preferences]\nUser Name=Ren\xE9 " << std::string(40, 'x') << "\n";
  LoadPreferences(0);
  // The value has 4 + 1 + 40 = 45 characters and is cut to 31.
  ASSERT_EQ(UserName[0], 31);
  // Index 4 is the fourth character, because byte 0 is the length.
  EXPECT_EQ(UserName[4], 0x8E);  // e acute in the Macintosh set
  SavePreferencesCopy();
  // Only the length shrinks; the old characters stay behind it, and the last check shows they are
  // not written.
  UserName[0] = 4;
  SavePreferences();
  std::ifstream in(ini_);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("User Name=Ren\xE9"), std::string::npos);
  EXPECT_EQ(text.str().find("User Name=Ren\xE9 "), std::string::npos);
}

// The lookup takes two steps: the protocol's name is itself a key in the network section, and that
// key's value with .NET added is the module file.
TEST_F(Preferences, TheProtocolNamesItsModuleInTheNetworkSection) {
  Set("Network Protocol", "TCP/IP");
  Set("TCP/IP", "ZTTCP32", "3.0 Network");
  LoadPreferences(0);
  EXPECT_STREQ(NetworkModuleFile, "ZTTCP32.NET");
  EXPECT_EQ(NetworkProtocolAtStart[0], 6);
  EXPECT_EQ(gSeeded, 0);
}

TEST_F(Preferences, AProtocolWithoutAValueGivesNoModuleEvenAfterSeeding) {
  Set("Network Protocol", "IPX/SPX");
  Set("IPX/SPX", "", "3.0 Network");
  LoadPreferences(0);
  EXPECT_EQ(NetworkModuleFile[0], 0);
  EXPECT_EQ(NetworkProtocolAtStart[0], 0);
  // The empty value triggers one seeding. The stub adds nothing, so no module is found, yet the
  // chosen protocol's name, 7 characters long, is kept.
  EXPECT_EQ(gSeeded, 1);
  EXPECT_EQ(NetworkProtocol[0], 7);
}

TEST_F(Preferences, TheModemDefaultsComeFromTheLibrary) {
  ModemSettings s{};
  LoadModemSettings(&s);
  EXPECT_STREQ(s.setup, "ATQ0V1E1S0=0");
  EXPECT_STREQ(s.prefix, "DT");
  EXPECT_STREQ(s.hangup, "+++ATH");
  EXPECT_EQ(s.speed, 2400);
  EXPECT_STREQ(s.port, "COM1");
  std::strcpy(s.port, "COM3");
  s.speed = 9600;
  SaveModemSettings(&s);
  EXPECT_EQ(Get("Modem Port"), "COM3");
  EXPECT_EQ(Get("Modem Speed"), "9600");
  // Unlike the preferences, the modem settings are written even where they still equal the
  // default.
  EXPECT_EQ(Get("Modem Setup"), "ATQ0V1E1S0=0");
  ModemSettings again{};
  LoadModemSettings(&again);
  EXPECT_EQ(again.speed, 9600);
}

// "home" in lower case still selects the Home keys, location 1. Remove and insert are split into
// four fields, but append stays one string.
TEST_F(Preferences, DialingFieldsSplitAtBarsIntoFour) {
  Set("Current Location", "home");
  Set("Home Remove", "9|1");
  Set("Home Insert", "|||");
  Set("Home Append", "#22");
  DialingLocation l{};
  EXPECT_EQ(LoadDialingLocation(&l), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(l.remove[0] + 1), l.remove[0][0]), "9");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(l.remove[1] + 1), l.remove[1][0]), "1");
  EXPECT_EQ(l.remove[2][0], 0);
  EXPECT_EQ(l.remove[3][0], 0);
  for (const auto& f : l.insert) EXPECT_EQ(f[0], 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(l.append + 1), l.append[0]), "#22");
  // Written back: four fields joined, four empty ones as three bars.
  WriteDialingLocation(1, &l);
  // Four fields always take three bars, so "9|1" returns with its two empty fields spelled out.
  EXPECT_EQ(Get("Home Remove"), "9|1||");
  EXPECT_EQ(Get("Home Insert"), "|||");
}

TEST_F(Preferences, AnUnknownLocationIsTheOfficeWithEmptyFields) {
  Set("Office Remove", "7");
  for (const char* current : {"", "Moon"}) {
    Set("Current Location", current);
    DialingLocation l{};
    EXPECT_EQ(LoadDialingLocation(&l), 2) << current;
    // Only the number falls back to the office; the stored Office Remove of 7 is not loaded.
    EXPECT_EQ(l.remove[0][0], 0) << current;
  }
  SetCurrentDialingLocation(3);
  EXPECT_EQ(Get("Current Location"), "Road");
}

TEST_F(Preferences, FieldsAreCutAtFiftyAndAtFour) {
  Str255 fields[kDialingFields];
  const std::string value = std::string(60, 'a') + "|b|c|d|e";
  SplitDialingFields(value.c_str(), fields);
  EXPECT_EQ(fields[0][0], 50);
  // The fourth field is just "d": the surplus "e" is dropped, not joined to it.
  EXPECT_EQ(fields[3][0], 1);
  EXPECT_EQ(fields[3][1], 'd');
}

}  // namespace

// --- the pages' pop-ups: the entry a value shows and the value an entry stores ----------

TEST(PreferencePopups, ASpeedShowsTheFirstEntryAtLeastAsFast) {
  // Speeds between two entries move up, so 2401 shows 4800. Those beyond the last entry stay on
  // it, and negative ones show the first.
  struct Case {
    int32_t speed;
    int16_t item;
  } cases[] = {{0, 1},      {300, 1},   {301, 2},    {2400, 6},   {2401, 7},  {9600, 8},
               {14400, 9},  {19200, 10}, {19201, 11}, {28800, 11}, {32767, 11}, {-5, 1}};
  for (const Case& c : cases) EXPECT_EQ(ModemSpeedItem(c.speed), c.item) << c.speed;
  const int16_t speeds[] = {300, 600, 900, 1200, 1800, 2400, 4800, 9600, 14400, 19200, 28800};
  for (int16_t n = 1; n <= kModemSpeedItems; ++n) {
    EXPECT_EQ(ModemSpeedOfItem(n), speeds[n - 1]);
    EXPECT_EQ(ModemSpeedItem(ModemSpeedOfItem(n)), n);
  }
}

// Only the last character counts, so LPT3 shows entry 3; anything other than 1 to 4 shows entry 1.
TEST(PreferencePopups, APortShowsTheEntryOfItsLastDigit) {
  struct Case {
    const char* port;
    int16_t item;
  } cases[] = {{"COM1", 1}, {"COM2", 2}, {"COM4", 4}, {"COM5", 1}, {"COM9", 1},
               {"COM0", 1}, {"LPT3", 3}, {"", 1},     {"COMX", 1}};
  for (const Case& c : cases) EXPECT_EQ(ModemPortItem(c.port), c.item) << c.port;
  char port[9];
  for (int16_t n = 1; n <= kModemPortItems; ++n) {
    ModemPortOfItem(n, port);
    EXPECT_EQ(std::string(port), "COM" + std::to_string(n));
  }
}

TEST(PreferencePopups, TheIntervalEntriesAreTheCodes) {
  for (int16_t code = 1; code <= 4; ++code) EXPECT_EQ(SaveIntervalItem(code), code);
  // Code 0, where no interval is set, and codes out of range both show the first entry.
  EXPECT_EQ(SaveIntervalItem(0), 1);
  EXPECT_EQ(SaveIntervalItem(7), 1);
}

TEST_F(Preferences, TheModemPopupsStoreTheChosenPortAndSpeed) {
  Set("Modem Speed", "2000");
  Set("Modem Port", "COM7");
  ModemSettings s{};
  LoadModemSettings(&s);
  // What the page shows for these values: 2400 baud and COM1.
  EXPECT_EQ(ModemSpeedItem(s.speed), 6);
  EXPECT_EQ(ModemPortItem(s.port), 1);
  // The page's Done with COM3 and 14400 baud chosen.
  ModemPortOfItem(3, s.port);
  s.speed = ModemSpeedOfItem(9);
  SaveModemSettings(&s);
  EXPECT_EQ(Get("Modem Port"), "COM3");
  EXPECT_EQ(Get("Modem Speed"), "14400");
}

TEST_F(Preferences, EachIntervalEntryIsWrittenAsItsMinutes) {
  const char* minutes[] = {"10", "15", "30", "60"};
  for (int16_t item = 1; item <= 4; ++item) {
    // Each pass loads what the one before wrote: the second reads 10 minutes as code 1 and then
    // picks 2, so every save is a real change.
    LoadPreferences(0);
    SavePreferencesCopy();
    // The Memory page's Done with "every" and this entry chosen.
    SaveIntervalCode = item;
    SetFlushInterval();
    SavePreferences();
    EXPECT_EQ(Get("Save Changes"), minutes[item - 1]);
    EXPECT_EQ(SaveIntervalItem(SaveIntervalCode), item);
  }
}

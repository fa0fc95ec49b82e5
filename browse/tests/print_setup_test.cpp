// Printing set-up natively: the resolution rules, the program printer against WIN.INI
// texts, the DEVNAMES block, page metrics and the settings handed to a recording driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "devmode_fields.h"
#include "fake_printer_driver.h"
#include "page_metrics.h"
#include "page_setup.h"
#include "file_record.h"
#include "print_job.h"
#include "print_options.h"
#include "printer_driver.h"
#include "printer_resolution.h"
#include "printer_settings.h"
#include "program_printer.h"
#include "tb_desktop.h"
#include "tb_memory.h"
#include "tb_profile.h"
#include "test_library.h"

// Raised by ReloadFontMenu below, which the printer code calls once it has written a new program
// printer. The tests set it to 0 and then read how often that happened.
int FontMenuReloads = 0;
void ReloadFontMenu() { ++FontMenuReloads; }

namespace {

const char kSection[] = "3.0 Preferences";

// Gives each test a machine without printers: no Windows default device, empty [devices] entries
// for the two printer names the tests use, no stored program printer and no recorded driver calls.
// A test then adds just what it needs.
class PrintSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(UseResourceLibrary());
    ini_ = std::string(::testing::TempDir()) + "print_setup_halvard.ini";
    // A file left by an earlier test could still hold a Printer entry, and StoredPrinter would
    // then report a write this test never made.
    std::remove(ini_.c_str());
    SetHalvardProfilePathForHost(ini_.c_str());
    SetWinIniStringForHost("windows", "device", "");
    SetWinIniStringForHost("devices", "Tessory_PDF", "");
    SetWinIniStringForHost("devices", "Office", "");
    fakes::Printer() = {};
    fakes::DriverCalls().clear();
    FontMenuReloads = 0;
    // Both globals steer PrinterScalePercent. They are reset here because a test points the device
    // context at its own local device.
    PointMappingForced = false;
    PrintDeviceContext = nullptr;
  }
  // Runs before ini_ is destroyed, so the path is withdrawn while the string behind it still
  // exists.
  void TearDown() override { SetHalvardProfilePathForHost(nullptr); }

  // Reads through the profile call with "" as the default, so an entry that was never written and
  // an empty one look alike here.
  std::string StoredPrinter() {
    char buf[256];
    ML_GetHalvardProfileString(kSection, "Printer", "", buf, sizeof buf, nullptr);
    return buf;
  }

  std::string ini_;
};

// The empty braces leave the other capabilities at 0, so a test that uses this device depends on
// its two resolutions alone.
fakes::FakePrinterDevice DeviceAt(int32_t x, int32_t y) {
  fakes::FakePrinterDevice d{};
  d.caps[int(PrinterCap::kLogPixelsX)] = x;
  d.caps[int(PrinterCap::kLogPixelsY)] = y;
  return d;
}

// The tolerance is between the last rows: 600 x 590 is 10 off, under 2 %, and counts as square,
// while 600 x 570 is 30 off, 5 % of 600, and does not. Which side is larger makes no difference.
TEST_F(PrintSetup, DeviceResolutionIsSquareWithinAboutFivePercent) {
  struct Case {
    int32_t x, y;
    bool square;
  } cases[] = {{300, 300, true}, {300, 600, false}, {600, 300, false},
               {600, 590, true}, {590, 600, true},  {600, 570, false}};
  for (const Case& c : cases) {
    fakes::FakePrinterDevice d = DeviceAt(c.x, c.y);
    // The vertical value comes first in the call. Both start at 0, so the checks below show that
    // the resolutions are filled in even when the answer is "not square".
    int16_t v = 0, h = 0;
    EXPECT_EQ(bool(DeviceResolution(&v, &h, &d)), c.square) << c.x << " x " << c.y;
    EXPECT_EQ(h, c.x);
    EXPECT_EQ(v, c.y);
  }
}

// The percentage is rounded to the nearest whole: 300 / 72 is 416.67 %, giving 417, and 600 / 72
// is 833.33 %, giving 833.
TEST_F(PrintSetup, ScalePercentIsTheDpiAsAPercentageOf72) {
  EXPECT_EQ(ScalePercentForDpi(72), 100);
  EXPECT_EQ(ScalePercentForDpi(300), 417);
  EXPECT_EQ(ScalePercentForDpi(600), 833);
  fakes::FakePrinterDevice at600 = DeviceAt(600, 600), uneven = DeviceAt(300, 600);
  EXPECT_EQ(PrinterScalePercent(), 100);  // no device context
  PrintDeviceContext = &at600;
  EXPECT_EQ(PrinterScalePercent(), 833);
  // The forced flag wins over a square 600 dpi device, so drawing goes back to points at 100 %.
  PointMappingForced = true;
  EXPECT_EQ(PrinterScalePercent(), 100);
  PointMappingForced = false;
  PrintDeviceContext = &uneven;  // drawn in points
  EXPECT_EQ(PrinterScalePercent(), 100);
}

// The scaled height, points times percent / 100, is held against 32000. If it is too tall the 300
// dpi height is tried next, and points are the last resort. 3000 points at 833 % make 24990 and
// stay as they are.
TEST_F(PrintSetup, TallLayoutsGoTo300DpiOrToPoints) {
  using R = ResolutionChange;
  struct Case {
    int32_t percent;
    // In the two rows with this flag set, 100 points make just 833 units and would fit easily, so
    // the flag together with the choice decides there, not the height.
    bool nt;
    uint8_t choice;
    int32_t height;
    R change;
  } cases[] = {
      {833, false, kPrintBrowsedRecords, 5000, R::kPrintAt300Dpi},  // 41650 > 32000, 20850 fits
      {833, false, kPrintBrowsedRecords, 8000, R::kForcePointMapping},  // 33360 at 300 dpi
      {833, false, kPrintBrowsedRecords, 3000, R::kNone},
      {417, false, kPrintBrowsedRecords, 7000, R::kNone},              // 29190 fits
      {417, false, kPrintBrowsedRecords, 8000, R::kForcePointMapping},  // already at 300 dpi
      {833, true, kPrintScript, 100, R::kPrintAt300Dpi},
      {833, true, kPrintFieldDefinitions, 100, R::kPrintAt300Dpi},
      {833, false, kPrintScript, 100, R::kNone},
      {100, false, kPrintBrowsedRecords, 30000, R::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChooseResolutionAdjustment(c.percent, c.nt, c.choice, c.height), c.change)
        << c.percent << " % at " << c.height;
}

// Codes -1 to -3 turn into 0, -4 and -5 are translated, and -6 and -100 come through unchanged.
TEST_F(PrintSetup, SpoolerErrorsBecomeTheProgramsStatusCodes) {
  struct Case {
    int32_t endPage, status;
  } cases[] = {{-1, 0}, {-2, 0}, {-3, 0}, {-4, -34}, {-5, -108}, {-6, -6}, {-100, -100}};
  for (const Case& c : cases) EXPECT_EQ(MapSpoolerError(c.endPage), c.status) << c.endPage;
}

// A string needs at least a device and a driver, so "Office" alone fails. A device or driver that
// begins with "none" in any case fails too, as "NoneSuch" shows, but a port named None is
// accepted.
TEST_F(PrintSetup, DeviceStringsNamingNoneAreNotPrinters) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"Office,winspool,LPT1:", true}, {"none", false},
               {"NONE,x,y", false},             {"Office,none", false},
               {"Office,NoneSuch,LPT1:", false}, {"Office", false},
               {"Nonetheless", false},          {"Office,winspool,None", true}};
  for (const Case& c : cases) EXPECT_EQ(bool(IsValidDeviceString(c.text)), c.valid) << c.text;
}

// A stored port is looked up among the listed ones without regard to case, and a match leaves the
// string as typed. An unlisted port is replaced by the last one listed: COM9: against LPT1:,FILE:
// becomes FILE:. An entry that is empty, has no port or names no driver fails and leaves both the
// string and the profile alone.
TEST_F(PrintSetup, TheProgramPrinterIsCheckedAgainstTheDevicesList) {
  struct Case {
    const char* listed;  // WIN.INI [devices] Office=
    const char* stored;
    bool valid;
    const char* after;  // the string afterwards
    bool written;       // written back, Font menu rebuilt
  } cases[] = {
      {"winspool,LPT1:,FILE:", "Office,winspool,lpt1:", true, "Office,winspool,lpt1:", false},
      {"winspool,LPT1:,FILE:", "Office,winspool,COM9:", true, "Office,winspool,FILE:", true},
      {"winspool,LPT2:", "Office,winspool,LPT1:", true, "Office,winspool,LPT2:", true},
      {"", "Office,winspool,LPT1:", false, "Office,winspool,LPT1:", false},
      {"winspool", "Office,winspool,LPT1:", false, "Office,winspool,LPT1:", false},
      {"none,LPT1:", "Office,none,LPT1:", false, "Office,none,LPT1:", false},
  };
  for (const Case& c : cases) {
    // Each case needs an empty profile, or the printer written by the case before would be read
    // back as this one's.
    std::remove(ini_.c_str());
    FontMenuReloads = 0;
    SetWinIniStringForHost("devices", "Office", c.listed);
    // The string is corrected in place, so it needs the full device string size and not just the
    // room its present text takes.
    char device[kDeviceStringSize];
    std::strcpy(device, c.stored);
    EXPECT_EQ(bool(ValidateProgramPrinter(device)), c.valid) << c.listed;
    EXPECT_STREQ(device, c.after);
    EXPECT_EQ(StoredPrinter(), c.written ? c.after : "") << c.listed;
    EXPECT_EQ(FontMenuReloads, c.written ? 1 : 0);
  }
}

TEST_F(PrintSetup, WithoutAValidChoiceTheWindowsDeviceBecomesTheProgramPrinter) {
  // Left uninitialised, so the empty string checked after the failing call must have been written
  // by GetProgramPrinter itself.
  char device[kDeviceStringSize];
  SetWinIniStringForHost("windows", "device", "none");
  EXPECT_FALSE(GetProgramPrinter(device));
  EXPECT_STREQ(device, "");
  EXPECT_EQ(StoredPrinter(), "");

  // No [devices] entry is set for Gone, so the stored choice fails. The Windows device takes its
  // place even though SetUp left the entry for Office empty.
  ML_WriteHalvardProfileString(kSection, "Printer", "Gone,winspool,LPT1:", nullptr);
  SetWinIniStringForHost("windows", "device", "Office,winspool,LPT1:");
  EXPECT_TRUE(GetProgramPrinter(device));
  EXPECT_STREQ(device, "Office,winspool,LPT1:");
  EXPECT_EQ(StoredPrinter(), "Office,winspool,LPT1:");
  // The count covers both calls: the failing one rebuilt nothing, and the replacement rebuilt the
  // menu once.
  EXPECT_EQ(FontMenuReloads, 1);
}

// Four 16-bit words, 8 bytes, come before the names. "Office" with its terminator ends at 15,
// "winspool" at 24 and "LPT1:" at 30, which gives the three offsets checked here.
TEST_F(PrintSetup, DevNamesHoldTheThreeNamesWithin300Bytes) {
  Handle names = BuildDevNames("Office,winspool,LPT1:");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(GetHandleSize(names), 300);
  // The words are put together from bytes, low byte first. The driver's offset comes before the
  // device's, although the device name is stored first.
  const unsigned char* b = reinterpret_cast<unsigned char*>(*names);
  EXPECT_EQ(b[2] | (b[3] << 8), 8);   // device
  EXPECT_EQ(b[0] | (b[1] << 8), 15);  // driver
  EXPECT_EQ(b[4] | (b[5] << 8), 24);  // port
  // The names with their terminators take 22 bytes. The 23rd is the literal's own terminator, so
  // the byte after the port must be 0 as well.
  EXPECT_EQ(std::memcmp(b + 8, "Office\0winspool\0LPT1:\0", 23), 0);
  DevNamesParts parts;
  ASSERT_TRUE(ReadDevNames(names, &parts));
  EXPECT_STREQ(parts.device, "Office");
  EXPECT_STREQ(parts.driver, "winspool");
  EXPECT_STREQ(parts.port, "LPT1:");
  DisposeHandle(names);

  // Without a comma the whole text is the device name. One character more no longer fits, and the
  // answer is then a null handle rather than a shortened name.
  std::string longest(291, 'd');  // 8 + 291 + 1 = 300
  names = BuildDevNames(longest.c_str());
  EXPECT_NE(names, nullptr);
  DisposeHandle(names);
  EXPECT_EQ(BuildDevNames((longest + "d").c_str()), nullptr);
}

// Letter is 612 x 792 points, and 36 off each side leaves 540 x 720. The paper rectangle is given
// from the page's corner, so it starts at -36 and ends at 612 - 36 = 576 and 792 - 36 = 756.
TEST_F(PrintSetup, WithoutAPrinterThePageIsLetterWith36PointMargins) {
  PageMetrics m;
  GetPageMetrics(nullptr, &m);
  EXPECT_EQ(m.pageWidth, 540);
  EXPECT_EQ(m.pageHeight, 720);
  EXPECT_EQ(m.offsetX, 36);
  EXPECT_EQ(m.offsetY, 36);
  EXPECT_EQ(m.rightMargin, 36);
  EXPECT_EQ(m.bottomMargin, 36);

  PageSetup setup{};
  InitPageSetup(&setup, true, true);  // no printer: a zeroed DEVMODE head
  ASSERT_NE(setup.deviceData, nullptr);
  EXPECT_EQ(GetHandleSize(setup.deviceData), kDevModeHeadSize);
  PageGeometry g{};
  FitPageSetupToPrinter(&setup, &g);
  EXPECT_EQ(g.pageWidth, 540);
  EXPECT_EQ(g.pageHeight, 720);
  EXPECT_EQ(g.paperRect.left, -36);
  EXPECT_EQ(g.paperRect.top, -36);
  EXPECT_EQ(g.paperRect.right, 576);
  EXPECT_EQ(g.paperRect.bottom, 756);
  Rect page = DevicePageRect(&setup);
  EXPECT_EQ(page.right, 540);
  EXPECT_EQ(page.bottom, 720);
  DisposePageSetup(&setup);
}

TEST_F(PrintSetup, APrinterPageIsMeasuredInPoints) {
  // The printer has to be named and installed before InitPageSetup, which takes its device data
  // from it: the head plus the 20 private bytes given below.
  SetWinIniStringForHost("windows", "device", "Tessory_PDF,winspool,CUPS:Tessory_PDF");
  SetWinIniStringForHost("devices", "Tessory_PDF", "winspool,CUPS:Tessory_PDF");
  fakes::InstallFakePrinter("Tessory_PDF", 20);
  PageSetup setup{};
  SetSetupWord(&setup, kSetupCopiesAt, 1);
  InitPageSetup(&setup, true, true);
  ASSERT_EQ(GetHandleSize(setup.deviceData), kDevModeHeadSize + 20);
  PageGeometry g{};
  FitPageSetupToPrinter(&setup, &g);
  // The geometry reports 72, not the device's 300, because the sizes have already been turned into
  // points.
  EXPECT_EQ(g.verticalResolution, 72);
  EXPECT_EQ(g.pageWidth, 576);   // 2400 / 300 * 72
  EXPECT_EQ(g.pageHeight, 756);  // 3150
  EXPECT_EQ(g.paperRect.left, -18);
  EXPECT_EQ(g.paperRect.top, -18);
  EXPECT_EQ(g.paperRect.right, 594);   // 612 - 18
  EXPECT_EQ(g.paperRect.bottom, 774);  // 792 - 18
  // Measuring opens a device context, and each one opened has to be closed again by now.
  EXPECT_EQ(fakes::LiveDeviceContexts(), 0);
  DisposePageSetup(&setup);
}

// The settings the driver is handed: sound ones whole, another printer's with only their
// orientation, lying ones never.
TEST_F(PrintSetup, OnlySoundSettingsReachTheDriver) {
  SetWinIniStringForHost("windows", "device", "Tessory_PDF,winspool,CUPS:Tessory_PDF");
  SetWinIniStringForHost("devices", "Tessory_PDF", "winspool,CUPS:Tessory_PDF");
  fakes::InstallFakePrinter("Tessory_PDF", 8);
  // Landscape and 3 copies differ from what the driver gives by default, so the merged result
  // shows which of the two came through.
  std::vector<unsigned char> base = fakes::Printer().defaults;
  SetDevModeWord(base.data(), kDevModeOrientationAt, kDevModeLandscape);
  SetDevModeWord(base.data(), kDevModeCopiesAt, 3);

  // The size and extra fields are what the block claims about itself, while the block field is its
  // real length. The sound row adds up: 124 + 8 = 132. The third claims 124 + 200 = 324 bytes in a
  // block of 132.
  struct Case {
    const char* what;
    uint16_t size, extra;
    int32_t block;
    const char* name;
    bool reaches;
    uint16_t copies;  // in the merged settings
  } cases[] = {
      {"sound", 124, 8, 132, "Tessory_PDF", true, 3},
      {"another printer's", 124, 8, 132, "Elsewhere", true, 1},
      {"private bytes beyond the block", 124, 200, 132, "Tessory_PDF", false, 1},
      {"a head too short", 64, 0, 132, "Tessory_PDF", false, 1},
      {"size beyond the block", 400, 0, 132, "Tessory_PDF", false, 1},
      {"a block shorter than the head", 124, 0, 100, "Tessory_PDF", false, 1},
  };
  for (const Case& c : cases) {
    fakes::DriverCalls().clear();
    std::vector<unsigned char> bytes = base;
    bytes.resize(size_t(c.block));
    std::memset(bytes.data(), 0, kDevModeNameSize);
    std::strcpy(reinterpret_cast<char*>(bytes.data()), c.name);
    // The second word takes the byte at its offset and the next one, so the block must reach past
    // both before anything is written there.
    if (c.block > kDevModeDriverExtraAt + 1) {
      SetDevModeWord(bytes.data(), kDevModeSizeAt, c.size);
      SetDevModeWord(bytes.data(), kDevModeDriverExtraAt, c.extra);
    }
    Handle devMode = NewHandle(c.block);
    std::memcpy(*devMode, bytes.data(), bytes.size());
    PrinterBlocks blocks{nullptr, nullptr};
    ASSERT_TRUE(PreparePrinterSettings(devMode, &blocks, false)) << c.what;
    // A recorded call that starts with "in " means settings were passed to the driver. This also
    // holds for another printer's block, where the copies fall back to 1 and landscape alone
    // survives.
    bool reached = false;
    for (const std::string& call : fakes::DriverCalls()) reached |= call.rfind("in ", 0) == 0;
    EXPECT_EQ(reached, c.reaches) << c.what;
    ASSERT_NE(blocks.devMode, nullptr) << c.what;
    EXPECT_EQ(DevModeWord(*blocks.devMode, kDevModeCopiesAt), c.copies) << c.what;
    EXPECT_EQ(DevModeWord(*blocks.devMode, kDevModeOrientationAt),
              uint16_t(c.reaches ? kDevModeLandscape : kDevModePortrait))
        << c.what;
    // The printer is closed last, also when the settings were refused.
    EXPECT_EQ(fakes::DriverCalls().back(), "close");
    // The merged blocks are separate from the handle passed in, which stays the caller's, so both
    // are released here.
    FreePrinterBlocks(&blocks);
    DisposeHandle(devMode);
  }
}

TEST_F(PrintSetup, NoPrinterLeavesNoSettings) {
  PrinterBlocks blocks{nullptr, nullptr};
  EXPECT_FALSE(PreparePrinterSettings(nullptr, &blocks, true));
  EXPECT_EQ(blocks.devMode, nullptr);
  EXPECT_EQ(blocks.devNames, nullptr);
}

TEST_F(PrintSetup, StoringTakesOrientationAndScaleFromTheSettings) {
  fakes::InstallFakePrinter("Tessory_PDF", 0);
  PageSetup setup{};
  // With the last argument false the setup is left for the test to fill with a device block of its
  // own.
  InitPageSetup(&setup, true, false);
  setup.deviceData = NewHandle(kDevModeHeadSize);
  std::memcpy(*setup.deviceData, fakes::Printer().defaults.data(), kDevModeHeadSize);
  SetDevModeWord(*setup.deviceData, kDevModeOrientationAt, kDevModeLandscape);
  SetDevModeWord(*setup.deviceData, kDevModeScaleAt, 80);
  TakeDevModeIntoHeader(&setup);
  EXPECT_EQ(setup.header[kSetupPortraitAt], 0);
  EXPECT_EQ(SetupWord(&setup, kSetupScaleAt), 80);
  // A DEVMODE that lies about its size is not read: portrait, the scale kept.
  SetDevModeWord(*setup.deviceData, kDevModeDriverExtraAt, 1000);
  // The handle is just the head, so 1000 private bytes cannot be in it. The block still says
  // landscape, which is why a portrait header proves it was not read.
  TakeDevModeIntoHeader(&setup);
  EXPECT_EQ(setup.header[kSetupPortraitAt], 1);
  EXPECT_EQ(SetupWord(&setup, kSetupScaleAt), 80);
  DisposePageSetup(&setup);
}

// An available choice is kept. Otherwise the lowest available one is taken, and with no records,
// scripts or definitions nothing is printed. The unknown value 9 falls back in the same way.
TEST_F(PrintSetup, OnlyAvailableChoicesArePrinted) {
  FileRecord file{};
  struct Case {
    int32_t records;
    bool scripts, definitions;
    uint8_t asked, got;
  } cases[] = {
      {5, false, false, kPrintCurrentRecord, kPrintCurrentRecord},
      {0, false, false, kPrintCurrentRecord, kPrintNothing},
      {0, true, false, kPrintBrowsedRecords, kPrintScript},
      {0, true, true, kPrintBlankRecord, kPrintScript},  // the lowest available
      {0, false, true, kPrintScript, kPrintFieldDefinitions},
      {3, true, true, kPrintFieldDefinitions, kPrintFieldDefinitions},
      {3, false, false, 9, kPrintBrowsedRecords},
  };
  for (const Case& c : cases) {
    file.recordCount = c.records;
    PrintOptionsRecord.scriptsAvailable = c.scripts;
    PrintOptionsRecord.fieldDefinitionsAvailable = c.definitions;
    EXPECT_EQ(ValidPrintChoice(&file, c.asked), c.got) << int(c.asked) << " " << c.records;
  }
  // The index order is not the order of the choice values: definitions come before scripts here,
  // while the fallback above prefers scripts.
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(IndexForPrintChoice(PrintChoiceForIndex(i)), i);
  EXPECT_EQ(PrintChoiceForIndex(3), kPrintFieldDefinitions);
  EXPECT_EQ(PrintChoiceForIndex(4), kPrintScript);
}

// Bad limits or a bad from and to reset the whole range. With sound limits a range reaching beyond
// them is cut instead: 2..7 within 3..6 becomes 3..6.
TEST_F(PrintSetup, AStoredRangeOutside1To9999OrReversedOpensAsAllPages) {
  struct Case {
    PageRange in, out;
  } cases[] = {
      {{5, 3, 1, 9999}, {1, 9999, 1, 9999}},  {{2, 7, 1, 9999}, {2, 7, 1, 9999}},
      {{0, 7, 1, 9999}, {1, 9999, 1, 9999}},  {{1, 10000, 1, 9999}, {1, 9999, 1, 9999}},
      {{2, 7, 0, 9999}, {1, 9999, 1, 9999}},  {{2, 7, 3, 6}, {3, 6, 3, 6}},
      {{2, 7, 9, 1}, {1, 9999, 1, 9999}},
  };
  for (const Case& c : cases) {
    PageRange r = c.in;
    ValidatePageRange(&r);
    EXPECT_EQ(r.from, c.out.from) << c.in.from << ".." << c.in.to;
    EXPECT_EQ(r.to, c.out.to);
    EXPECT_EQ(r.minPage, c.out.minPage);
    EXPECT_EQ(r.maxPage, c.out.maxPage);
  }
  EXPECT_FALSE(PageNumberStartIsValid(0));
  EXPECT_TRUE(PageNumberStartIsValid(1));
  EXPECT_TRUE(PageNumberStartIsValid(32767));
  EXPECT_FALSE(PageNumberStartIsValid(32768));
  EXPECT_FALSE(PageNumberStartIsValid(-5));
}

// The engine prints once just when the copies are uncollated and the driver grants the full
// number. Repeating the pages as well would give 3 x 3 = 9 copies.
TEST_F(PrintSetup, TheDriverMakesUncollatedCopiesItGrants) {
  EXPECT_EQ(EngineCopies(3, false, true, 3), 1);
  EXPECT_EQ(EngineCopies(3, false, true, 2), 3);  // granted fewer
  EXPECT_EQ(EngineCopies(3, true, true, 3), 3);   // collated: the engine makes them
  EXPECT_EQ(EngineCopies(3, false, false, 0), 3);
}

TEST_F(PrintSetup, OptionsComeFromTheStoredSetup) {
  FileRecord file{};
  file.recordCount = 0;
  PrintOptionsRecord.scriptsAvailable = true;
  PrintOptionsRecord.fieldDefinitionsAvailable = false;
  PageSetup setup{};
  InitPageSetup(&setup, true, false);
  SetSetupLong(&setup, kSetupPageOffsetAt, 4);
  setup.header[kSetupPrintChoiceAt] = kPrintCurrentRecord;  // no records any more
  setup.header[kSetupBlankStyleAt] = 7;
  // The key is a length byte and its characters. The literal is split because A and B are hex
  // digits and would otherwise become part of the \x escape.
  std::memcpy(setup.header + kSetupScriptKeyAt, "\x02" "AB", 3);
  setup.deviceHead[kDeviceFlagsAt] = kDeviceColourFlag;
  LoadPrintOptions(&file, &setup);
  // With no records the stored choice cannot be kept and scripts are the one thing left to print.
  // A blank style of 7 is held to 3, and the 0 set below is raised to 1.
  EXPECT_EQ(PrintOptionsRecord.pageNumberOffset, 4);
  EXPECT_EQ(PrintOptionsRecord.printChoice, kPrintScript);
  EXPECT_EQ(PrintOptionsRecord.blankStyle, 3);
  EXPECT_FALSE(PrintOptionsRecord.allScripts);
  EXPECT_TRUE(PrintOptionsRecord.colourFlag);
  // A key of length 0 names no script, which stands for printing all of them.
  setup.header[kSetupScriptKeyAt] = 0;
  setup.header[kSetupBlankStyleAt] = 0;
  LoadPrintOptions(&file, &setup);
  EXPECT_TRUE(PrintOptionsRecord.allScripts);
  EXPECT_EQ(PrintOptionsRecord.blankStyle, 1);
}

}  // namespace

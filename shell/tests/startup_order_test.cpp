// The initialisers and terminators run in their fixed order, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_globals.h"
#include "document_tables.h"
#include "kind_keys.h"
#include "pending_services.h"
#include "shell_fakes.h"
#include "startup.h"
#include "tb_startup.h"

namespace {

using Calls = std::vector<std::string>;

// The recorded calls and these globals outlive a single test, so each test puts them back before
// it starts the units.
class StartupOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    shellfakes::Reset();
    // A length byte of 0 means that no protocol is named, which is the case the first test relies
    // on.
    NetworkProtocol[0] = 0;
    NetworkUp = OleStarted = DragStarted = 0;
    // Cleared so that the values 2 and 1 checked later can only come from the InitUnits call under
    // test.
    ItemOneKey[0] = ItemOneKey[1] = ItemOneKey[2] = 0;
  }
};

// The exact log expected from the fakes, compared entry by entry. An entry with a number after its
// name also pins the argument, as in "LoadPreferences 0". A unit added to the startup needs its
// line at the right place here.
const Calls kUnitsBeforeNetwork = {
    "ClearPendingChanges",
    "LoadUserName",
    "SeedProfileSectionById 2070",
    "RegisterFileTypes",
    "OpenTemporaryFramePort",
    "InitToolkitUtilities",
    "InitLocaleStrings",
    "LoadSystemFormats",
    "InitEngineContexts",
    "OrderTreeInitCursors",
    "InitCalcTables",
    "InitColors",
    "ProgramPalette",
    "ML_InitWinScrap",
    "InitClipboard",
    "InitBigCtlAtom",
    "InitStatusArea",
    "InitPrintGlobals",
    // the kind keys are built here (checked below: they are the real ones)
    "InitOpenFiles",
    "InitLayoutObjectCache",
    "InitUndo",
    "InitMovies",
    "InitMenus",
    "InitScriptEngine",
    "InitDialogs",
    "InitSpelling",
    "InitPictureFilters",
    "InitSpellAsYouType",
    "InitSharedTextEdit",
    "InitRecordCursors",
    "InitValueLists",
    "InitTranslators",
    "InitExport",
    "LoadPreferences 0",
};
// Kept apart from the list above because the network calls, when there are any, fall between the
// two.
const Calls kUnitsAfterNetwork = {"CloseTemporaryFramePort", "ClearDragState", "OleStart",
                                  "DragInit"};

// The third list is optional: two lists serve the run without a network, three the run with one in
// the middle.
Calls Join(const Calls& a, const Calls& b, const Calls& c = {}) {
  Calls all = a;
  all.insert(all.end(), b.begin(), b.end());
  all.insert(all.end(), c.begin(), c.end());
  return all;
}

TEST_F(StartupOrder, UnitsStartInTheirOrderWithoutANetworkProtocol) {
  EXPECT_TRUE(InitUnits());
  EXPECT_EQ(shellfakes::Calls(), Join(kUnitsBeforeNetwork, kUnitsAfterNetwork));
  // InitKindKeys is the real function and leaves no entry in the log, so its work is checked
  // through the key it builds.
  EXPECT_EQ(ItemOneKey[0], 2) << "the kind keys were not built";
  EXPECT_EQ(ItemOneKey[2], 1);
  EXPECT_TRUE(OleStarted);
  EXPECT_TRUE(DragStarted);
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(CurrentPort, nullptr);
}

TEST_F(StartupOrder, ANamedProtocolIsStartedAndReported) {
  const char name[] = "TCP/IP";
  // sizeof counts the terminating zero, so the length byte becomes 6 for "TCP/IP", and the loop
  // copies those six characters to places 1 to 6.
  NetworkProtocol[0] = sizeof name - 1;
  for (size_t i = 0; i + 1 < sizeof name; ++i) NetworkProtocol[1 + i] = uint8_t(name[i]);
  EXPECT_TRUE(InitUnits());
  // The splash lines come from the resource library, not present natively: only the
  // protocol name is left of them.
  Calls network = {"ShowSplashMessage TCP/IP", "NetworkStart", "ShowSplashMessage TCP/IP"};
  EXPECT_EQ(shellfakes::Calls(), Join(kUnitsBeforeNetwork, network, kUnitsAfterNetwork));
  EXPECT_TRUE(NetworkUp);
}

// Does not use the fixture, so it clears the call log itself.
TEST(QuitOrder, TerminatorsRunInTheirOrder) {
  shellfakes::Reset();
  // The zone is started first; otherwise the last check, that it is no longer started, would pass
  // without QuitCleanup doing anything.
  MemInitZone();
  QuitCleanup();
  const Calls expected = {
      "SetCursorKind 4",
      "ExitMovies",
      "DisposeRulerResources",
      "DisposeStatusArea",
      "DisposeLayoutObjectCache",
      "DisposeSharedTextEdit",
      "CloseToolkitUtilities",
      "OleStop",
      "NetworkStop",
      "DisposeRecordCursors",
      "DeleteTempFiles",
      "DbStopEngine",
      "DisposeTSquareBrushes",
      "DisposeScriptEngine",
      "TermDialogs",
      "DisposeScratchRegionAndPalette",
      "UnbindSpellingLibrary",
      "UnbindCtl3d",
      "FreeResourceLibrary",
  };
  EXPECT_EQ(shellfakes::Calls(), expected);
  EXPECT_FALSE(MemZoneStarted()) << "the memory zone is ended before the libraries go";
}

}  // namespace

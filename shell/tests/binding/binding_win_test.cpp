// Under Wine: the network transport bound from test transports beside the program, files
// dropped on a window from a built DROPFILES block, and the real spelling front-end bound
// from the program's folder (not the current one) with its Spelling dialog calling the
// program's callbacks.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_globals.h"
#include "front_end_fixture.h"
#include "module_binding.h"
#include "network_binding.h"
#include "pending_services.h"
#include "preferences.h"
#include "record_layer_services.h"
#include "spelling_session.h"
#include "status_line.h"
#include "tb_resources.h"

// --- what the bound modules call back into ---------------------------------------------

namespace {
// One entry for each document opened, in call order, with " print" added when printing was asked
// for. It is shared by the whole program, so a test clears it before each drop it checks.
std::vector<std::string> gOpened;
// The text being checked and how far the check has come. position is where the next search starts;
// wordAt and wordLength mark the last word handed out, which is the stretch a replacement
// overwrites. A test assigns a fresh SpellHost first, so nothing is left from an earlier check.
struct SpellHost {
  std::string text;  // the program's text
  size_t position = 0, wordAt = 0, wordLength = 0;
  std::vector<std::string> replacements;
  int nextCalls = 0;
  std::vector<std::string> errors;  // "message|code" as the error display got them
} gSpell;
}  // namespace

void OpenCommandLineDocument(const char* path, Boolean print) {
  gOpened.push_back(std::string(path) + (print ? " print" : ""));
}
void ShowStatusLine(Boolean) {}
void SeedProfileSectionById(uint16_t) {}
// The spelling integration's side: words from a text, found through the bound wrapper.
int16_t NextSpellingText(StringPtr word, StringPtr context, int16_t* wordOffset, int16_t* instanceCount, void*) {
  // Counted before the end test, so the call that finds no more words counts as well.
  ++gSpell.nextCalls;
  if (gSpell.position >= gSpell.text.size()) return 0;
  std::string rest = gSpell.text.substr(gSpell.position);
  int32_t checked = 0, at = 0, length = 0;
  // The search sees only the text from position on, so the offset it returns is relative to that.
  // In "the teh cat sat" the first call finds offset 4 and length 3, which sets wordAt to 4 and
  // position to 7. A result of 0 means no bad word is left, and position then moves to the end so
  // that later calls stop at once.
  if (SpellerFindBadWord(rest.data(), int32_t(rest.size()), &checked, &at, &length, 0) == 0) {
    gSpell.position = gSpell.text.size();
    return 0;
  }
  gSpell.wordAt = gSpell.position + size_t(at);
  gSpell.wordLength = size_t(length);
  gSpell.position = gSpell.wordAt + gSpell.wordLength;
  // Both texts go back as Pascal strings, a length byte and then the characters without a
  // terminator. The length byte is why the context is cut to 255 characters.
  word[0] = uint8_t(length);
  std::memcpy(word + 1, gSpell.text.data() + gSpell.wordAt, size_t(length));
  const size_t n = gSpell.text.size() < 255 ? gSpell.text.size() : 255;
  context[0] = uint8_t(n);
  std::memcpy(context + 1, gSpell.text.data(), n);
  *wordOffset = int16_t(gSpell.wordAt);
  *instanceCount = 1;
  return 1;
}
void ShowSpellingError(ConstStr255Param message, int32_t code) {
  // The length comes from the first byte, so an empty message leaves nothing before the bar, as in
  // "|32".
  gSpell.errors.push_back(std::string(reinterpret_cast<const char*>(message + 1), message[0]) + "|" +
                          std::to_string(code));
}
void ReplaceMisspelledWord(ConstStr255Param newWord) {
  const std::string replacement(reinterpret_cast<const char*>(newWord + 1), newWord[0]);
  gSpell.replacements.push_back(replacement);
  // Replaces by the old length, then resumes after the new word, which may be longer or shorter,
  // so that the replacement itself is not checked again.
  gSpell.text.replace(gSpell.wordAt, gSpell.wordLength, replacement);
  gSpell.position = gSpell.wordAt + replacement.size();
}

namespace {

using namespace front_end_test;

std::string Text(const unsigned char* s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// Loads the resource library once for the whole suite and points both users of its texts at it;
// the messages the tests compare are looked up while it is loaded.
class Binding : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = LoadLibraryA((BinFolder() + "\\ZTRSRC.DLL").c_str());
    SetZTToolsResourceInstance(library_);
    ResourceInstance = library_;
  }
  // Both references are cleared before the library is freed, so neither is left pointing at an
  // unloaded module.
  static void TearDownTestSuite() {
    ResourceInstance = nullptr;
    SetZTToolsResourceInstance(nullptr);
    FreeLibrary(library_);
  }
  // A fatal failure here keeps the test body from running without the library.
  void SetUp() override { ASSERT_NE(library_, nullptr); }
  static HMODULE library_;
};
HMODULE Binding::library_ = nullptr;

// --- the network transport ---------------------------------------------------------------

class Transport : public Binding {
 protected:
  // Runs even when an assertion has ended the test early, so the next test starts with no
  // transport bound.
  void TearDown() override { UnloadNetworkModule(); }
  // block_ works both ways: it carries the Pascal string "node" in, and afterwards holds the text
  // the transport or the loader left there, which the tests read with Text.
  Boolean Load(const std::string& file) {
    std::strcpy(NetworkModuleFile, file.c_str());
    block_[0] = 4;
    std::memcpy(block_ + 1, "node", 4);
    return LoadNetworkModule(block_);
  }
  Str255 block_;
};

TEST_F(Transport, AGoodOneStartsWithTheHostBlockPrepared) {
  // Filled with a pattern first, so the result cannot depend on the block happening to be zero
  // beforehand.
  std::memset(NetworkHostBlock.bytes, 0xEE, sizeof NetworkHostBlock.bytes);
  ASSERT_TRUE(Load("TSTGOOD.NET"));
  EXPECT_EQ(Text(block_), "word 2A01 status 0 0");
  EXPECT_NE(NetworkModule, nullptr);
  EXPECT_TRUE(NetworkRunning);
  EXPECT_NE(NetworkEntryTable.NS_CallSessionReceived, nullptr);
  EXPECT_NE(NetworkEntryTable.NS_NetworkVersion, nullptr);
  EXPECT_EQ(NS_NetworkMsg(0x419, 0, 0), 7);
  // Kinds differ: different; both kind 0: equal; else the transport's word.
  AddrBlock a{}, b{};
  EXPECT_TRUE(NetAddressesEqual(&a, &b));
  a.bytes[1] = 2;
  EXPECT_FALSE(NetAddressesEqual(&a, &b));
  b.bytes[1] = 2;
  // Both kinds are now 2, so the transport decides, and it tells the addresses apart by the next
  // byte, 5 against 0.
  a.bytes[2] = 5;
  EXPECT_FALSE(NetAddressesEqual(&a, &b));
  b.bytes[2] = 5;
  EXPECT_TRUE(NetAddressesEqual(&a, &b));
  UnloadNetworkModule();
  EXPECT_EQ(NetworkModule, nullptr);
  // A null handle shows that the module has really left the process, not merely that the program's
  // own pointer was cleared.
  EXPECT_EQ(GetModuleHandleA("TSTGOOD.NET"), nullptr);
  EXPECT_EQ(NetworkEntryTable.NS_NetworkMsg, nullptr);
  // With the table emptied the wrapper answers 0 instead of calling through a null entry; while
  // bound, the same call gave 7.
  EXPECT_EQ(NS_NetworkMsg(0x419, 0, 0), 0);
}

TEST_F(Transport, WithoutTheVersionOrdinalItIsRefusedAndFreed) {
  EXPECT_FALSE(Load("TSTNOVER.NET"));
  EXPECT_EQ(Text(block_), "the version of the Tessory file used for ^1 networking is incorrect (-9101)");
  EXPECT_EQ(NetworkModule, nullptr);
  EXPECT_EQ(GetModuleHandleA("TSTNOVER.NET"), nullptr);
  EXPECT_EQ(NetworkEntryTable.NS_NetworkInit, nullptr);
}

// The reason the transport wrote must outlast the unloading of its module, so the text is read
// from the caller's block after the load has failed.
TEST_F(Transport, AStartThatRefusesFreesTheModuleAndKeepsItsReason) {
  EXPECT_FALSE(Load("TSTREFUS.NET"));
  EXPECT_EQ(Text(block_), "refused");
  EXPECT_EQ(NetworkModule, nullptr);
  EXPECT_EQ(GetModuleHandleA("TSTREFUS.NET"), nullptr);
  EXPECT_FALSE(NetworkRunning);
}

TEST_F(Transport, MissingOrNoProtocol) {
  EXPECT_FALSE(Load("ABSENT.NET"));
  EXPECT_EQ(Text(block_), "the Tessory file used for ^1 networking could not be found (-9103)");
  // An empty name gets a message of its own rather than the one for a file that was not found.
  EXPECT_FALSE(Load(""));
  EXPECT_EQ(Text(block_), "you have not selected a network protocol in the Preferences dialog");
}

TEST_F(Transport, ANameWithAFolderOrDriveIsRefusedAndNothingLoaded) {
  // A real transport where each name would lead.
  const std::string parent = BinFolder() + "\\..\\TSTGOOD.NET";
  ASSERT_TRUE(CopyFileA((BinFolder() + "\\TSTGOOD.NET").c_str(), parent.c_str(), FALSE));
  char full[MAX_PATH];
  GetFullPathNameA((BinFolder() + "\\TSTGOOD.NET").c_str(), MAX_PATH, full, nullptr);
  // The four forms are a step to the parent folder, a full path, a drive without a folder, which
  // Windows resolves against the current folder of that drive, and a forward slash, which Windows
  // also takes as a separator.
  for (const std::string& name : {std::string("..\\TSTGOOD.NET"), std::string(full), std::string("C:TSTGOOD.NET"),
                                  std::string("./TSTGOOD.NET")}) {
    EXPECT_FALSE(Load(name)) << name;
    EXPECT_EQ(Text(block_), "the Tessory file used for ^1 networking could not be found (-9103)") << name;
    EXPECT_EQ(NetworkModule, nullptr) << name;
    EXPECT_EQ(GetModuleHandleA("TSTGOOD.NET"), nullptr) << name;
  }
  // Removes the extra copy, so that it is not left behind in the parent folder.
  DeleteFileA(parent.c_str());
}

// --- dropped files -------------------------------------------------------------------------

LRESULT CALLBACK DropTarget(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES) {
    OpenDroppedFiles(reinterpret_cast<void*>(wParam));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// Builds the block the shell sends with WM_DROPFILES: the header, then each name with its
// terminator, then one more zero byte that ends the list. pFiles is the offset of the first name
// from the start of the block, and fWide FALSE marks the names as ANSI.
HGLOBAL DropBlock(const std::vector<std::string>& names) {
  // The extra byte is the closing zero of the list. Nothing writes it later; GMEM_ZEROINIT
  // supplies it.
  size_t size = sizeof(DROPFILES) + 1;
  for (const auto& n : names) size += n.size() + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = FALSE;
  char* p = reinterpret_cast<char*>(drop) + sizeof(DROPFILES);
  for (const auto& n : names) {
    std::memcpy(p, n.c_str(), n.size() + 1);
    p += n.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

TEST(DroppedFiles, OpenInTheShellsOrderAndATooLongNameIsSkipped) {
  WNDCLASSA c{};
  c.lpfnWndProc = DropTarget;
  c.hInstance = GetModuleHandleA(nullptr);
  c.lpszClassName = "DropTargetTest";
  RegisterClassA(&c);
  // On a display the blocks arrive as the frame gets them; without one they are handed
  // over as its WM_DROPFILES handler does.
  HWND window = CreateWindowA("DropTargetTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, c.hInstance, nullptr);
  const auto drop = [window](HGLOBAL block) {
    if (window != nullptr)
      SendMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    else
      OpenDroppedFiles(block);
  };
  gOpened.clear();
  // 3 + 296 + 4 makes 303 characters, over the 255 that still fit. It stands third of four in the
  // drop, so the last name shows that skipping one does not end the list.
  const std::string longName = "C:\\" + std::string(296, 'L') + ".KPL";
  ASSERT_EQ(longName.size(), 303u);
  drop(DropBlock({"C:\\b\\second.KPL", "C:\\a\\first.KPL", longName, "C:\\third.KPL"}));
  EXPECT_EQ(gOpened, (std::vector<std::string>{"C:\\b\\second.KPL", "C:\\a\\first.KPL", "C:\\third.KPL"}));
  // A name of exactly 255 characters still fits.
  gOpened.clear();
  const std::string fits = "C:\\" + std::string(248, 'F') + ".KPL";
  ASSERT_EQ(fits.size(), 255u);
  drop(DropBlock({fits}));
  EXPECT_EQ(gOpened, std::vector<std::string>{fits});
  // What follows reads a window style, so it needs a real window.
  if (window == nullptr) return;
  AcceptDroppedFiles(window, 1);
  EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  AcceptDroppedFiles(window, 0);
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  DestroyWindow(window);
}

// --- the real spelling front-end ----------------------------------------------------------

class FrontEndBinding : public Binding {
 protected:
  // Unbinds whatever a test left bound and undoes a change of the current folder, which belongs to
  // the whole process. A test that has already unbound gets here with nothing bound, so unbinding
  // twice has to work.
  void TearDown() override {
    UnbindSpellingLibrary();
    SetCurrentDirectoryA(BinFolder().c_str());
  }
};

TEST_F(FrontEndBinding, OneInTheCurrentFolderIsNotLoaded) {
  // The current folder holds a front-end of its own; the program's folder's is bound.
  const std::string planted = Scratch("planted");
  CopyInto("HVLNGENU.DLL", planted);
  ASSERT_TRUE(SetCurrentDirectoryA(planted.c_str()));
  ASSERT_TRUE(BindSpellingLibrary());
  char path[MAX_PATH] = {0};
  // Asks Windows for the path of the bound module, since both copies have the same file name and
  // only the folder tells them apart.
  GetModuleFileNameA(static_cast<HMODULE>(SpellingLibrary), path, MAX_PATH);
  EXPECT_EQ(std::string(path), BinFolder() + "\\HVLNGENU.DLL");
  UnbindSpellingLibrary();
  EXPECT_EQ(SpellingLibrary, nullptr);
  // Unbound, every wrapper answers as a missing entry.
  uint8_t main = 9, user = 9;
  EXPECT_EQ(SpellerLoadSpell("x.msp", "", 0, 0, &main, &user, 0), 1);
  // Starts as a non-null value, so that the wrapper is seen to clear it even without an entry to
  // call.
  Handle table = reinterpret_cast<Handle>(1);
  EXPECT_EQ(SpellerInitAYT(&table), 0xFFFF);
  EXPECT_EQ(table, nullptr);
}

TEST(SpellingStatus, TheFrontEndsStatusReachesTheErrorDisplay) {
  gSpell = SpellHost{};
  SpellStatusCallback("Cannot open the dictionary.", 0);
  SpellStatusCallback("", 32);
  // A null message must reach the display as an empty one, with its code kept.
  SpellStatusCallback(nullptr, 5);
  EXPECT_EQ(gSpell.errors,
            (std::vector<std::string>{"Cannot open the dictionary.|0", "|32", "|5"}));
}

TEST_F(FrontEndBinding, ASpellingCheckCallsTheNextWordAndReplaceCallbacks) {
  if (!CanShowWindows()) GTEST_SKIP() << "no display";
  ASSERT_TRUE(BindSpellingLibrary());
  uint8_t main = 1, user = 1;
  ASSERT_EQ(SpellerLoadSpell((BinFolder() + "\\usenglsh.msp").c_str(), "", 0, 0, &main, &user, 0), 0);
  gSpell = SpellHost{};
  gSpell.text = "the teh cat sat";
  Ptr record = nullptr;
  Rect rect{-1, 0, 0, 0};
  SpellerOpenSpellDialog(&record, 0, 1, 1, &rect);
  ASSERT_NE(record, nullptr);
  void* stored[3];
  // The record holds the three callbacks one after another from offset 1086: next text, status,
  // replace. Twelve bytes are three pointers of a 32-bit build, and they are copied out because
  // 1086 is not a multiple of 4.
  std::memcpy(stored, record + 1086, 12);
  EXPECT_EQ(stored[0], reinterpret_cast<void*>(SpellNextTextCallback));
  EXPECT_EQ(stored[1], reinterpret_cast<void*>(SpellStatusCallback));
  EXPECT_EQ(stored[2], reinterpret_cast<void*>(SpellReplaceCallback));
  constexpr int kWordItem = 11, kReplaceItem = 21;
  // The steps are set up before the dialog opens, because the call that runs it does not return
  // until it is closed. They wait for "teh", type "the" and click the button, then wait for the
  // same button to read "Don&e", where the ampersand marks its access key, and click it again to
  // finish.
  const UINT_PTR timer = DriveDialog(
      "Spelling", {[](HWND d) { return ItemText(d, kWordItem) == "teh"; }, Type(kWordItem, "the"),
                   Click(kReplaceItem), [](HWND d) { return ItemText(d, kReplaceItem) == "Don&e"; },
                   Click(kReplaceItem)});
  Str255 label = "\x05Words", finish = "\x00";
  SpellerDoSpellDialog(record, label, finish, 3, 0, 0, 1, nullptr);
  KillTimer(nullptr, timer);
  EXPECT_TRUE(Driven());
  uint8_t shown = 0;
  SpellerCloseSpellDialog(record, &shown, &rect);
  // The record belongs to the caller and is freed only after the closing call, which still uses
  // it.
  GlobalFree(record);
  SpellerUnloadSpell(&main, &user);
  // One call hands out "teh" and at least one more finds nothing left, which ends the check.
  EXPECT_GE(gSpell.nextCalls, 2);
  EXPECT_EQ(gSpell.replacements, std::vector<std::string>{"the"});
  EXPECT_EQ(gSpell.text, "the the cat sat");
}

}  // namespace

// Under Wine, in-process: the Open File and New File dialogs on the library's templates 4000,
// 4002 and 3999 with their hook, driven as the user does it (a name typed, a type chosen, OK
// or Cancel) from a timer of the test's thread.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialog_window_test.h"
#include "error_numbers.h"
#include "fakes.h"
#include "file_paths.h"
#include "file_record.h"
#include "help_ids.h"
#include "hosts_dialog.h"
#include "app_globals.h"
#include "preferences.h"
#include "translator_host.h"
#include "open_file_dialog.h"
#include "open_files.h"
#include "pending_services.h"
#include "remote_administration.h"
#include "script_engine.h"
#include "tb_resources.h"

// The owners that are not built here: what the dialog asked of them.
namespace {
struct Asked {
  std::vector<OSType> converted;
  Boolean convertSucceeds = true;
  int hosts = 0;
  uint8_t hostsChoice = 0;  // the state the Hosts dialog leaves: 2 a hosted file, 3 a host
  int administered = 0;
  std::string administeredHost;
};
Asked gAsked;
FileRecord gConvertedFile{};
}  // namespace

FileRecord* ConvertForeignFile(OSType type, FileSpec*) {
  gAsked.converted.push_back(type);
  return gAsked.convertSucceeds ? &gConvertedFile : nullptr;
}
// The Hosts dialog chooses a file "Shared.KPL" of the host "Peer", or the host itself.
Boolean HostsDialog(FileSpec* spec) {
  ++gAsked.hosts;
  if (gAsked.hostsChoice == 0) return false;
  spec->kind = kRemoteFileSpec;
  std::memcpy(spec->remote.hostName, "\x04Peer", 5);
  spec->remote.hostAddress[1] = 2;
  if (gAsked.hostsChoice == kOpenChoseHostedFile) std::memcpy(spec->name, "\x0aShared.KPL", 11);
  OpenFileDialogNow.result = gAsked.hostsChoice;
  return true;
}
void RemoteAdministration(const uint8_t* address, ConstStr255Param name) {
  ++gAsked.administered;
  if (address[1] == 2) gAsked.administeredHost.assign(reinterpret_cast<const char*>(name + 1), name[0]);
}
// No translator is installed; the help contexts and the network state are the shell's.
int16_t TranslatorCount(void) { return 0; }
OSType TranslatorType(int16_t) { return 0; }
const uint8_t* TranslatorExtensions(int16_t, int32_t* size) {
  *size = 0;
  return nullptr;
}
void PushHelpContext(uint16_t) {}
void PopHelpContext() {}
Boolean NetworkUp = false;
Str31 NetworkProtocol = "\x06TCP/IP";

namespace {

constexpr int kTypeList = 1136, kNameField = 1152, kFileList = 1120, kHostsButton = 1034;
constexpr OSType kDatabase = MakeResType('Z', 'T', 'D', 'B');
constexpr OSType kTabs = MakeResType('T', 'A', 'B', 'S');
constexpr OSType kCommas = MakeResType('C', 'O', 'M', 'S');
constexpr OSType kAll = MakeResType('A', 'L', 'L', ' ');

// What the driver saw of the dialog when it came up.
struct Seen {
  bool found = false;
  std::string title;
  std::vector<std::string> types;
  int selectedType = -2;
  std::vector<std::string> files;
  RECT place{};
};
Seen gSeen;
// What the driver does once the dialog is up: its window.
std::function<void(HWND)> gAct;

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

BOOL CALLBACK FindFileDialog(HWND w, LPARAM out) {
  if (IsWindowVisible(w) && GetDlgItem(w, kTypeList) != nullptr) {
    *reinterpret_cast<HWND*>(out) = w;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK Drive(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND d = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, LPARAM(&d));
  if (d == nullptr) return;  // not up yet
  KillTimer(nullptr, timer);
  gSeen.found = true;
  char text[MAX_PATH] = "";
  GetWindowTextA(d, text, sizeof text);
  gSeen.title = text;
  GetWindowRect(d, &gSeen.place);
  HWND types = GetDlgItem(d, kTypeList);
  for (int i = 0, n = int(SendMessageA(types, CB_GETCOUNT, 0, 0)); i < n; ++i) {
    SendMessageA(types, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    gSeen.types.push_back(text);
  }
  gSeen.selectedType = int(SendMessageA(types, CB_GETCURSEL, 0, 0));
  HWND files = GetDlgItem(d, kFileList);
  for (int i = 0, n = int(SendMessageA(files, LB_GETCOUNT, 0, 0)); i < n; ++i) {
    SendMessageA(files, LB_GETTEXT, WPARAM(i), LPARAM(text));
    gSeen.files.push_back(Lower(text));
  }
  if (gAct) gAct(d);
}

void Press(HWND d, int item) {
  PostMessageA(d, WM_COMMAND, MAKEWPARAM(item, BN_CLICKED), LPARAM(GetDlgItem(d, item)));
}

// A type chosen as the user does it: the selection, then the list's notice.
void ChooseType(HWND d, int entry) {
  HWND types = GetDlgItem(d, kTypeList);
  SendMessageA(types, CB_SETCURSEL, WPARAM(entry), 0);
  SendMessageA(d, WM_COMMAND, MAKEWPARAM(kTypeList, CBN_SELCHANGE), LPARAM(types));
}

// The name typed into the name field, then OK.
std::function<void(HWND)> Type(const char* name, int typeEntry = -1) {
  return [name, typeEntry](HWND d) {
    if (typeEntry >= 0) ChooseType(d, typeEntry);
    SetDlgItemTextA(d, kNameField, name);
    Press(d, IDOK);
  };
}

void Cancel(HWND d) { Press(d, IDCANCEL); }

std::string Name(const FileSpec& spec) {
  return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

void WriteTestFile(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
  CloseHandle(f);
}

class FileDialogs : public ::testing::Test {
 protected:
  // The templates and the type lists come from the built resource library.
  static void SetUpTestSuite() {
    library_ = StartDialogsOverLibrary();  // the alerts run on the dialog manager
    char here[MAX_PATH];
    GetCurrentDirectoryA(sizeof here, here);
    home_ = here;
    folder_ = home_ + "\\open_file_dialog_files";
    CreateDirectoryA(folder_.c_str(), nullptr);
    WriteTestFile(folder_ + "\\People.txt", "Name\tTown\r\nAda\tLondon\r\nKurt\tVienna\r\n");
    WriteTestFile(folder_ + "\\Open.KPL", "x");
    WriteTestFile(folder_ + "\\Other.KPL", "x");
  }
  static void TearDownTestSuite() {
    SetCurrentDirectoryA(home_.c_str());
    StopDialogsOverLibrary(&library_);
  }
  void SetUp() override {
    ASSERT_NE(library_, nullptr) << "ZTRSRC.dll beside the test";
    if (NoDisplayForDialogs()) GTEST_SKIP() << "no display";
    gSeen = Seen{};
    gAsked = Asked{};
    gAct = nullptr;
    SetCurrentDirectoryA(folder_.c_str());
  }
  void TearDown() override {
    OpenFileList = nullptr;
    ScriptEngine.running = false;
    ScriptEngine.currentStep.code = 0;
  }
  // Runs the Open dialog with the driver's action.
  Boolean Open(uint16_t options, std::function<void(HWND)> act, OSType* type, FileSpec* spec,
               Boolean* isNew) {
    gAct = std::move(act);
    SetTimer(nullptr, 0, 50, Drive);
    return OpenFileDialog(options, type, spec, isNew);
  }
  static inline HMODULE library_ = nullptr;
  static inline std::string home_, folder_;
};

// First, so that nothing has chosen a type yet.
TEST_F(FileDialogs, TheTypeIndexIsTwoAtStartUpAndKeepsTheUsersChoice) {
  EXPECT_EQ(OpenFileDialogNow.typeIndex, 2);
  FileSpec spec{};
  OSType type = kTabs;
  EXPECT_FALSE(Open(kOpenFileImportTypes, [](HWND d) {
    ChooseType(d, 4);
    Cancel(d);
  }, &type, &spec, nullptr));
  ASSERT_TRUE(gSeen.found);
  EXPECT_EQ(gSeen.title, "Open File");
  ASSERT_EQ(gSeen.types.size(), 9u);
  EXPECT_EQ(gSeen.types[0], "All Available (*.*)");
  EXPECT_EQ(gSeen.types[2], "Tab-Separated Text (*.TAB;*.TXT)");
  EXPECT_EQ(gSeen.selectedType, 2);  // the entry of the caller's type
  EXPECT_EQ(OpenFileDialogNow.typeIndex, 4);
  EXPECT_EQ(OpenFileDialogNow.options, 0);  // cleared at the end
  // The program's file dialogs are centred for a width of 348, 82 from the top.
  EXPECT_EQ(gSeen.place.left, (GetSystemMetrics(SM_CXSCREEN) - 348) / 2);
  EXPECT_EQ(gSeen.place.top, 82);
}

TEST_F(FileDialogs, ANameThatDoesNotExistIsANewDatabaseFileOnTemplate4002) {
  FileSpec spec{};
  OSType type = 0;
  Boolean isNew = false;
  EXPECT_TRUE(Open(kOpenFileNewNames, Type("Brand New.KPL"), &type, &spec, &isNew));
  EXPECT_EQ(gSeen.title, "Open New or Existing File");
  EXPECT_EQ(gSeen.types, (std::vector<std::string>{"Tessory Runtime Files (*.KPL;*.ZT)",
                                                   "All Files (*.*)"}));
  EXPECT_EQ(gSeen.selectedType, 0);
  EXPECT_TRUE(isNew);
  EXPECT_EQ(type, kDatabase);
  EXPECT_EQ(Lower(Name(spec)), "brand new.kpl");
  EXPECT_EQ(spec.kind, kLocalFileSpec);
  // An existing name is not new.
  EXPECT_TRUE(Open(kOpenFileNewNames, Type("Other.KPL"), &type, &spec, &isNew));
  EXPECT_FALSE(isNew);
  EXPECT_EQ(Lower(Name(spec)), "other.kpl");
}

TEST_F(FileDialogs, AllAvailableDetectsATabSeparatedFileAndConvertsIt) {
  struct Case {
    uint16_t options;
    Boolean convertSucceeds;
    Boolean chosen;
    OSType type;
    std::vector<OSType> converted;
  };
  const Case cases[] = {
      {kOpenFileImportTypes, true, true, kDatabase, {kTabs}},
      {kOpenFileImportTypes, false, false, kTabs, {kTabs}},  // a failed conversion: no choice
      {kOpenFileImportTypes | kOpenFileKeepForeign, true, true, kTabs, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    gAsked = Asked{};
    gAsked.convertSucceeds = c.convertSucceeds;
    FileSpec spec{};
    OSType type = kAll;
    EXPECT_EQ(Open(c.options, Type("People.txt"), &type, &spec, nullptr), c.chosen);
    EXPECT_EQ(gSeen.selectedType, 0);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(gAsked.converted, c.converted);
  }
}

TEST_F(FileDialogs, AChosenForeignTypeIsReturnedUnconvertedWithOptions16And32) {
  FileSpec spec{};
  OSType type = kAll;
  // The comma-separated entry chosen by hand names the type, whatever the content.
  EXPECT_TRUE(Open(kOpenFileImportTypes | kOpenFileKeepForeign, Type("People.txt", 3), &type,
                   &spec, nullptr));
  EXPECT_EQ(type, kCommas);
  EXPECT_TRUE(gAsked.converted.empty());
  EXPECT_EQ(Lower(Name(spec)), "people.txt");
  // The program's own entry is a database file without any look at the content.
  EXPECT_TRUE(Open(kOpenFileImportTypes, Type("People.txt", 1), &type, &spec, nullptr));
  EXPECT_EQ(type, kDatabase);
  EXPECT_TRUE(gAsked.converted.empty());
}

TEST_F(FileDialogs, CancelDuringAnOpenStepIsTheScriptsCancel) {
  FileSpec spec{};
  OSType type = 0;
  ScriptEngine.running = true;
  ScriptEngine.currentStep.code = 33;
  ScriptLastError = 0;
  EXPECT_FALSE(Open(0, Cancel, &type, &spec, nullptr));
  EXPECT_EQ(ScriptLastError, 1);
  // Another step keeps its last error.
  ScriptEngine.currentStep.code = 34;
  ScriptLastError = 0;
  EXPECT_FALSE(Open(0, Cancel, &type, &spec, nullptr));
  EXPECT_EQ(ScriptLastError, 0);
  EXPECT_EQ(gAsked.hosts, 0);
  EXPECT_EQ(gAsked.administered, 0);
}

TEST_F(FileDialogs, AChosenNameClearsEarlierRefusalsToLocateIt) {
  FileRecord open{};
  OpenFileList = &open;
  Str255 name = "\x09Other.KPL";
  Str255 kept = "\x08Gone.KPL";
  RememberLocatedFile(&open, nullptr, name);
  RememberLocatedFile(&open, nullptr, kept);
  FileSpec spec{};
  OSType type = 0;
  EXPECT_TRUE(Open(0, Type("Other.KPL"), &type, &spec, nullptr));
  FileRecord* located = nullptr;
  EXPECT_FALSE(FindLocatedFile(&open, name, &located));
  EXPECT_TRUE(FindLocatedFile(&open, kept, &located));
  ForgetLocatedFile(&open, kept, true);
}

TEST_F(FileDialogs, TheNewFileDialogLeavesOutTheOpenFilesOfTheFolder) {
  FileRecord open{};
  PathToFileSpec((folder_ + "\\Open.KPL").c_str(), open.spec);
  OpenFileList = &open;
  FileSpec spec{};
  gAct = Cancel;
  SetTimer(nullptr, 0, 50, Drive);
  EXPECT_FALSE(NewFileDialog(&spec));
  ASSERT_TRUE(gSeen.found);
  EXPECT_EQ(gSeen.title, "Create New File");
  EXPECT_EQ(gSeen.types, (std::vector<std::string>{"Tessory Runtime Files (*.KPL;*.ZT)",
                                                   "All Files (*.*)"}));
  EXPECT_EQ(gSeen.selectedType, 0);
  EXPECT_EQ(gSeen.files, (std::vector<std::string>{"other.kpl"}));
  EXPECT_EQ(gSeen.place.top, 82);
  // A name typed there is the choice.
  gSeen = Seen{};
  gAct = Type("Fresh.KPL");
  SetTimer(nullptr, 0, 50, Drive);
  EXPECT_TRUE(NewFileDialog(&spec));
  EXPECT_EQ(Lower(Name(spec)), "fresh.kpl");
  char path[kFileSpecPathRoom];
  FileSpecToPath(spec, path);
  EXPECT_EQ(Lower(path), Lower(folder_ + "\\Fresh.KPL"));
}

TEST_F(FileDialogs, CancelDuringANewFileStepIsTheScriptsCancel) {
  FileSpec spec{};
  ScriptEngine.running = true;
  ScriptEngine.currentStep.code = 82;
  ScriptLastError = 0;
  gAct = Cancel;
  SetTimer(nullptr, 0, 50, Drive);
  EXPECT_FALSE(NewFileDialog(&spec));
  EXPECT_EQ(ScriptLastError, 1);
}

// The transport cannot start: the reason comes back in the block.
uint8_t RefuseTransport(unsigned char* block) {
  std::memcpy(block, "\x0cno transport", 13);
  return 0;
}

BOOL CALLBACK FindAlert(HWND w, LPARAM out) {
  char text[256] = "";
  if (IsWindowVisible(w) && GetDlgItem(w, kTypeList) == nullptr) {
    HWND child = GetWindow(w, GW_CHILD);
    for (; child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      GetWindowTextA(child, text, sizeof text);
      if (std::strstr(text, "cannot host") != nullptr) {
        *reinterpret_cast<HWND*>(out) = w;
        return FALSE;
      }
    }
  }
  return TRUE;
}

std::string gAlertText;
bool gFileDialogStayed = false;

// The alert is closed with its OK; the file dialog, still there, with Cancel.
void CALLBACK CloseAlert(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND alert = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindAlert, LPARAM(&alert));
  if (alert == nullptr) return;
  KillTimer(nullptr, timer);
  char text[256] = "";
  for (HWND c = GetWindow(alert, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    GetWindowTextA(c, text, sizeof text);
    if (std::strstr(text, "cannot host") != nullptr) gAlertText = text;
  }
  PostMessageA(alert, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), LPARAM(GetDlgItem(alert, 1)));
}

TEST_F(FileDialogs, TheHostsButtonShowsWhyTheNetworkCannotStartAndTheDialogStays) {
  fakes::SetNetworkModuleLoader(RefuseTransport);
  NetworkUp = false;
  gAlertText.clear();
  gFileDialogStayed = false;
  FileSpec spec{};
  OSType type = 0;
  EXPECT_FALSE(Open(kOpenFileNewNames, [](HWND d) {
    SetTimer(nullptr, 0, 50, CloseAlert);
    SendMessageA(d, WM_COMMAND, MAKEWPARAM(kHostsButton, BN_CLICKED), LPARAM(GetDlgItem(d, kHostsButton)));
    gFileDialogStayed = IsWindow(d) && IsWindowVisible(d);
    Cancel(d);
  }, &type, &spec, nullptr));
  fakes::SetNetworkModuleLoader(nullptr);
  EXPECT_EQ(gAlertText, "Tessory cannot host or be a guest of a file because no transport.");
  EXPECT_TRUE(gFileDialogStayed);
  EXPECT_FALSE(NetworkUp);
  EXPECT_EQ(gAsked.hosts, 0);
}

TEST_F(FileDialogs, AHostedFileChosenInTheHostsDialogEndsTheFileDialogAsTheChoice) {
  NetworkUp = true;
  gAsked.hostsChoice = kOpenChoseHostedFile;
  FileSpec spec{};
  OSType type = 0;
  Boolean isNew = true;
  const auto pressHosts = [](HWND d) { Press(d, kHostsButton); };
  EXPECT_TRUE(Open(kOpenFileNewNames, pressHosts, &type, &spec, &isNew));
  NetworkUp = false;
  EXPECT_EQ(gAsked.hosts, 1);
  EXPECT_EQ(spec.kind, kRemoteFileSpec);
  EXPECT_EQ(Name(spec), "Shared.KPL");
  EXPECT_EQ(type, kDatabase);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(gAsked.administered, 0);
}

TEST_F(FileDialogs, AnAdministrableHostIsAdministeredAndNothingIsChosen) {
  NetworkUp = true;
  gAsked.hostsChoice = kOpenChoseHostToAdminister;
  FileSpec spec{};
  OSType type = 0;
  EXPECT_FALSE(Open(kOpenFileAdministration, [](HWND d) { Press(d, kHostsButton); }, &type,
                    &spec, nullptr));
  EXPECT_EQ(gAsked.administered, 1);
  EXPECT_EQ(gAsked.administeredHost, "Peer");
  // With option 8 the Hosts dialog comes at once, without the file dialog.
  gAsked = Asked{};
  gAsked.hostsChoice = kOpenChoseHostedFile;
  gSeen = Seen{};
  EXPECT_TRUE(OpenFileDialog(kOpenFileHostsAtOnce, &type, &spec, nullptr));
  NetworkUp = false;
  EXPECT_FALSE(gSeen.found);
  EXPECT_EQ(gAsked.hosts, 1);
  EXPECT_EQ(Name(spec), "Shared.KPL");
  EXPECT_EQ(type, kDatabase);
}

}  // namespace

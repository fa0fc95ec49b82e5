// Runs the system's common dialogs on the library's own templates, the way the program
// does (a hook and a template from ZTRSRC.dll), and checks that the common dialog found
// and filled its standard controls in them.
#include <windows.h>
#include <commdlg.h>
#include <cderr.h>
#include <dlgs.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_dialog.h"

namespace {

// What a hook saw when the common dialog had set itself up.
struct Seen {
  bool initialised = false;
  std::vector<int> missing;  // required ids that are not in the dialog
  std::string from, to, copies, fileName;
};

Seen seen;
std::vector<int> required;

void LookAt(HWND dialog) {
  seen.initialised = true;
  for (int id : required)
    if (GetDlgItem(dialog, id) == nullptr) seen.missing.push_back(id);
  char text[64];
  GetDlgItemTextA(dialog, edt1, text, sizeof text);
  seen.from = text;
  GetDlgItemTextA(dialog, edt2, text, sizeof text);
  seen.to = text;
  GetDlgItemTextA(dialog, edt3, text, sizeof text);
  seen.copies = text;
  seen.fileName = seen.from;  // the file name field is edt1 too
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

UINT_PTR CALLBACK Hook(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) LookAt(dialog);
  return 0;
}

class CommonDialogTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    library = LoadLibraryA("ZTRSRC.dll");
    ASSERT_NE(library, nullptr);
    seen = Seen{};
  }
  void TearDown() override {
    if (library) FreeLibrary(library);
  }
  HMODULE library = nullptr;
};

// Without a default printer this Wine shows its own "install a printer" box (it ignores
// PD_NOWARNING) instead of the dialog.
bool HasDefaultPrinter() {
  char name[256];
  DWORD size = sizeof name;
  return GetDefaultPrinterA(name, &size) != FALSE;
}

struct PrintCase {
  const char* name;
  bool setup;  // a Print Setup template
  std::vector<int> ids;
};

TEST_F(CommonDialogTemplates, PrintTemplatesCarryTheStandardControls) {
  if (!HasDefaultPrinter())
    GTEST_SKIP() << "no printer installed; the ids are checked in the template bytes";
  const PrintCase cases[] = {
      {"NEWPRINTDLG",
       false,
       {IDOK, IDCANCEL, rad1, rad2, rad3, edt1, edt2, edt3, chx1, chx2, psh1, stc1, 1137, 1138,
        1155, 1042}},
      {"PRINT95DLG", false, {IDOK, IDCANCEL, rad1,  rad2,  rad3,  edt1,  edt2, edt3, chx1, chx2,
                             cmb4, psh2,     stc11, stc12, stc13, stc14, 1137, 1138, 1155, 1042}},
      {"PRNSETUPDLG", true, {IDOK, IDCANCEL, rad1, rad2, rad3, rad4, cmb1, cmb2, cmb3, stc1}},
      {"PRNSETUP95DLG",
       true,
       {IDOK, IDCANCEL, rad1, rad2, cmb1, cmb2, cmb3, psh2, stc11, stc12, stc13, stc14}},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.name);
    required = c.ids;
    seen = Seen{};
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hInstance = library;
    pd.nFromPage = 3;
    pd.nToPage = 7;
    pd.nMinPage = 1;
    pd.nMaxPage = 9999;
    pd.nCopies = 2;
    if (c.setup) {
      // This Wine runs Print Setup through its Print dialog procedure, which calls the
      // print hook only; Windows calls the setup hook. Both are given.
      pd.Flags = PD_PRINTSETUP | PD_ENABLESETUPHOOK | PD_ENABLESETUPTEMPLATE | PD_NOWARNING |
                 PD_ENABLEPRINTHOOK;
      pd.lpfnSetupHook = Hook;
      pd.lpfnPrintHook = Hook;
      pd.lpSetupTemplateName = c.name;
    } else {
      pd.Flags = PD_ENABLEPRINTHOOK | PD_ENABLEPRINTTEMPLATE | PD_PAGENUMS | PD_NOWARNING;
      pd.lpfnPrintHook = Hook;
      pd.lpPrintTemplateName = c.name;
    }
    EXPECT_FALSE(PrintDlgA(&pd));
    DWORD error = CommDlgExtendedError();
    if (error == PDERR_NODEFAULTPRN || error == PDERR_PRINTERNOTFOUND) {
      // No printer here (PD_NOWARNING keeps the system's own warning away): the
      // dialog never comes up, and the ids are checked in the template bytes.
      EXPECT_FALSE(seen.initialised);
      continue;
    }
    EXPECT_EQ(error, 0u) << "the common dialog refused the template";
    ASSERT_TRUE(seen.initialised);
    EXPECT_TRUE(seen.missing.empty()) << "first missing id " << seen.missing.front();
    if (!c.setup) {
      EXPECT_EQ(seen.from, "3");
      EXPECT_EQ(seen.to, "7");
    }
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
  }
}

TEST_F(CommonDialogTemplates, FileTemplatesCarryTheStandardControls) {
  struct FileCase {
    int id;
    std::vector<int> ids;
  };
  const FileCase cases[] = {
      {3999, {IDOK, IDCANCEL, edt1, lst1, lst2, cmb1, cmb2, stc1, pshHelp, chx1}},
      {4000, {IDOK, IDCANCEL, edt1, lst1, lst2, cmb1, cmb2, stc1, pshHelp, psh11, chx1}},
      {4002, {IDOK, IDCANCEL, edt1, lst1, lst2, cmb1, cmb2, stc1, pshHelp, psh11, chx1}},
      {4003, {IDOK, IDCANCEL, edt1, lst1, lst2, cmb1, cmb2, stc1, pshHelp}},
      {5037, {IDOK, IDCANCEL, edt1, lst1, lst2, cmb1, cmb2, cmb3, stc1, pshHelp, 1092}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.id);
    required = c.ids;
    seen = Seen{};
    char file[MAX_PATH] = "proposed.ztr";
    OPENFILENAMEA ofn = HookedFileDialog(file, sizeof file, Hook);
    ofn.hInstance = library;
    ofn.Flags |= OFN_ENABLETEMPLATE | OFN_SHOWHELP;
    ofn.lpTemplateName = MAKEINTRESOURCEA(c.id);
    EXPECT_FALSE(c.id == 5037 || c.id == 3999 ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "the common dialog refused the template";
    ASSERT_TRUE(seen.initialised);
    EXPECT_TRUE(seen.missing.empty()) << "first missing id " << seen.missing.front();
    EXPECT_EQ(seen.fileName, "proposed.ztr");
  }
}

}  // namespace

// Answers a dialog, found by its exact title, as a user would, but without keys: the text
// goes into an item (WM_SETTEXT), then a button is clicked (WM_COMMAND, BN_CLICKED). A key
// pressed into a dialog that closes on it can leave that key held down in Wine's view, and
// its repeats then reach whatever window comes next.
//   fill_dialog TITLE ITEM TEXT [BUTTON]
// TITLE "*" takes any dialog; ITEM "-" leaves the items' texts alone. Exit code 0 when done,
// 1 when the dialog or an item was not found.
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const bool anyDialog = argv[1][0] == '*' && argv[1][1] == 0;
  HWND dialog = FindWindowA("#32770", anyDialog ? nullptr : argv[1]);
  if (!dialog || !IsWindowVisible(dialog)) return 1;
  if (!(argv[2][0] == '-' && argv[2][1] == 0)) {
    HWND item = GetDlgItem(dialog, std::atoi(argv[2]));
    if (!item || !SetWindowTextA(item, argv[3])) return 1;
  }
  if (argc > 4) {
    const int id = std::atoi(argv[4]);
    HWND button = GetDlgItem(dialog, id);
    if (!button) return 1;
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
  }
  return 0;
}

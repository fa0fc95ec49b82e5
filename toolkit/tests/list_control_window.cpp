// Dialog 8200 with the sample list filled, its third row selected and the focus in the
// list, for the screenshot test; Escape (Done) ends the program.
#include <windows.h>

#include "app_globals.h"
#include "dialogs.h"
#include "list_sample.h"
#include "tb_resources.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  HMODULE library = LoadLibraryA("ZTRSRC.dll");
  if (!library) return 2;
  ResourceInstance = library;
  SetZTToolsResourceInstance(library);
  InitDialogs();
  ModalActivity = kActivityAppActive;
  DialogPtr dialog = GetNewDialog(kSampleDialog, 0);
  if (!dialog) return 3;
  static const unsigned char count[] = {1, '9'}, empty[] = {0};
  ParamTextRedraw(count, empty, empty, empty);
  ListHandle list = MakeSampleList(dialog);
  if (!list) return 4;
  ListSelectRow(list, 2, true);
  ShowDialog(dialog);
  // The list takes the focus (its frame shows; no caret blinks in the picture).
  SetFocus(GetDlgItem(dialog, kSampleListItem));
  int16_t item = 0;
  while (item != 1) ModalDialog(dialog, &item);
  ListDispose(&list);
  DisposeDialog(&dialog);
  TermDialogs();
  FreeLibrary(library);
  return 0;
}

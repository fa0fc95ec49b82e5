// Opens a palette menu as the program builds it for this display (the program's own colour
// start-up): the colour menu, or with a fourth argument "pattern" or "widths" the pattern
// palette or the library's line-width menu; "field" a field's pop-up menu (254) in a
// 24-point bold face, "fieldplain" the same without a font of its own. Once it is up it
// writes to the report file (second argument) where the menu and each item stand on the
// screen:
//   menu L T R B       the menu's window
//   colours N          what the palette shows (PaletteMenuColorCount)
//   items N            items of the shown menu
//   text P TEXT        a text item at position P
//   cell I X Y         the centre of item I's cell, in screen coordinates
//   item P L T R B     the rectangle of the item at position P (items of menu 254)
//   open               everything above is written; the menu stays up until the file
//                      named third exists, which the test makes once it has read the
//                      screen's pixels.
// A report file, as the program's own output reaches the test only at its end.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "colors.h"
#include "palette_menus.h"
#include "tb_fonts.h"
#include "tb_menus.h"
#include "tb_resources.h"

namespace {

HMENU gMenu = nullptr;
MenuHandle gShownMenu = nullptr;
bool gPrinted = false;
const char* gDoneFile = nullptr;
FILE* gReport = nullptr;

void PrintMenu() {
  const int count = GetMenuItemCount(gMenu);
  std::fprintf(gReport, "items %d\n", count);
  RECT shown{};
  if (HWND popup = FindWindowA("#32768", nullptr)) GetWindowRect(popup, &shown);
  std::fprintf(gReport, "menu %ld %ld %ld %ld\n", shown.left, shown.top, shown.right,
               shown.bottom);
  for (int pos = 0; pos < count; ++pos) {
    MENUITEMINFOA info{};
    char text[64] = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text;
    if (!GetMenuItemInfoA(gMenu, UINT(pos), TRUE, &info)) continue;
    RECT r;
    // No window: the pop-up's own window is found, and the rectangle is on the screen.
    if (!GetMenuItemRect(nullptr, gMenu, UINT(pos), &r)) continue;
    if ((info.wID >> 8) == UINT(kListPopupMenuId)) {
      std::fprintf(gReport, "item %d %ld %ld %ld %ld\n", pos, r.left, r.top, r.right, r.bottom);
    } else if (info.fType & MFT_OWNERDRAW) {
      const int item = int(info.wID & 0xFF);
      // The cell's inside starts 2 pixels in and is PaletteCellSize wide.
      std::fprintf(gReport, "cell %d %ld %ld\n", item, r.left + 2 + PaletteCellSize / 2,
                  r.top + 2 + PaletteCellSize / 2);
    } else {
      std::fprintf(gReport, "text %d %s\n", pos, text);
    }
  }
  std::fprintf(gReport, "open\n");
  std::fclose(gReport);
  gReport = nullptr;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM:
      if (MeasureOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      break;
    case WM_DRAWITEM:
      if (DrawOwnerDrawnMenuItem(reinterpret_cast<void*>(lParam))) return TRUE;
      break;
    case WM_TIMER:
      if (gPrinted && gDoneFile && GetFileAttributesA(gDoneFile) != INVALID_FILE_ATTRIBUTES)
        EndMenu();
      return 0;
    case WM_ENTERIDLE:
      // The menu's loop is idle: it has been shown and drawn.
      if (!gPrinted && wParam == MSGF_MENU) {
        gPrinted = true;
        PrintMenu();
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::printf("usage: palette_menu_probe ZTRSRC.dll report-file done-file [pattern|widths]\n");
    return 2;
  }
  gDoneFile = argv[3];
  gReport = std::fopen(argv[2], "w");
  if (!gReport) {
    std::printf("cannot write %s\n", argv[2]);
    return 2;
  }
  HMODULE library = LoadLibraryA(argv[1]);
  if (!library || !SetZTToolsResourceInstance(library)) {
    std::printf("no resource library\n");
    std::fclose(gReport);
    return 2;
  }
  InitColors(1);
  std::fprintf(gReport, "colours %d\n", PaletteMenuColorCount());
  const char* kind = argc > 4 ? argv[4] : "colour";
  if (std::strcmp(kind, "widths") == 0) {
    gShownMenu = ML_GetMenu(kLineWidthMenuId);
    if (gShownMenu) BuildLineWidthMenu(gShownMenu);
  } else if (std::strncmp(kind, "field", 5) == 0) {
    gShownMenu = ML_NewMenu(kListPopupMenuId, reinterpret_cast<const unsigned char*>("\0"));
    int16_t n = 0;
    for (const char* t : {"\003" "Red", "\005" "Green", "\004" "Blue"}) {
      M_AppendMenu(gShownMenu, reinterpret_cast<const unsigned char*>(t));
      SetCustomPopup(gShownMenu, ++n, 1);
    }
    M_InsertMenu(gShownMenu, -1);  // the drawing finds the menu's font by its id
    // Without a font of its own ("fieldplain") the system draws the items as text.
    if (std::strcmp(kind, "field") == 0) {
      int16_t face = 0;
      GetFNum(reinterpret_cast<const unsigned char*>("\013" "Courier New"), &face);
      ML_SetMenuFont(gShownMenu, face, 24, 1);
    }
  } else if (std::strcmp(kind, "pattern") == 0) {
    gShownMenu =
        ML_NewMenu(kPatternMenuId, reinterpret_cast<const unsigned char*>("\x07" "Pattern"));
    BuildPatternPaletteMenu(gShownMenu);
  } else {
    gShownMenu =
        ML_NewMenu(kColorMenuId, reinterpret_cast<const unsigned char*>("\x06" "Colour"));
    for (const char* n : {"\x05" "Black", "\x03" "Red", "\x05" "Green", "\x04" "Blue",
                          "\x04" "Cyan", "\x07" "Magenta", "\x06" "Yellow", "\x05" "White"})
      M_AppendMenu(gShownMenu, reinterpret_cast<const unsigned char*>(n));
    BuildColorPaletteMenu(gShownMenu);
  }
  if (!gShownMenu) {
    std::printf("no %s menu\n", kind);
    std::fclose(gReport);
    return 2;
  }
  gMenu = static_cast<HMENU>(ML_GetMenuWindowsHandle(gShownMenu));

  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "PaletteMenuProbe";
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassA(&wc);
  HWND window = CreateWindowA("PaletteMenuProbe", "Palette menu probe", WS_OVERLAPPEDWINDOW,
                              0, 0, 200, 100, nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  SetForegroundWindow(window);
  SetTimer(window, 1, 100, nullptr);
  const UINT chosen = UINT(TrackPopupMenu(gMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                          40, 140, 0, window, nullptr));
  std::printf("closed %u\n", chosen);
  std::fflush(stdout);
  DestroyWindow(window);
  if (std::strcmp(kind, "widths") == 0) DisposeLineWidthMenu();
  ML_DeleteMenu(kListPopupMenuId);
  M_DisposeMenu(gShownMenu);
  DisposeScratchRegionAndPalette();
  SetZTToolsResourceInstance(nullptr);
  FreeLibrary(library);
  if (gReport) std::fclose(gReport);
  return gPrinted ? 0 : 1;
}

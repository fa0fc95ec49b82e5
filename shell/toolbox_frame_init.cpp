// The toolbox layer's managers, the file tables, and the frame with its MDI client and
// status bar.
#include <windows.h>
#include <commctrl.h>

#include "app_globals.h"
#include "document_tables.h"
#include "frame_placement.h"
#include "mdi_client_proc.h"
#include "pending_services.h"
#include "startup.h"
#include "tb_profile.h"
#include "tb_resources.h"
#include "tb_startup.h"
#include "tb_windows.h"

namespace {
// Starts the toolbox managers in order, then the document tables, and finally the frame with its
// MDI client and status bar. InitToolboxAndFrame stops at the first failure and returns 0. Each
// window's handle is stored in its global as soon as the window exists, since the later steps
// build on the earlier ones. The frame's place comes from the stored preferences.
constexpr UINT kAppNameString = 10000;
constexpr UINT kCannotWriteString = 5000;
constexpr int16_t kSplashList = 136;
constexpr int kMdiClientId = 3244;
constexpr UINT kFirstMdiChildId = 0x805;

void TellCannotWrite() {
  char caption[64], text[512];
  ML_LoadString(ResourceInstance, kAppNameString, caption, sizeof caption);
  ML_LoadString(ResourceInstance, kCannotWriteString, text, sizeof text);
  MessageBoxA(static_cast<HWND>(FrameWindow), text, caption, MB_ICONERROR);
}

FramePlacement StoredPlacement() {
  char section[64], key[64], value[128];
  ML_LoadString(ResourceInstance, kPreferencesSectionString, section, sizeof section);
  ML_LoadString(ResourceInstance, kWindowKeyString, key, sizeof key);
  // A unique default tells a missing key from an empty one.
  static const char kMissing[] = "\x01";
  ML_GetHalvardProfileString(section, key, kMissing, value, sizeof value, nullptr);
  // A missing key is passed on as null and an empty one as an empty string, so PlaceFrame can tell
  // them apart.
  bool missing = value[0] == kMissing[0] && value[1] == 0;
  return PlaceFrame(missing ? nullptr : value, ShowCommand, GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN));
}

bool CreateFrame() {
  FramePlacement place = StoredPlacement();
  // Overrides the command the program was started with, so a frame stored as maximised is shown
  // that way.
  if (place.maximize) ShowCommand = SW_SHOWMAXIMIZED;
  HMENU menu = LoadMenuA(static_cast<HINSTANCE>(ResourceInstance), "ZTDB3APP");
  HWND frame = CreateWindowExA(IsWin32s ? 0 : WS_EX_WINDOWEDGE, "ZTDB3APP", "Tessory Dex",
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, place.left, place.top,
                               place.width, place.height, nullptr, menu,
                               static_cast<HINSTANCE>(ProgramInstance), nullptr);
  if (frame == nullptr) {
    // A menu belongs to its window only once that window exists; until then it must be destroyed
    // here.
    if (menu) DestroyMenu(menu);
    return false;
  }
  FrameWindow = frame;
  ML_SetFrameWindow(frame);

  // Windows lists the documents in the first submenu and numbers them from 0x805, so the first is
  // 2053 and the second 2054.
  CLIENTCREATESTRUCT client = {GetSubMenu(menu, 0), kFirstMdiChildId};
  HWND mdi = CreateWindowExA(WS_EX_CLIENTEDGE, "mdiclient", nullptr,
                             WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL,
                             0, 0, 0, 0, frame, reinterpret_cast<HMENU>(kMdiClientId),
                             static_cast<HINSTANCE>(ProgramInstance), &client);
  if (mdi == nullptr) return false;
  MdiClientWindow = mdi;
  SubclassMdiClient(mdi);
  ML_SetDocumentWindowHost(mdi, "ZTDB3DOC");

  // The size grip is asked for from version 4.0 (0x400) on.
  LONG statusStyle = WS_CHILD | WS_CLIPSIBLINGS | (WindowsVersion >= 0x400 ? SBARS_SIZEGRIP : 0);
  HWND status = CreateStatusWindowA(statusStyle, "", frame, 0);
  if (status == nullptr) return false;
  StatusBarWindow = status;
  return true;
}
}  // namespace

Boolean InitToolboxAndFrame() {
  MemInitZone();
  InitStandardPatterns();
  QDrawCacheInit();
  ML_InitWindows("\tZTDB3DOC");
  if (ML_InitMenus() != noErr) {
    TellCannotWrite();
    return 0;
  }
  InitCharset();
  InitToolUtil();
  Str255 line;
  GetIndString(line, kSplashList, 1);
  ShowSplashMessage(line);
  // The tables come before the frame, so they are in place when its windows begin to receive
  // messages.
  if (AllocDocumentTables() != noErr) {
    TellCannotWrite();
    return 0;
  }
  // A frame that cannot be made is reported through the result alone, without a message box.
  return CreateFrame() ? 1 : 0;
}

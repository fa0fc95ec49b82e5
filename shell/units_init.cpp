// The initialisers of every part of the program, in their fixed order.
#include "app_globals.h"
#include "document_tables.h"
#include "field_indexes.h"
#include "intl_formats.h"
#include "kind_keys.h"
#include "layout_object_cache.h"
#include "open_files.h"
#include "order_tree.h"
#include "pending_services.h"
#include "record_cursors.h"
#include "run_time_random.h"
#include "script_engine.h"
#include "startup.h"
#include "tb_resources.h"
#include "tb_time.h"
#include "toolkit_init.h"

namespace {
constexpr int16_t kSplashList = 136;  // 1 Initializing..., 2 Loading..., 3/4 loaded/failed
constexpr uint16_t kFontsSectionString = 2070;

// The splash line: an item of the list followed by the protocol name.
void SplashWithProtocol(int16_t item) {
  Str255 line;
  GetIndString(line, kSplashList, item);
  // The room left after the list item, out of the 255 characters a Str255 holds. An item of 250
  // characters leaves 5, so a longer protocol name is cut to 5 and the length byte cannot wrap.
  uint8_t room = uint8_t(255 - line[0]);
  uint8_t n = NetworkProtocol[0] < room ? NetworkProtocol[0] : room;
  for (uint8_t i = 0; i < n; ++i) line[1 + line[0] + i] = NetworkProtocol[1 + i];
  // Raised only after the copy, because the loop uses the old length as its offset.
  line[0] = uint8_t(line[0] + n);
  ShowSplashMessage(line);
}

void StartNetwork() {
  // An empty protocol name means no network: nothing is started and no splash line is shown.
  if (NetworkProtocol[0] == 0) return;
  SplashWithProtocol(2);
  Str255 message = {0};
  NetworkUp = NetworkStart(message);
  SplashWithProtocol(NetworkUp ? 3 : 4);
}
}  // namespace

Boolean InitUnits() {
  ClearPendingChanges();
  LoadUserName();
  SeedProfileSectionById(kFontsSectionString);
  RegisterFileTypes();

  // This port stays open through all the initialisers and the network start below. The current
  // window and port pointers are cleared once it is closed, so startup leaves none of them set.
  OpenTemporaryFramePort();
  uint32_t now = 0;
  GetDateTime(&now);
  RtSeedRandom(now);

  InitToolkitUtilities();
  InitLocaleStrings();
  LoadSystemFormats();
  InitEngineContexts();
  OrderTreeInitCursors();
  InitCalcTables();
  InitColors(ColorDisplay);
  ML_InitWinScrap(FrameWindow, ProgramPalette());
  InitClipboard();
  InitBigCtlAtom();
  InitStatusArea();
  InitPrintGlobals();
  InitKindKeys();
  InitOpenFiles();
  InitLayoutObjectCache();
  InitUndo();
  InitMovies();
  InitMenus();
  InitScriptEngine();
  InitDialogs();
  InitSpelling();
  InitPictureFilters();
  InitSpellAsYouType();
  InitSharedTextEdit();
  InitRecordCursors();
  InitValueLists();
  InitTranslators();
  InitExport();
  LoadPreferences(0);

  StartNetwork();

  CloseTemporaryFramePort();
  CurrentWindow = nullptr;
  CurrentDocumentPort = nullptr;
  CurrentPort = nullptr;
  ClearDragState();

  // Drag and drop builds on OLE, so DragInit is tried only after OleStart succeeds. A failure of
  // either does not stop startup: the result is 1 regardless.
  OleStarted = OleStart(FrameWindow, MdiClientWindow);
  if (OleStarted) DragStarted = DragInit();
  return 1;
}

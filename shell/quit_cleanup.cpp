// The terminators, in reverse order of what depends on what.
#include "module_binding.h"
#include "pending_services.h"
#include "startup.h"
#include "tb_startup.h"

void QuitCleanup() {
  SetCursorKind(4);
  ExitMovies();
  DisposeRulerResources();
  DisposeStatusArea();
  DisposeLayoutObjectCache();
  DisposeSharedTextEdit();
  DisposeToolkitUtilities();
  OleStop();
  NetworkStop();
  DisposeRecordCursors();
  DeleteTempFiles();
  DbStopEngine();
  DisposeTSquareBrushes();
  DisposeScriptEngine();
  TermDialogs();
  DisposeScratchRegionAndPalette();
  QDrawCacheClose();
  MemFreeZone();
  UnbindSpellingLibrary();
  UnregisterCtl3d();
  FreeResourceLibrary();
}

// The terminators, in reverse order of what depends on what.
#include "cursor_stack.h"
#include "engine_record_layer.h"
#include "module_binding.h"
#include "app_globals.h"
#include "layout_object_cache.h"
#include "pending_services.h"
#include "record_cursors.h"
#include "script_engine.h"
#include "startup.h"
#include "tb_startup.h"
#include "toolkit_init.h"

// Tears the program down after the message loop ends or InitUnits fails, so a step can meet a unit
// that never started. Freeing the resource library clears ResourceInstance, so whatever still
// loads strings from it has to run before that.
void QuitCleanup() {
  SetCursorKind(4);
  ExitMovies();
  DisposeRulerResources();
  DisposeStatusArea();
  DisposeLayoutObjectCache();
  DisposeSharedTextEdit();
  CloseToolkitUtilities();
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
  UnbindCtl3d(ProgramInstance);
  FreeResourceLibrary();
}

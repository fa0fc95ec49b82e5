// Choosing a script in a file's Scripts menu.
#include "script_catalog.h"

#include "error_alerts.h"
#include "script_engine.h"

void PerformScriptOfMenuItem(FileRecord* file, int16_t item) {
  if (file == nullptr || item <= ScriptsMenuFixedItems) return;
  unsigned char scriptKey[256];
  if (!ScriptForMenuItem(file, file, item, scriptKey, 0)) return;
  ShowErrorAlert(PerformScript(file, scriptKey, 0, 0, 1, 1));
}

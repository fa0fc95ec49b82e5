// The script editing dialogs' neighbours in the engine and the shell, recorded
// (script_editing_fakes.h).
#include "script_editing_fakes.h"

#include <cstring>

#include "script_index.h"
#include "script_engine.h"
#include "script_setups.h"
#include "tb_menus.h"

using script_editing_fakes::calls;

Boolean KeepOrReplaceScriptSettings(Boolean newScript, const Boolean needed[kScriptSetupCount],
                                    FileNumber, FileRecord*) {
  std::string line = std::string("KeepOrReplace ") + (newScript ? "new" : "old");
  for (int i = 0; i < kScriptSetupCount; ++i) line += needed[i] ? " 1" : " 0";
  calls.push_back(line);
  return script_editing_fakes::keepSettings;
}

void HaltScript() { calls.push_back("HaltScript"); }

ErrorNumber PerformScript(FileRecord*, const unsigned char*, uint32_t, Boolean, Boolean, Boolean) {
  calls.push_back("PerformScript");
  return 0;
}

// The shell's Scripts menu: these tests have no window.
MenuHandle FileScriptsMenu(FileRecord*) { return nullptr; }

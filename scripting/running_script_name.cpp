// The name of the script that runs or is paused, read from its name record {1} below its
// level in the store the engine reads its steps from.
#include <cstring>

#include "engine_record_layer.h"
#include "file_numbers.h"
#include "file_record.h"
#include "key_paths.h"
#include "script_engine.h"
#include "script_paths.h"

void RunningScriptName(Str255 name) {
  name[0] = 0;
  if (!ScriptEngine.running && !ScriptEngine.paused) return;
  FileRecord* file = ScriptEngine.scriptFile;
  unsigned char path[32];
  if (file == nullptr || !ScriptPath(ScriptEngine.scriptKey, path)) return;
  TemporaryNumber level;
  const unsigned char nameKey[] = {2, 1, 1};
  Str255 text;
  if (level.n != kNoFileNumber && FindPathLevel(file->userStateStore, path, level.n) &&
      DbGet(level.n, nameKey, text))
    std::memcpy(name, text, size_t(text[0]) + 1);
}

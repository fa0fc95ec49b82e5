/*
 * Builds the key path of a script's level, or of a level below it, by appending length-prefixed
 * components to a byte-counted path.
 */
#include "script_paths.h"

#include <cstring>

#include "script_engine.h"

namespace {

constexpr uint8_t kScriptsRoot = 17;
constexpr uint8_t kScriptsLevel = 5;

void AppendKind(unsigned char* path, uint8_t kind) {
  path[path[0] + 1] = 1;
  path[path[0] + 2] = kind;
  path[0] = uint8_t(path[0] + 2);
}

}  // namespace

Boolean IsScriptKey(const unsigned char* key) {
  return key != nullptr && key[0] >= 2 && key[0] <= kMaxScriptKey && key[1] == key[0] - 1;
}

Boolean ScriptPath(const unsigned char* scriptKey, unsigned char* path) {
  path[0] = 0;
  if (!IsScriptKey(scriptKey)) return 0;
  AppendKind(path, kScriptsRoot);
  AppendKind(path, kScriptsLevel);
  // The key's component length is copied along: {2, 1, 9} gives {6, 1, 17, 1, 5, 1, 9}.
  std::memcpy(path + 1 + path[0], scriptKey + 1, scriptKey[0]);
  path[0] = uint8_t(path[0] + scriptKey[0]);
  return 1;
}

Boolean ScriptLevelPath(const unsigned char* scriptKey, uint8_t level, unsigned char* path) {
  if (!ScriptPath(scriptKey, path)) return 0;
  AppendKind(path, level);
  return 1;
}

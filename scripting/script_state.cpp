// The engine's state record alone, so that readers of its flags link nothing else.
#include "script_engine.h"

ScriptState ScriptEngine = {};

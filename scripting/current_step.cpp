// What the steps that import read of the current step: the type code of its file.
#include "script_engine.h"

namespace {

ScriptState& S = ScriptEngine;

}  // namespace

OSType CurrentScriptStepFileType(void) {
  // Steps that import keep the type code after the first area's length byte.
  const uint8_t* area = S.currentStep.firstArea;
  if (area[0] < 4) return 0;
  return OSType(area[1]) << 24 | OSType(area[2]) << 16 | OSType(area[3]) << 8 | area[4];
}

// The step option dialogs, recorded (script_editing_fakes.h): none chooses anything.
#include "script_editing_fakes.h"

#include "step_option_dialogs.h"

namespace script_editing_fakes {

// Holds bare dialog names in call order, without arguments.
std::vector<std::string> calls;
bool keepSettings = true;

void Reset() {
  calls.clear();
  keepSettings = true;
}

}  // namespace script_editing_fakes

using script_editing_fakes::calls;

void SpecifyStepOptions(Handle, FileRecord*, const unsigned char*, WindowRecord*) {
  calls.push_back("SpecifyStepOptions");
}
void SpecifyStepField(ScriptStep* step, FileRecord*) {
  calls.push_back("SpecifyStepField");
  // Clears just the target field bit, the state of a step with no field; the other option bits
  // stay.
  step->options &= ~kStepTargetField;
}
void SpecifyStepNumber(ScriptStep*) { calls.push_back("SpecifyStepNumber"); }
// Returns 0 for no file chosen and leaves the step untouched.
Boolean ChooseStepFile(ScriptStep*, FileRecord*) {
  calls.push_back("ChooseStepFile");
  return 0;
}
void SpecifyExternalScript(Handle, FileRecord*) { calls.push_back("SpecifyExternalScript"); }

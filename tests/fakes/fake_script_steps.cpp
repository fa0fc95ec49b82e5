// The engine's tests perform steps through the test's hook: a dispatcher that triages
// nothing, and scripts present when their level is.
#include "dde_conversation.h"
#include "fakes.h"
#include "file_record.h"
#include "key_paths.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_engine_fakes.h"
#include "script_errors.h"
#include "script_paths.h"
#include "step_dispatch.h"

void DispatchScriptStep(FileRecord* file) {
  if (scriptfakes::OnDispatch()) scriptfakes::OnDispatch()(file);
}
// The conversation Send DDE Execute keeps, ended as a halt ends it.
void ResetDdeState() { fakes::Log().push_back("ResetDdeState"); }
void EndDdeConversation() { fakes::Log().push_back("EndDdeConversation"); }
Boolean TriageStepError() { return ScriptEngine.running; }
Boolean FetchScript(FileRecord* file, const unsigned char* scriptKey, Boolean) {
  unsigned char path[32];
  return file != nullptr && ScriptPath(scriptKey, path) && PathExists(file->userStateStore, path);
}

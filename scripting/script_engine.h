// State of the script engine that other subsystems read. (Only what is used so far is
// declared here.)
#pragma once

#include "tb_types.h"

extern Boolean ScriptRunning;
// False while the running script has switched user abort off.
extern Boolean ScriptAllowsUserAbort;

// The current step's option bit that says it carries its own file.
constexpr uint32_t kStepStoredFile = 0x08;
struct FileSpec;
// The file the current step refers to, as resolved when the step was read, and the type
// code kept in its first parameter area (steps that import).
const FileSpec& CurrentScriptStepFile(void);
OSType CurrentScriptStepFileType(void);
// Clears option bits of the current step.
void ClearCurrentScriptStepOptions(uint32_t bits);

// Performing one step: the step held in ScriptEngine.currentStep, for the script's file.
// (Declared here for the engine and the idle pass; the dispatcher is not built yet.)
#pragma once

struct FileRecord;

void DispatchScriptStep(FileRecord* file);

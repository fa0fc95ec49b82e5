// Performing one step: the step held in ScriptEngine.currentStep, for the script's file
// (or a layout button's). A step with a menu command is that command, after the same
// enable test the menus use; the others are the engine's own routines.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "tb_types.h"

struct FileRecord;

constexpr ErrorNumber kStepUnavailable = 3;   // the command is not available now
constexpr ErrorNumber kStepNotBuilt = 4;      // the step has no implementation
constexpr ErrorNumber kStepDataMissing = 5;   // the step's stored data is missing
constexpr ErrorNumber kStepFailedSilently = -1;
constexpr ErrorNumber kButtonNeedsField = 4100;

// Performs currentStep, reports its result through ShowErrorAlert and clears the step's
// code and option bits.
void DispatchScriptStep(FileRecord* file);
// The result of currentStep, without the report (what DispatchScriptStep reports).
ErrorNumber PerformCurrentStep(FileRecord* file);

// The step a layout button performs: code, option bits and parameter (first area).
struct ButtonStep {
  uint8_t code;
  uint32_t options;
  uint8_t params[16];  // length-prefixed, at most 15 bytes
};
// Shows 4100 and performs nothing for a step that needs a field while none is being
// edited; otherwise performs the step through DispatchScriptStep.
void PerformButtonStep(FileRecord* file, const ButtonStep* step);

// The control steps and Perform Script.
ErrorNumber PerformScriptStep(FileRecord* file);
ErrorNumber IfStep(FileRecord* file);
ErrorNumber ElseStep();
ErrorNumber LoopStep();
ErrorNumber EndLoopStep();
ErrorNumber ExitLoopIfStep(FileRecord* file);

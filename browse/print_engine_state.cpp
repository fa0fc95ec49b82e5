/*
 * Holds the one print job's state and gives range-checked access to plan entries and record ids.
 */
#include "print_engine_state.h"

#include <cstring>

PrintJobState PrintState;
int16_t BusyNestingCount = 0;

void ResetPrintEngine() {
  PrintState = PrintJobState{};
  BusyNestingCount = 0;
}

// Row is level + 3: the body row, -2, is entry 1 and sub-summary 50 is entry 53.
PartPlanEntry* PlanEntry(PartPlan* plan, int16_t level, uint8_t slot) {
  if (level < kPlanHeaderRow || level > kPlanSubSummaryLevels || slot > 1) return nullptr;
  return &plan->entries[level - kPlanHeaderRow][slot];
}

Boolean CopyJobRecordId(unsigned char* destination, const unsigned char* source) {
  destination[0] = 0;
  if (!source || source[0] > kJobRecordIdMax) return false;
  std::memmove(destination, source, size_t(source[0]) + 1);
  return true;
}

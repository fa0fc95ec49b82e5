// The part plan of a job: the layout's parts by level and slot (header row, body, grand
// summaries, footer row, sub-summaries by their break field's place in the sort order),
// each with its top, height and the page-break options the composition obeys.
#pragma once

#include <cstdint>

#include "print_engine_state.h"

struct LayoutPart;

// Level and slot of a part type; false for a type that has no place (a sub-summary's level
// is its break field's, given by the caller).
Boolean PlanPlaceOfType(uint8_t partType, int16_t* level, uint8_t* slot);
// Builds plan from the parts in list order. breakLevels[i] is part i's break field level
// (0: not in the sort order); a sub-summary without a level from 1 to 50 gets no entry.
// Empty title header and title footer slots take copies of the header and footer.
void BuildPartPlan(PartPlan* plan, const LayoutPart* parts, int16_t count,
                   const int16_t* breakLevels, int16_t* deepestLevel, Boolean* hasBody);
// Every entry's "after every n" counter back to its start: 1 when the option is on, else 0.
void ResetPlanCounters(PartPlan* plan);

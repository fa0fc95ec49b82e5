/*
 * Turns the layout's list of parts into a table of entries by level and slot. BuildPartPlan clears
 * the table, walks the parts while adding up their heights, and asks PlanPlaceOfType and
 * EntryFlags where each one goes and how it breaks. ResetPlanCounters can then restart the
 * counters without a rebuild.
 */
#include "part_plan.h"

#include <algorithm>

#include "layout_parts.h"

Boolean PlanPlaceOfType(uint8_t partType, int16_t* level, uint8_t* slot) {
  struct Place {
    int16_t level;
    uint8_t slot;
  };
  // Sub-summaries carry level 1 here: the caller puts in the break field's.
  static const Place places[] = {
      {kPlanHeaderRow, kLeadingSlot},        {kPlanHeaderRow, kTrailingSlot},
      {kPlanGrandSummaryRow, kLeadingSlot},  {1, kLeadingSlot},
      {kPlanBodyRow, kTrailingSlot},         {1, kTrailingSlot},
      {kPlanGrandSummaryRow, kTrailingSlot}, {kPlanFooterRow, kTrailingSlot},
      {kPlanFooterRow, kLeadingSlot}};
  // The type number indexes the table directly, so its rows must stay in part type order with the
  // title footer last.
  if (partType > kPartTitleFooter) return false;
  *level = places[partType].level;
  *slot = places[partType].slot;
  return true;
}

static void ClearEntry(PartPlanEntry* e) { *e = PartPlanEntry{-1, 0, 0, 0, 0, 0}; }

void ResetPlanCounters(PartPlan* plan) {
  for (auto& level : plan->entries)
    for (auto& e : level) e.counter = (e.flags & kPlanBreakEvery) && e.breakEvery > 0 ? 1 : 0;
}

static uint8_t EntryFlags(uint16_t partFlags) {
  uint8_t flags = 0;
  // Break before wins when both options are set, so an entry never carries both.
  if (partFlags & kPartBreakBefore)
    flags |= kPlanBreakBefore;
  else if (partFlags & kPartBreakEvery)
    flags |= kPlanBreakEvery;
  if (partFlags & kPartRestartPageNumbers) flags |= kPlanRestartNumbers;
  // Inverted: the part says it may break, the plan records that it may not.
  if (!(partFlags & kPartMayBreak)) flags |= kPlanNoBreak;
  if (partFlags & kPartSliding) flags |= kPlanSliding;
  if (partFlags & kPartDiscardRemainder) flags |= kPlanDiscardRemainder;
  return flags;
}

void BuildPartPlan(PartPlan* plan, const LayoutPart* parts, int16_t count,
                   const int16_t* breakLevels, int16_t* deepestLevel, Boolean* hasBody) {
  for (auto& level : plan->entries)
    for (auto& e : level) ClearEntry(&e);
  *deepestLevel = 0;
  *hasBody = false;
  int32_t top = 0;
  for (int16_t i = 0; i < count; ++i) {
    const LayoutPart& part = parts[i];
    // A deleted part adds no height: with heights 50, 100 (deleted) and 30, the third part's top
    // is 50.
    if (part.partFlags & kPartDeletedForUndo) continue;
    int32_t partTop = top;
    // Added before the checks below, so a part that gets no entry still pushes down those after
    // it.
    top += part.partHeight;
    int16_t level = 0;
    uint8_t slot = 0;
    if (!PlanPlaceOfType(part.partType, &level, &slot)) continue;
    bool subSummary =
        part.partType == kPartLeadingSubSummary || part.partType == kPartTrailingSubSummary;
    if (subSummary) {
      level = breakLevels ? breakLevels[i] : 0;
      if (level < 1 || level > kPlanSubSummaryLevels) continue;
    }
    // A placed trailing sub-summary counts as a body too.
    if (part.partType == kPartBody || part.partType == kPartTrailingSubSummary) *hasBody = true;
    PartPlanEntry* e = PlanEntry(plan, level, slot);
    e->partIndex = i;
    // Summed in 32 bits and clamped before narrowing, so a tall layout cannot wrap to a negative
    // position.
    e->top = int16_t(std::clamp<int32_t>(partTop, 0, kLayoutSideMax));
    e->bottom = int16_t(std::clamp<int32_t>(partTop + part.partHeight, 0, kLayoutSideMax));
    e->flags = EntryFlags(part.partFlags);
    if (e->flags & kPlanBreakEvery) {
      e->breakEvery = part.breakEvery;
      e->counter = part.breakEvery > 0 ? 1 : 0;
    }
    if (level > *deepestLevel) *deepestLevel = level;
  }
  PartPlanEntry* titleHeader = PlanEntry(plan, kPlanHeaderRow, kLeadingSlot);
  // Done after the loop, since the header may come later in the list. A bottom of 0 means empty,
  // which includes a title header of no height at the very top.
  if (titleHeader->bottom == 0) *titleHeader = *PlanEntry(plan, kPlanHeaderRow, kTrailingSlot);
  PartPlanEntry* titleFooter = PlanEntry(plan, kPlanFooterRow, kLeadingSlot);
  if (titleFooter->bottom == 0) *titleFooter = *PlanEntry(plan, kPlanFooterRow, kTrailingSlot);
}

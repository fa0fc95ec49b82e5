// Progress of the engine's long loops through the program's table.
#include "eng_progress.h"

namespace eng {

namespace {
const ProgressTable* g_table = nullptr;
// The record value of a silent operation the user may not stop.
void* const kNotCancellable = reinterpret_cast<void*>(intptr_t(-1));
constexpr int16_t kRecoverDialog = 540;
constexpr int16_t kRecoverStepList = 517;  // string list of the Recover steps
constexpr int16_t kStepTextItem = 1;
}  // namespace

void KeepProgressTable(const void* table) { g_table = static_cast<const ProgressTable*>(table); }

void WorkIdle(Store* s, int32_t value) {
  if (!g_table || !g_table->idle) return;
  s->held++;
  g_table->idle(kNotCancellable, value);
  s->held--;
}

void RebuildProgress::Begin(int32_t rangeEnd) {
  if (!record_ || !g_table || !g_table->begin) return;
  g_table->begin(record_, true, kRecoverDialog, 0, rangeEnd);
  begun_ = true;
}

void RebuildProgress::Step(int16_t step, int32_t rangeEnd) {
  if (!begun_) return;
  if (g_table->setItemText) g_table->setItemText(*record_, kStepTextItem, kRecoverStepList, step);
  if (g_table->setRange) g_table->setRange(*record_, 0, rangeEnd);
}

bool RebuildProgress::Idle(int32_t value) {
  if (!begun_ || !g_table->idle) return true;
  return g_table->idle(*record_, value) != 0;
}

void RebuildProgress::End() {
  if (!begun_) return;
  if (g_table->end) g_table->end(record_);
  begun_ = false;
}

}  // namespace eng

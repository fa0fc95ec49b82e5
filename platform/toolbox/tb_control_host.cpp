// Native build: controls and window properties kept in tables keyed by the pointer.
#include <map>
#include <string>
#include <utility>

#include "tb_controls.h"

namespace {
// A new control has the range 0 to 0, so the maximum must be raised before a value sticks: setting
// 5 on a fresh control stores 0.
struct ControlState {
  int16_t value = 0, minimum = 0, maximum = 0;
};
std::map<void*, ControlState>& Controls() {
  static std::map<void*, ControlState> controls;
  return controls;
}
std::map<std::pair<void*, uint16_t>, void*>& Properties() {
  static std::map<std::pair<void*, uint16_t>, void*> properties;
  return properties;
}
// The range is put right before the value, so the value is held to a valid range. Raising the
// minimum to 10 on a control with maximum 5 and value 3 makes all three 10.
void Clamp(ControlState& c) {
  if (c.maximum < c.minimum) c.maximum = c.minimum;
  if (c.value < c.minimum) c.value = c.minimum;
  if (c.value > c.maximum) c.value = c.maximum;
}
}  // namespace

void SetCtlValue(void* control, int16_t value) {
  if (!control) return;
  ControlState& c = Controls()[control];
  c.value = value;
  Clamp(c);
}
void SetCtlMax(void* control, int16_t maximum) {
  if (!control) return;
  ControlState& c = Controls()[control];
  c.maximum = maximum;
  Clamp(c);
}
void SetCtlMin(void* control, int16_t minimum) {
  if (!control) return;
  ControlState& c = Controls()[control];
  c.minimum = minimum;
  Clamp(c);
}
// Reading an unknown control also creates its entry, with all fields 0.
int16_t GetCtlValue(void* control) { return control ? Controls()[control].value : 0; }
int16_t GetCtlMax(void* control) { return control ? Controls()[control].maximum : 0; }
int16_t GetCtlMin(void* control) { return control ? Controls()[control].minimum : 0; }

// The same spelling always gives the same atom; new names are numbered in order of first use,
// 0xC000, then 0xC001.
uint16_t ML_AddAtom(const char* name) {
  static std::map<std::string, uint16_t> atoms;
  if (!name) return 0;
  auto at = atoms.find(name);
  if (at != atoms.end()) return at->second;
  uint16_t atom = uint16_t(0xC000 + atoms.size());
  atoms[name] = atom;
  return atom;
}

// A second call for the same window and atom replaces the pointer. Only the pointer is kept; the
// data stays the caller's to free.
Boolean ML_SetWindowProp(void* window, uint16_t atom, void* data) {
  if (!window || !atom) return 0;
  Properties()[{window, atom}] = data;
  return 1;
}
void* ML_GetWindowProp(void* window, uint16_t atom) {
  // find is used instead of indexing so that a lookup adds no entry.
  auto at = Properties().find({window, atom});
  return at == Properties().end() ? nullptr : at->second;
}
void* ML_RemoveWindowProp(void* window, uint16_t atom) {
  auto at = Properties().find({window, atom});
  if (at == Properties().end()) return nullptr;
  // Read before the erase, which makes the iterator invalid.
  void* data = at->second;
  Properties().erase(at);
  return data;
}

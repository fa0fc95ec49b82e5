// Windows: a control is a scroll bar control; properties are the window's own.
#include <windows.h>

#include "tb_controls.h"

namespace {
HWND Bar(void* control) { return static_cast<HWND>(control); }
// Both ends are preset so that they are defined even if the call writes nothing.
void Range(void* control, int* minimum, int* maximum) {
  *minimum = 0;
  *maximum = 0;
  GetScrollRange(Bar(control), SB_CTL, minimum, maximum);
}
}  // namespace

void SetCtlValue(void* control, int16_t value) {
  if (control) SetScrollPos(Bar(control), SB_CTL, value, TRUE);
}
// Windows sets both ends of the range together, so the present minimum is read back first and
// passed on unchanged. A maximum below it is raised to it: with minimum 10, asking for 5 gives 10
// to 10.
void SetCtlMax(void* control, int16_t maximum) {
  if (!control) return;
  int minimum, old;
  Range(control, &minimum, &old);
  SetScrollRange(Bar(control), SB_CTL, minimum, maximum < minimum ? minimum : maximum, TRUE);
}
// The new minimum wins over the old maximum: a range of 0 to 5 given the minimum 10 becomes 10 to
// 10.
void SetCtlMin(void* control, int16_t minimum) {
  if (!control) return;
  int old, maximum;
  Range(control, &old, &maximum);
  SetScrollRange(Bar(control), SB_CTL, minimum, maximum < minimum ? minimum : maximum, TRUE);
}
int16_t GetCtlValue(void* control) {
  return control ? int16_t(GetScrollPos(Bar(control), SB_CTL)) : 0;
}
int16_t GetCtlMax(void* control) {
  if (!control) return 0;
  int minimum, maximum;
  Range(control, &minimum, &maximum);
  return int16_t(maximum);
}
int16_t GetCtlMin(void* control) {
  if (!control) return 0;
  int minimum, maximum;
  Range(control, &minimum, &maximum);
  return int16_t(minimum);
}

uint16_t ML_AddAtom(const char* name) { return name ? GlobalAddAtomA(name) : 0; }

Boolean ML_SetWindowProp(void* window, uint16_t atom, void* data) {
  if (!window || !atom) return 0;
  // MAKEINTATOM passes the atom where a name string is expected, so the property is found by
  // number; get and remove must use the same atom.
  return SetPropA(Bar(window), MAKEINTATOM(atom), data) ? 1 : 0;
}
void* ML_GetWindowProp(void* window, uint16_t atom) {
  return window && atom ? GetPropA(Bar(window), MAKEINTATOM(atom)) : nullptr;
}
// Removing only detaches the pointer and hands it back; what it points to is not freed.
void* ML_RemoveWindowProp(void* window, uint16_t atom) {
  return window && atom ? RemovePropA(Bar(window), MAKEINTATOM(atom)) : nullptr;
}

// The optional 3-D control library of systems before Windows 4.0: its seven entry points,
// bound at start-up; every call does nothing (or answers 0) while an entry is absent.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Loads CTL3D32.DLL from the system folder (never by bare name) before Windows 4.0 and
// registers the program with it.
void BindCtl3d(void* instance);
void UnbindCtl3d(void* instance);
Boolean Ctl3dBound();
// The full path the library is loaded from; false when the system folder is unknown.
Boolean Ctl3dLibraryPath(char* path, uint32_t size);

void Ctl3dAutoSubclassApp(void* instance);
void SubclassCtl3d(void* control, uint16_t controlType);
int32_t Ctl3dUnAutoSubclassApp();
int32_t Ctl3dSubclassDialog(void* dialog, uint16_t flags);
intptr_t Ctl3dCtlColor(uint32_t message, uintptr_t wParam, intptr_t lParam);

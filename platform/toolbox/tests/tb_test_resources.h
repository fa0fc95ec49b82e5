// Opens the test resources: the DLL under Windows, the .res file natively.
#pragma once

void* OpenTestResources();
void CloseTestResources(void* instance);

// Opening a resource library of the program by its base name ("ZTRSRC"). Under Windows it
// is the DLL of that name in the program's own folder (never the current folder or the
// search path); natively it is the .res file windres writes from the same script, in the
// program's own folder. The instance is what the toolbox's resource calls take.
#pragma once

// Nil when the name is empty or too long, or the library is missing or unreadable.
void* OpenResourceLibrary(const char* baseName);
// Releases an instance of OpenResourceLibrary; nil is ignored.
void CloseResourceLibrary(void* instance);

// Late-bound modules of the shell: the resource library and the spelling front-end.
#pragma once

#include "tb_types.h"

// Loads ZTRSRC.DLL from the program's own folder (never the current folder or the search
// path) and hands it to the toolbox layer. False, with nothing loaded, when the file is
// missing or not loadable, or when the toolbox layer refuses it (after telling the user).
Boolean LoadResourceLibrary();
// Frees the resource library and clears ResourceInstance; nothing when none is loaded.
void FreeResourceLibrary();

// Binds the spelling front-end; false when it cannot be loaded (start-up then stops).
Boolean BindSpellingLibrary();
// Frees the spelling front-end; nothing when it is not bound.
void UnbindSpellingLibrary();

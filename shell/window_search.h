// Searches of the toolbox layer's window list for the front window of a kind.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct WindowRecord;

// From first on, the first record that is visible (any, with includeInvisible) and, for
// kind 8, a document window; for another kind, neither of that kind nor floating (9, 10).
WindowRecord* FindWindowOfKind(int16_t kind, Boolean includeInvisible, WindowRecord* first);
WindowRecord* FrontFocusNonFloating();
WindowRecord* FrontNonFloatingWindow();
// The front visible document window, behind any palettes and dialogs in front of it.
WindowRecord* FrontDocumentWindow();
WindowRecord* FirstNonDialogWindow();

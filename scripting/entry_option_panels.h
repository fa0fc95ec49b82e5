// The two pages of the Entry Options dialog, each a tab panel procedure whose context is the
// FieldDraft: shown, they read the working copy; told item 1 (OK or leaving the page) they
// write it back; item 2 (Cancel) only releases their menus.
#pragma once

#include <cstdint>

#include "dialogs.h"

int32_t AutoEnterPanel(DialogPtr dialog, int16_t item, int16_t message, int32_t context);
int32_t ValidationPanel(DialogPtr dialog, int16_t item, int16_t message, int32_t context);

// Shared by the pages: a check box group of which at most one is checked.
void KeepOneChecked(int16_t first, int16_t last, int16_t clicked);

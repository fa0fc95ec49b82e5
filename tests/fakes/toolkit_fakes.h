// Controls of the recorded services the toolkit calls (fake_toolkit_services.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace fakes {
// Also clears the shared log (Reset) and puts the shell's and script engine's globals
// back to their start-up values.
void ResetToolkitServices();
void SetApplicationActive(bool active);
// Item kinds GetDialogItemKind answers, by item (missing: no such item).
std::map<int16_t, int16_t>& DialogItemKinds();
// Items ModalDialogStep reports as hit, in turn (empty: no hit).
std::deque<int16_t>& StepHits();
// What the fake AdjustMenus does with the menu id it is given (fake_menu_updater.cpp).
std::function<void(int16_t)>& MenuUpdaterAction();
// The colours the display shows (88, 16 or 8) and the COLORREF of each palette position
// from 1 (fake_palette_colours.cpp).
int16_t& PaletteColorCount();
std::vector<uint32_t>& PaletteColors();
// What the pop-up menus answer, in turn (fake_popup_menus.cpp).
std::deque<int32_t>& PopUpResults();
// What ProgramPalette answers (an HPALETTE; nil: none).
void*& ProgramPaletteForTests();
}  // namespace fakes

// Controls of the recorded services the toolkit calls (fake_toolkit_services.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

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
}  // namespace fakes

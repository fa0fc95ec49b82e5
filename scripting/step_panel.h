// The step palette and the option panel that ScriptLoom's script edit dialog and Layout
// mode's button definition share: which steps a context offers, the palette's rows in the
// step table's category order, and the option items of one selected step (check boxes,
// radio buttons, pop-ups and buttons under the same item numbers in both dialogs).
#pragma once

#include <cstdint>

#include "dialogs.h"
#include "list_control.h"
#include "script_step.h"
#include "step_table.h"
#include "tb_menus.h"
#include "tb_types.h"

struct FileRecord;

constexpr uint8_t kButtonContext = 0, kScriptContext = 1;

// The option items, shared by both dialogs.
constexpr int16_t kPaletteItem = 3, kStepListItem = 4;
constexpr int16_t kOptionBoxItem = 5, kOptionBoxButton = 6, kSecondOptionItem = 7,
                  kTargetLabelItem = 8, kTargetPopupItem = 9, kFirstOptionItem = 10,
                  kOnItem = 14, kOffItem = 15, kLinkItem = 18, kPausedLabelItem = 21,
                  kPausedPopupItem = 22, kSpecifyItem = 24, kNotHereItem = 28;

// The panel's menus, in order.
enum StepPanelMenu : int16_t {
  kScriptPopup, kShowHideMenu, kWindowMenu, kScrollMenu, kViewMenu, kZoomMenu, kGoToMenu,
  kCurrentScriptMenu, kStepPanelMenuCount
};

struct StepPanel {
  FileRecord* file;
  DialogPtr dialog;
  uint8_t context;
  uint32_t offered[kLastStepCode + 1];  // VRB_ 60's flags by code, read once
  int16_t nameCount;                    // items of STR_ 60
  ListHandle palette;
  ListHandle steps;  // the palette again in the button context
  int16_t scriptCount;
  MenuHandle menus[kStepPanelMenuCount];
  MenuHandle relationships;
  MenuHandle layouts;      // the window's layouts menu, extended while the panel lives
  int16_t layoutCount;     // n: its layouts before the appended items
  int16_t rowCount;        // rows of the palette
  int16_t rowCode[kStepPaletteRows + 1];  // the step code of each palette row, 0 a header
  int16_t doubleClickItem;                // what a double-click on the step list presses
};

// The context-adjusted catalogue flags: 0 outside 1..110; in the button context bits 3, 9,
// 13, 14 and 16 go, bit 6 but for Go to Related Record, bit 5 for the mode steps and Replace.
uint32_t StepFlags(int16_t code, const StepPanel* panel);

// Fills the panel, the palette (the row of currentCode selected; 0 in the button context
// selects "Do Nothing") and every pop-up menu. The dialog is the current one.
void InitStepPanel(StepPanel* panel, uint8_t context, int16_t currentCode, ListHandle steps,
                   ListHandle palette, DialogPtr dialog, FileRecord* file);
// Takes away the items added to the layouts menu and disposes the panel's menus.
void DisposeStepPanel(StepPanel* panel);
// The step code of a palette row; 0 for a header or a row outside the palette.
int16_t PaletteRowCode(const StepPanel* panel, int32_t row);
// The palette row that shows a code; -1 when none does.
int32_t PaletteRowOfCode(const StepPanel* panel, int16_t code);

// Shows, titles and sets the option items for one step record (a locked or unlocked
// ScriptStep handle).
void UpdateStepOptionControls(Handle step, StepPanel* panel);
// A click on an option item applied to the step record; may open the step option dialogs.
void StepOptionItemHit(const unsigned char* lineText, int16_t item, Handle step, StepPanel* panel);

// The palette's row-indent callback: 0 for a header row, 1 for a step.
int16_t PaletteRowIndent(int32_t row);

// The two-bit pop-ups: the item shown for bits A and B, and the bits for a chosen item.
int16_t DecodeTwoBitChoice(uint32_t options, uint32_t a, uint32_t b, int16_t code);
uint32_t EncodeTwoBitChoice(uint32_t options, uint32_t a, uint32_t b, int16_t code, int16_t item);

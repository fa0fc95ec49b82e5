/*
 * Turns a menu id and an item number into a call of the function that carries the command out.
 * HandleCommandId takes a Windows command id, answers a few commands itself, checks that the rest
 * are enabled and passes them to DoMenuCommand. That settles which file is meant, brings its
 * window into focus and hands over to DispatchToOwner, which picks a function by menu id. Callers
 * that go straight to DoMenuCommand skip the enabled test. Several of the menu functions also read
 * the running script step's option bits, so one route serves both menu choices and script steps.
 */
#include "command_dispatch.h"

#include "access_menu_command.h"
#include "app_globals.h"
#include "apply_to_selection.h"
#include "cursor_stack.h"
#include "define_scripts_dialog.h"
#include "document_tables.h"
#include "error_alerts.h"
#include "file_record.h"
#include "frame_queries.h"
#include "menu_setup.h"
#include "password_prompt.h"
#include "edit_commands.h"
#include "pending_services.h"
#include "record_moves.h"
#include "found_set_view.h"
#include "export_records_command.h"
#include "import_records_command.h"
#include "layout_menu_command.h"
#include "request_state.h"
#include "record_commands.h"
#include "relookup_command.h"
#include "port_stack.h"
#include "preferences.h"
#include "print_job_run.h"
#include "print_opens.h"
#include "record_layer_services.h"
#include "recover.h"
#include "relationship_dialogs.h"
#include "save_copy.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "script_setups.h"
#include "view_options.h"
#include "style_choice.h"
#include "tb_system.h"

namespace {

// Option bits of the running script step.
constexpr uint32_t kStepUsesStoredFile = 0x8;
constexpr uint32_t kStepNoDialog = 0x20;  // also: pause after a mode change
constexpr uint32_t kStepRestoreStored = 0x40;
constexpr uint32_t kPreviewChangedMessage = 0x5F5;
constexpr ErrorNumber kUserCancelled = 1;
constexpr uint8_t kFocusContent = 4;
constexpr int16_t kTextRulerItem = 10, kTextRulerOption = 12;
constexpr uint32_t kStepChoosesBit = 0x80, kStepShowsBit = 0x400;

// A step's on/off choice: given, and then on or off.
constexpr uint32_t kStepSwitchGiven = 0x20000;
constexpr uint32_t kStepSwitchOn = 0x80000;

// Without a running script this is 0, so whatever currentStep still holds has no effect and each
// option test reads as "not given".
uint32_t StepOptions() { return ScriptEngine.running ? ScriptEngine.currentStep.options : 0; }

bool ShiftDown() {
  KeyMap keys;
  GetKeys(keys);
  return keys[1] != 0;  // the key map's second byte is Shift
}

// False for nil as well. LayoutRefuses(nil) is therefore false too, and its callers test the file
// themselves.
bool InLayout(FileRecord* file) { return file && file->mode == kLayoutMode; }

// Edit, Paste Special and Format refuse in Layout mode when the layout may not change.
bool LayoutRefuses(FileRecord* file) { return InLayout(file) && !CanModifyLayout(file); }

// A cancelled dialog passes silently after a menu choice; in a running script the cancel is
// reported as error 1.
void ReportCancelInScript() {
  if (ScriptEngine.running) ShowErrorAlert(kUserCancelled);
}

// With a file, field editing has to end and the layout be left before any item runs, even New or
// Quit; when the editor refuses to close, the command is dropped. Without a file, New, Open,
// Recover and Quit still work and the other items do nothing.
void FileMenuCommand(FileRecord* file, int16_t item) {
  const uint32_t options = StepOptions();
  if (file) {
    if (!DeactivateFieldEditor(file, 1)) return;
    LeaveLayout(file);
  }
  switch (item) {
    case 1: {
      bool handled = false;
      // With the hide bit set, handled stays false and the new file is created directly; otherwise
      // that happens only when RunStartupAction returns false.
      if (!(PreferenceFlags & kHideTemplateDialogBit)) handled = RunStartupAction(0);
      if (!handled) CreateNewFile();
      break;
    }
    case 2:
    case 18: {
      const int16_t mode = (options & kStepRestoreStored) ? 1 : 0;  // 1: the window stays hidden
      // The order decides: a step's stored file wins over the Hosts list, and the list wins over
      // the plain dialog. Item 18 without a network ends in the same call as item 2. The list's
      // call passes 4 in place of mode, so the hidden-window choice does not reach it.
      if (options & kStepUsesStoredFile)
        OpenReferencedFile(mode);
      else if (NetworkUp && (item == 18 || ShiftDown()))
        OpenCommand(4);  // the Hosts list first
      else
        OpenCommand(mode);
      break;
    }
    case 3:
      if (file) CloseWindowCommand(file);
      break;
    case 5:
      if (file) DefineFields(file);
      break;
    case 6:
      if (file) {
        unsigned char selected[8] = {0};
        DefineRelationships(file, selected);
      }
      break;
    case 7:
      if (file) ChangePasswordDialog(file);
      break;
    case 8:
      // A script step names the state (on: Multi-User); the menu item switches it over.
      if (file) {
        const bool given = (options & kStepSwitchGiven) != 0;
        // The last two arguments are "switch over" and "make single-user". A menu choice has
        // options 0 and passes (true, false); a step with 0x20000 alone passes (false, true); one
        // with 0xA0000 passes (false, false), which is Multi-User.
        SetFileSingleUser(file, !given, given && !(options & kStepSwitchOn));
      }
      break;
    case 10: {
      if (!file) break;
      if (options & kStepRestoreStored) RestoreScriptPageSetup(file);
      const bool confirmed = PageSetupDialog(file);
      // A step's stored setup has been restored by this point, so it counts as a change even when
      // the dialog is cancelled: the message is still posted and no cancel is reported.
      if (confirmed || (options & kStepRestoreStored)) {
        const bool preview = file->mode == kPreviewMode;
        if (preview || (options & kStepRestoreStored)) PostFrameMessage(kPreviewChangedMessage);
        if (preview) ResetPreviewPages(file);
      } else {
        ReportCancelInScript();
      }
      break;
    }
    case 11:
    case 19:
    case 20: {
      if (!file) break;
      const int16_t kind = item == 11 ? 1 : item == 19 ? 3 : 0;
      // The job runs only after the dialog is confirmed, and its record is disposed of straight
      // afterwards, so nothing added below may still use it.
      if (PrintDialog(file, kind)) {
        PrintJob(file, 1);
        DisposePrintJobRecord();
      } else {
        ReportCancelInScript();
      }
      break;
    }
    case 14: {
      if (!file) break;
      ScriptStep& step = ScriptEngine.currentStep;
      // The stored step hands over its own file spec by address. The menu path passes a copy of
      // the file's spec, so a change made through that argument does not reach the open file's
      // record. The kind is a local copy in both cases.
      if (ScriptEngine.running && (step.options & kStepStoredFile)) {
        int16_t kind = step.firstArea[1];  // byte 7 of the stored step
        SaveACopyAs(file, &step.file, &kind, true, false);
      } else {
        FileSpec spec = file->spec;
        int16_t kind = CopyKindChoice;
        SaveACopyAs(file, &spec, &kind, true, true);
      }
      break;
    }
    case 15:
      RecoverCommand();
      break;
    case 17:
      CloseAllWindowsAndQuit();
      break;
    default:
      break;  // separators and the Import/Export submenu
  }
}

void EditMenuCommand(FileRecord* file, int16_t item) {
  // Preferences needs no file and is not held back by a protected layout, so it is taken before
  // both tests.
  if (item == 16) {
    PreferencesDialog();
    return;
  }
  if (!file || LayoutRefuses(file)) return;
  // Shift is read when the command runs, not when the menu opened. Items 17, 18 and 19 are the
  // variants of 10, 4 and 5 that pass true whatever the key's state; item 10 ignores Shift.
  const bool shift = ShiftDown();
  switch (item) {
    case 1:
      PerformUndo(file);
      break;
    case 3:
      CutCommand(file, shift);
      break;
    case 4:
    case 18:
      CopyCommand(file, item == 18 || shift);
      break;
    case 5:
    case 19:
      // Shift+Insert is a plain paste: the Shift variant counts with Insert up only.
      PasteCommand(file, item == 19 || (shift && !InsertKeyDown()));
      break;
    case 6:
      PasteSpecialDialog(file);
      break;
    case 7:
      ClearCommand(file, 8);
      break;
    case 9:
      ApplyToSelection(file, 34, 1);  // duplicate
      break;
    case 10:
    case 17:
      SelectAllContents(file, item == 17);
      break;
    default:
      break;
  }
}

// The requests are restored or cleared before Find mode is entered, so they are already changed if
// the mode change is then refused. The file must not be nil; both callers have tested it.
void FindCommand(FileRecord* file, bool clearRequests) {
  if (clearRequests) {
    if (StepOptions() & kStepRestoreStored)
      RestoreScriptFindRequests(file);
    else
      ClearFindRequests(file);
  }
  if (SetWindowMode(file, kFindMode)) EnterFindField(file);
}

void ModeMenuCommand(FileRecord* file, int16_t item) {
  if (!file) return;
  const uint32_t options = StepOptions();
  // Either the Shift key or the step's bit turns confirmation off. Items 16 and 17 are items 8 and
  // 6 with the confirm argument fixed at 0.
  const bool confirm = !ShiftDown() && !(options & kStepNoDialog);
  switch (item) {
    case 1:
      SetWindowMode(file, kBrowseMode);
      break;
    case 2:
      FindCommand(file, true);
      break;
    case 3:
      SetWindowMode(file, kLayoutMode);
      break;
    case 4:
      SetWindowMode(file, kPreviewMode);
      break;
    case 6:
      NewRecordCommand(file, confirm, 0);
      break;
    case 7:
      NewRecordCommand(file, 0, 1);
      break;
    case 8:
      DeleteRecordCommand(file, confirm, 0);
      break;
    case 9:
      DeleteFoundRecordsCommand(file, confirm);
      break;
    case 11:
      SortCommand(file);
      break;
    case 12:
      ReplaceCommand(file);
      break;
    case 13:
      RelookupCommand(file, confirm);
      break;
    case 15:
      RevertRecordCommand(file, confirm);
      break;
    case 16:
      DeleteRecordCommand(file, 0, 0);
      break;
    case 17:
      NewRecordCommand(file, 0, 0);
      break;
    default:
      break;
  }
  // For the four modes the no-dialog bit means "pause here" instead. The result of SetWindowMode
  // is not looked at, so the script pauses even when the mode was refused. Outside a script the
  // options are 0 and this is skipped.
  if (item >= 1 && item <= 4 && (options & kStepNoDialog)) PauseScript();
}

void SelectMenuCommand(FileRecord* file, int16_t item) {
  if (!file) return;
  switch (item) {
    case 1:
      // Preview is kept as it is; from any other mode the window goes to Browse first, and a
      // refusal leaves the found set alone.
      if (file->mode != kPreviewMode && !SetWindowMode(file, kBrowseMode)) return;
      FindAllCommand(file);
      break;
    case 2:
      FindOmittedCommand(file);
      break;
    case 3:
      FindCommand(file, false);  // Find mode on the last requests
      break;
    case 4:
      PerformFindButton(file);
      break;
    case 6:
    case 7:
      OmitCommand(file, item == 7);
      break;
    case 9:
    case 10:
      SetLayoutViewOption(file, kViewAsListOption, 0, item == 10);  // form or list
      break;
    default:
      break;
  }
}

void StyleMenuCommand(FileRecord* file, int16_t item) {
  const uint16_t current = DefaultFormatStyle(file);
  const StyleChoice choice = ChooseStyleItem(item, current);
  // Code 0 means that the item stands for no style.
  if (choice.code == 0) return;
  // With no target, the choice is worked into the default style, which is stored and passed on
  // whole. With a target, only the choice's own bits are passed and the default is left alone.
  if (!FormatTargetSelected(file)) {
    const uint16_t style = ApplyStyleChoice(choice, current);
    SetDefaultFormatStyle(file, style);
    ApplyFormatCommand(file, choice.code, style);
  } else {
    ApplyFormatCommand(file, choice.code, choice.bits);
  }
}

// The file may be nil here: items 1, 2 and 15 run without one, while the others test for it.
void KeyboardCommand(FileRecord* file, int16_t item) {
  switch (item) {
    case 1:
      ToggleActiveChildZoom();
      break;
    case 2:
      ShowStatusAreaCommand(file);
      break;
    case 3:
    case 4:
      if (file) StepBook(file, 1);
      break;
    case 5:
    case 6:
    case 7:
      if (file) StepBook(file, 0);
      break;
    case 8:
    case 9:
      if (file) GoToNextField(file, 1, item == 8);
      break;
    case 10:
      if (file) TypeEscapeIntoText(file);
      break;
    case 11:
    case 12:
    case 13:
    case 14:
      // The keyboard menu's own id, 9, goes along with the unchanged item, so FormatMenuCommand
      // has to know these four numbers under that id.
      if (file) FormatMenuCommand(file, 9, item);  // point sizes up and down
      break;
    case 15:
      CancelPausedScriptButton(file);
      break;
    case 16:
      if (file) SetRequestOmit(file, 1, 0);
      break;
    default:
      break;
  }
  // This follows every item, even one the switch ignored, but only in a step with the restore bit.
  if (file && (StepOptions() & kStepRestoreStored)) UpdateDocumentWindow(file->window, 0);
}

// Format > Text Ruler: the layout's ruler option toggled; a step that chooses (bit 7)
// shows it with bit 10 and hides it without. The rulers are redrawn around the change.
void TextRulerCommand(FileRecord* file) {
  const uint32_t options = StepOptions();
  MarkRulersDirty(file);
  // The last two arguments are "toggle" and "show". A menu choice passes (true, false) and
  // toggles; a step with 0x480 passes (false, true) and shows the ruler; one with 0x80 passes
  // (false, false) and hides it.
  SetLayoutViewOption(file, kTextRulerOption, (options & kStepChoosesBit) == 0,
                      (options & kStepShowsBit) != 0);
  MarkRulersDirty(file);
}

void ScriptsMenuCommand(FileRecord* file, int16_t item) {
  if (!file) return;
  // The fixed items come first and the scripts follow. With two fixed items, item 1 opens the
  // dialog, item 2 does nothing and item 3 is the first script. With none, item 1 is already a
  // script.
  if (item == 1 && ScriptsMenuFixedItems > 0) {
    if (DeactivateFieldEditor(file, 1)) DefineScriptsDialog(file);
  } else if (item > ScriptsMenuFixedItems) {
    PerformScriptOfMenuItem(file, item);
  }
}

void DispatchToOwner(FileRecord* file, int16_t menuId, int16_t item) {
  switch (menuId) {
    case 2:
      FileMenuCommand(file, item);
      break;
    case 3:
      EditMenuCommand(file, item);
      break;
    case 4:
      ModeMenuCommand(file, item);
      break;
    case 5:
      SelectMenuCommand(file, item);
      break;
    case 6:
      // The ruler is taken out before the LayoutRefuses test, so that test does not hold it back;
      // the menu's other items fall through to it.
      if (item == kTextRulerItem) {
        if (file) TextRulerCommand(file);
        break;
      }
      [[fallthrough]];
    case 11:
    case 13:
    case 15:
    case 18:
    case 19:
      if (file && !LayoutRefuses(file)) FormatMenuCommand(file, menuId, item);
      break;
    case 14:
      if (file && !LayoutRefuses(file)) StyleMenuCommand(file, item);
      break;
    case 7:
      ScriptsMenuCommand(file, item);
      break;
    case 9:
      KeyboardCommand(file, item);
      break;
    case 10:
      if (file && !LayoutRefuses(file) && item != 3 && item != 7 && item != 13)
        PasteSpecialCommand(file, item);
      break;
    case 12:
      if (file && item != 4 && item != 7) SpellingMenuCommand(file, item);
      break;
    case 20:
      // A picture or movie goes into the field being edited: it stays active.
      if (file && DeactivateFieldEditor(file, item == 1 || item == 4)) {
        if (item == 1)
          ImportRecordsCommand(file);
        else if (item == 4)
          ExportRecords(file);
        else
          ImportExportCommand(file, item);
      }
      break;
    case 21:
      if (file) ObjectsMenuCommand(file, item);
      break;
    case kAccessPrivilegesMenuId:
      if (file && DeactivateFieldEditor(file, 1)) {
        LeaveLayout(file);
        AccessPrivilegesMenuCommand(file, item);
      }
      break;
    case kLayoutModeMenuId:
    case kShowMenuId:
    case kArrangeMenuId:
    case kLayoutFormatMenuId:
    case kUnitsMenuId:
      // Field editing ends without commit first; a refusal stops the command.
      if (!file || !DeactivateFieldEditor(file, 0)) break;
      // Only the first four items of this menu are modes; its other items go to LayoutMenuCommand.
      // Of the five menus here, only the layout's format menu is subject to the LayoutRefuses
      // test.
      if (menuId == kLayoutModeMenuId && item >= 1 && item <= 4)
        ModeMenuCommand(file, item);  // the modes, as in the Mode menu
      else if (menuId != kLayoutFormatMenuId || !LayoutRefuses(file))
        LayoutMenuCommand(file, menuId, item);
      break;
    case kHelpMenuId:
      HelpMenuCommand(file, item);
      break;
    default:
      break;  // no handler
  }
}

}  // namespace

// For example, 0x0203 gives menu 2, item 3, and 0x8FFF gives the Font menu with item 0xFFF, its
// dialog item. In a Font command bits 12 to 14 are dropped.
void SplitCommandId(uint16_t commandId, int16_t* menuId, int16_t* item) {
  if (commandId & kFontMenuCommandBit) {
    *menuId = kFontMenuId;
    *item = int16_t(commandId & 0xFFF);
  } else {
    *menuId = int16_t(commandId >> 8);
    *item = int16_t(commandId & 0xFF);
  }
}

// The Window, Help, print-open and font-dialog commands are answered before the enabled test, so
// the menus' state does not matter to them. A command that is dropped still returns 1, which keeps
// it from the default frame handling.
Boolean HandleCommandId(uint16_t commandId) {
  SetCursorKind(kArrowCursor);
  int16_t menuId, item;
  SplitCommandId(commandId, &menuId, &item);
  if (menuId == kWindowMenuId) return WindowMenuCommand(item, commandId);
  if (menuId == kHelpMenuId) {
    DoMenuCommand(nullptr, menuId, item);  // Help is always available
    return 1;
  }
  // A print open's command: the runtime File menu has no item for it.
  if (commandId == kPrintOpenCommand) {
    RunPrintOpenCommand();
    return 1;
  }
  if (menuId == kFontMenuId && item == kFontDialogItem) {
    // Push and pop must stay paired: a return added between them would leave the dialog's help
    // context in force.
    PushHelpContext(kFontDialogHelpContext);
    DoFontMenuDialog(MenuTable[kFontMenuId]);
    PopHelpContext();
    return 1;
  }
  // The menus are brought up to date first, so that a disabled item's accelerator does
  // nothing.
  AdjustMenus(nullptr, 0);
  MenuHandle menu = ML_GetMHandle(menuId);
  // Item 0 stands for the whole menu, so an item is refused when either it or its menu is
  // disabled.
  if (!menu || !ItemEnabled(menu, 0) || !ItemEnabled(menu, item)) return 1;
  // This comes after the enabled test, so a disabled item's accelerator leaves an open value list
  // alone.
  if (ValueListPopupOpen()) EndValueListPopup();
  // The close is only posted, so the window is still there when this returns.
  if (menuId == kFileMenuId && item == 3) {
    PostCloseToActiveChild();  // through the window's own close path
    return 1;
  }
  DoMenuCommand(nullptr, menuId, item);
  return 1;
}

void DoMenuCommand(FileRecord* file, int16_t menuId, int16_t item) {
  if (!file) {
    WindowRecord* front = FrontDocumentWindow();
    if (front) {
      // CurrentFile is read after the focus call, because focusing a window can change which file
      // is current. Without a front window the file stays nil, and the menu functions have to cope
      // with that.
      FocusWindow(front, kFocusContent);
      file = CurrentFile;
    }
  } else {
    FocusFileWindow(file, kFocusContent);
  }
  if (menuId >= 2 && menuId <= kHelpMenuId)
    DispatchToOwner(file, menuId, item);
  else if (menuId == kLayoutsSubmenuId && file)
    LayoutMenuCommand(file, menuId, item);  // the Layout-mode Mode menu's layouts
  // While a script runs, the cursor stays as the command left it.
  if (!ScriptEngine.running) SetCursorKind(kArrowCursor);
}

Boolean WindowMenuCommand(int16_t item, uint16_t commandId) {
  if (item >= 1 && item <= 3) {
    ArrangeDocumentWindows(item);
    return 1;
  }
  // A window of the list: the default frame handling activates it when it is another
  // window than the front one, no modeless dialog is up and field editing ends.
  if (!CommandNamesOtherChild(commandId) || ModelessDialog != nullptr) return 1;
  // When the editor refuses to close, 1 is returned so that the default handling never sees the
  // choice and does not activate the other window.
  if (CurrentFile && !DeactivateFieldEditor(CurrentFile, 1)) return 1;
  return 0;
}

// The file is not used, which lets HandleCommandId offer Help with none open. Items 1 to 4 double
// as the topic numbers.
void HelpMenuCommand(FileRecord*, int16_t item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
      ShowHelpTopic(item);
      break;
    case 6:
      HalvardAboutBox();
      break;
    default:
      break;
  }
}

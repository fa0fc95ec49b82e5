// Recording fakes of the menu command handlers and of the frame's answers.
#include <map>
#include <string>

#include "access_menu_command.h"
#include "apply_to_selection.h"
#include "command_fakes.h"
#include "define_scripts_dialog.h"
#include "frame_queries.h"
#include "layout_menu_command.h"
#include "document_tables.h"
#include "error_alerts.h"
#include "edit_commands.h"
#include "pending_services.h"
#include "port_stack.h"
#include "preferences.h"
#include "print_job_run.h"
#include "record_layer_services.h"
#include "recover.h"
#include "relationship_dialogs.h"
#include "relookup_command.h"
#include "save_copy.h"
#include "script_catalog.h"
#include "script_engine.h"
#include "shell_fakes.h"
#include "script_setups.h"
#include "view_options.h"

namespace shellfakes {
namespace {
// Keyed by the routine's name exactly as its fake spells it below. A name spelled otherwise is
// stored without complaint, and the fake goes on giving its default.
std::map<std::string, Boolean>& Answers() {
  static std::map<std::string, Boolean> answers;
  return answers;
}
}  // namespace
WindowRecord* FrontWindow = nullptr;
Boolean OtherWindow = 0;
Boolean InsertDown = 0;
uint16_t OtherChildCommand = 0;
// ResetCommandFakes writes the same figure again, so the two have to be changed together.
int32_t StackLeft = 0x7FFF;
void SetAnswer(const std::string& routine, Boolean answer) { Answers()[routine] = answer; }
// An answer set by the test comes first, even for the questions listed below; then the listed ones
// say no, and any other name says yes. Untold, ValueListPopupOpen gives 0 and PrintDialog gives 1.
Boolean Answer(const std::string& routine) {
  auto at = Answers().find(routine);
  if (at != Answers().end()) return at->second;
  // Questions whose ordinary answer is no.
  for (const char* no :
       {"ValueListPopupOpen", "FormatTargetSelected", "RunStartupAction"})
    if (routine == no) return 0;
  return 1;
}
// Reads the same table as Answer, but a name that was not set gives 0 here, not 1. The count comes
// first because indexing a missing name would insert it with 0, and Answer would then find that 0
// in place of its default. Since the table holds Booleans, a test can only supply a value that
// fits in one.
int32_t Value(const std::string& routine) {
  return Answers().count(routine) ? Answers()[routine] : 0;
}
// Puts back the state the fakes answer from, so that one test's settings do not reach the next.
// The recorded calls are not cleared here, and neither are CurrentFile, PreferenceFlags or
// CopyKindChoice; a test that depends on those has to set them itself.
void ResetCommandFakes() {
  Answers().clear();
  FrontWindow = nullptr;
  OtherWindow = 0;
  InsertDown = 0;
  OtherChildCommand = 0;
  // The script engine's state is a global that these fakes do not own. It is cleared too, or a
  // script left running or paused by one test would still seem to be so in the next.
  ScriptEngine.running = 0;
  ScriptEngine.paused = 0;
  ScriptEngine.currentStep.options = 0;
  StackLeft = 0x7FFF;
}
}  // namespace shellfakes

namespace {
// Each call becomes one line: the routine's name, then its arguments in order, separated by single
// spaces. Tests can only see that text, so changing a name, the order or the spacing below changes
// what they have to expect.
void Record(const std::string& call) { shellfakes::Calls().push_back(call); }
// Tells only whether there was a file, not which one. A test with two files cannot tell from the
// log which of them a command was given.
std::string FileText(const FileRecord* file) { return file ? "file" : "none"; }
}  // namespace

// Focusing makes the window's file current, as the toolkit's focus does.
void FocusWindow(WindowRecord* window, uint8_t area) {
  // The line holds the area but not the window; which window was focused shows only in
  // CurrentFile.
  Record("FocusWindow " + std::to_string(area));
  CurrentFile = FileRecordOfWindow(window);
}
// The file is taken as it comes, so focusing nil leaves no current file.
void FocusFileWindow(FileRecord* file, uint8_t area) {
  Record("FocusFileWindow " + std::to_string(area));
  CurrentFile = file;
}

void ShowErrorAlert(ErrorNumber code) { Record("ShowErrorAlert " + std::to_string(code)); }
uint16_t PreferenceFlags = 0;  // the preferences are read by a later piece

// This and the other frame queries answer without leaving a line in the log, so asking them does
// not disturb the recorded order of commands. Those that return a constant cannot be changed
// through SetAnswer.
Boolean OtherProgramWindowExists() { return shellfakes::OtherWindow; }
Boolean InPlaceObjectActive() { return 0; }
int16_t WindowMenuItemCount() { return 3; }
Boolean IconicDocumentWindowExists() { return 0; }
// Does nothing and records nothing, so the rules passed here cannot be checked through the log.
void ApplyWindowMenuRules(const WindowMenuRules&) {}
void PostCloseToActiveChild() { Record("PostCloseToActiveChild"); }
void ArrangeDocumentWindows(int16_t how) {
  Record("ArrangeDocumentWindows " + std::to_string(how));
}
void ToggleActiveChildZoom() { Record("ToggleActiveChildZoom"); }
Boolean ActiveChildIsZoomed() { return 0; }
// 0 stands for no other child, so it has to be ruled out first. Without that test, command 0 would
// match the resting value 0 and seem to name a child.
Boolean CommandNamesOtherChild(uint16_t commandId) {
  return shellfakes::OtherChildCommand != 0 && commandId == shellfakes::OtherChildCommand;
}
Boolean InsertKeyDown() { return shellfakes::InsertDown; }
void PostFrameMessage(uint32_t message) { Record("PostFrameMessage " + std::to_string(message)); }

void ChangePasswordDialog(FileRecord* file) {
  Record(std::string("ChangePasswordDialog") + " " + FileText(file));
}
// The second argument is left out of the line.
void DefineRelationships(FileRecord* file, unsigned char*) {
  Record(std::string("DefineRelationships") + " " + FileText(file));
}
void DefineFields(FileRecord* file) { Record(std::string("DefineFields") + " " + FileText(file)); }
void SetFileSingleUser(FileRecord* file, Boolean toggle, Boolean singleUser) {
  Record(std::string("SetFileSingleUser") + " " + FileText(file) + " " +
         std::to_string(int(toggle)) + " " + std::to_string(int(singleUser)));
}
uint8_t CopyKindChoice = 0;
// The kind is read through its pointer for the log, so it must not be nil. The file spec is
// neither recorded nor filled in, and the kind is left unchanged. The result is 1 whatever
// SetAnswer was told.
Boolean SaveACopyAs(FileRecord* file, FileSpec*, int16_t* kind, Boolean copyNow, Boolean ask) {
  Record(std::string("SaveACopyAs") + " " + FileText(file) + " " + std::to_string(*kind) + " " +
         std::to_string(int(copyNow)) + " " + std::to_string(int(ask)));
  return 1;
}
void RecoverCommand() { Record(std::string("RecoverCommand")); }
// As in the other fakes that ask Answer, the line is written before the answer is looked up, so a
// refused call is in the log as well. Setting this one to 0 lets a test see what the caller does
// when the field cannot be left.
Boolean DeactivateFieldEditor(FileRecord* file, Boolean commit) {
  Record(std::string("DeactivateFieldEditor") + " " + FileText(file) + " " +
         std::to_string(int(commit)));
  return shellfakes::Answer("DeactivateFieldEditor");
}
// The question itself is recorded, so a line shows that the caller asked, not that a popup was
// open. The answer is no unless a test sets it.
Boolean ValueListPopupOpen() {
  Record(std::string("ValueListPopupOpen"));
  return shellfakes::Answer("ValueListPopupOpen");
}
// Does not touch the answer of ValueListPopupOpen: if a test set that to 1, it stays 1 after the
// popup is ended.
void EndValueListPopup() { Record(std::string("EndValueListPopup")); }
Boolean PageSetupDialog(FileRecord* file) {
  Record(std::string("PageSetupDialog") + " " + FileText(file));
  return shellfakes::Answer("PageSetupDialog");
}
// With the default answer of 1 the dialog counts as confirmed; a test sets 0 to play a cancelled
// one.
Boolean PrintDialog(FileRecord* file, int16_t kind) {
  Record(std::string("PrintDialog") + " " + FileText(file) + " " + std::to_string(int(kind)));
  return shellfakes::Answer("PrintDialog");
}
void PrintJob(FileRecord* file, uint8_t mode) {
  Record(std::string("PrintJob") + " " + FileText(file) + " " + std::to_string(int(mode)));
}
void DisposePrintJobRecord() { Record(std::string("DisposePrintJobRecord")); }
void ResetPreviewPages(FileRecord* file) {
  Record(std::string("ResetPreviewPages") + " " + FileText(file));
}
void NewRecordCommand(FileRecord* file, Boolean confirm, Boolean duplicate) {
  Record(std::string("NewRecordCommand") + " " + FileText(file) + " " +
         std::to_string(int(confirm)) + " " + std::to_string(int(duplicate)));
}
// The last argument is recorded despite its name, so the line has two numbers, as in
// "DeleteRecordCommand file 1 0".
void DeleteRecordCommand(FileRecord* file, Boolean confirm, Boolean unused) {
  Record(std::string("DeleteRecordCommand") + " " + FileText(file) + " " +
         std::to_string(int(confirm)) + " " + std::to_string(int(unused)));
}
void DeleteFoundRecordsCommand(FileRecord* file, Boolean confirm) {
  Record(std::string("DeleteFoundRecordsCommand") + " " + FileText(file) + " " +
         std::to_string(int(confirm)));
}
void SortCommand(FileRecord* file) { Record(std::string("SortCommand") + " " + FileText(file)); }
void RelookupCommand(FileRecord* file, Boolean confirm) {
  Record(std::string("RelookupCommand") + " " + FileText(file) + " " +
         std::to_string(int(confirm)));
}
void RevertRecordCommand(FileRecord* file, Boolean confirm) {
  Record(std::string("RevertRecordCommand") + " " + FileText(file) + " " +
         std::to_string(int(confirm)));
}
void ReplaceCommand(FileRecord* file) {
  Record(std::string("ReplaceCommand") + " " + FileText(file));
}
void ClearFindRequests(FileRecord* file) {
  Record(std::string("ClearFindRequests") + " " + FileText(file));
}
void EnterFindField(FileRecord* file) {
  Record(std::string("EnterFindField") + " " + FileText(file));
}
void FindAllCommand(FileRecord* file) {
  Record(std::string("FindAllCommand") + " " + FileText(file));
}
void FindOmittedCommand(FileRecord* file) {
  Record(std::string("FindOmittedCommand") + " " + FileText(file));
}
void OmitCommand(FileRecord* file, Boolean multiple) {
  Record(std::string("OmitCommand") + " " + FileText(file) + " " + std::to_string(int(multiple)));
}
// Both flags are recorded as passed; the fake does not work out which state a toggle would lead
// to.
void SetRequestOmit(FileRecord* file, Boolean toggle, Boolean omit) {
  Record(std::string("SetRequestOmit") + " " + FileText(file) + " " + std::to_string(int(toggle)) +
         " " + std::to_string(int(omit)));
}
void StepBook(FileRecord* file, Boolean forward) {
  Record(std::string("StepBook") + " " + FileText(file) + " " + std::to_string(int(forward)));
}
void GoToNextField(FileRecord* file, Boolean inTabOrder, Boolean forward) {
  Record(std::string("GoToNextField") + " " + FileText(file) + " " +
         std::to_string(int(inTabOrder)) + " " + std::to_string(int(forward)));
}
void TypeEscapeIntoText(FileRecord* file) {
  Record(std::string("TypeEscapeIntoText") + " " + FileText(file));
}
void PasteSpecialCommand(FileRecord* file, int16_t item) {
  Record(std::string("PasteSpecialCommand") + " " + FileText(file) + " " +
         std::to_string(int(item)));
}
void SpellingMenuCommand(FileRecord* file, int16_t item) {
  Record(std::string("SpellingMenuCommand") + " " + FileText(file) + " " +
         std::to_string(int(item)));
}
void LeaveLayout(FileRecord* file) { Record(std::string("LeaveLayout") + " " + FileText(file)); }
Boolean CanModifyLayout(FileRecord* file) {
  Record(std::string("CanModifyLayout") + " " + FileText(file));
  return shellfakes::Answer("CanModifyLayout");
}
// The undo flag shows only when it is off: attribute 3 gives "ApplyToSelection file 3" with undo
// and "ApplyToSelection file 3 no undo" without.
void ApplyToSelection(FileRecord* file, int16_t attribute, Boolean recordUndo) {
  Record(std::string("ApplyToSelection") + " " + FileText(file) + " " +
         std::to_string(int(attribute)) + (recordUndo ? "" : " no undo"));
}
// The value passes through int on its way to the text, so one with the top bit set is recorded as
// negative: 0xFFFFFFFF appears as -1.
void ApplyFormatCommand(FileRecord* file, int16_t code, uint32_t value) {
  Record(std::string("ApplyFormatCommand") + " " + FileText(file) + " " +
         std::to_string(int(code)) + " " + std::to_string(int(value)));
}
// Goes through Value and not Answer, so the style is 0 unless a test sets one.
uint16_t DefaultFormatStyle(FileRecord* file) {
  Record(std::string("DefaultFormatStyle") + " " + FileText(file));
  return uint16_t(shellfakes::Value("DefaultFormatStyle"));
}
// Only recorded: DefaultFormatStyle does not give this style back afterwards.
void SetDefaultFormatStyle(FileRecord* file, uint16_t style) {
  Record(std::string("SetDefaultFormatStyle") + " " + FileText(file) + " " +
         std::to_string(int(style)));
}
// No by default, so a test of a command that needs a selected target has to set the answer to 1.
Boolean FormatTargetSelected(FileRecord* file) {
  Record(std::string("FormatTargetSelected") + " " + FileText(file));
  return shellfakes::Answer("FormatTargetSelected");
}
void FormatMenuCommand(FileRecord* file, int16_t menuId, int16_t item) {
  Record(std::string("FormatMenuCommand") + " " + FileText(file) + " " +
         std::to_string(int(menuId)) + " " + std::to_string(int(item)));
}
void LayoutMenuCommand(FileRecord* file, int16_t menuId, int16_t item) {
  Record(std::string("LayoutMenuCommand") + " " + FileText(file) + " " +
         std::to_string(int(menuId)) + " " + std::to_string(int(item)));
}
void AccessPrivilegesMenuCommand(FileRecord* file, int16_t item) {
  Record(std::string("AccessPrivilegesMenuCommand") + " " + FileText(file) + " " +
         std::to_string(int(item)));
}
void SetLayoutViewOption(FileRecord* file, int16_t option, Boolean toggle, Boolean value) {
  Record(std::string("SetLayoutViewOption") + " " + FileText(file) + " " +
         std::to_string(int(option)) + " " + std::to_string(int(toggle)) + " " +
         std::to_string(int(value)));
}
// Leaves ScriptEngine.paused as it was; a test that needs the paused state sets it directly.
void PauseScript() { Record(std::string("PauseScript")); }
void RestoreScriptPageSetup(FileRecord* file) {
  Record(std::string("RestoreScriptPageSetup") + " " + FileText(file));
}
void RestoreScriptFindRequests(FileRecord* file) {
  Record(std::string("RestoreScriptFindRequests") + " " + FileText(file));
}
void DefineScriptsDialog(FileRecord* file) {
  Record(std::string("DefineScriptsDialog") + " " + FileText(file));
}
void PerformScriptOfMenuItem(FileRecord* file, int16_t item) {
  Record(std::string("PerformScriptOfMenuItem") + " " + FileText(file) + " " +
         std::to_string(int(item)));
}
void PerformUndo(FileRecord* file) { Record(std::string("PerformUndo") + " " + FileText(file)); }
// Cut, copy, paste and select all each record their variant flag as 0 or 1; they touch no
// clipboard or selection.
void CutCommand(FileRecord* file, Boolean variant) {
  Record(std::string("CutCommand") + " " + FileText(file) + " " + std::to_string(int(variant)));
}
void CopyCommand(FileRecord* file, Boolean variant) {
  Record(std::string("CopyCommand") + " " + FileText(file) + " " + std::to_string(int(variant)));
}
void PasteCommand(FileRecord* file, Boolean variant) {
  Record(std::string("PasteCommand") + " " + FileText(file) + " " + std::to_string(int(variant)));
}
void PasteSpecialDialog(FileRecord* file) {
  Record(std::string("PasteSpecialDialog") + " " + FileText(file));
}
// The second argument is not recorded, so calls that differ only in it leave the same line.
void ClearCommand(FileRecord* file, uint8_t) { Record(std::string("ClearCommand") + " " + FileText(file)); }
void SelectAllContents(FileRecord* file, Boolean variant) {
  Record(std::string("SelectAllContents") + " " + FileText(file) + " " +
         std::to_string(int(variant)));
}
// The result is fixed and SetAnswer has no effect on it, unlike ImportRecordsCommand below.
Boolean ExportRecords(FileRecord* file) {
  Record(std::string("ExportRecords") + " " + FileText(file));
  return false;
}

Boolean ImportRecordsCommand(FileRecord* file) {
  Record(std::string("ImportRecordsCommand") + " " + FileText(file));
  return shellfakes::Answer("ImportRecordsCommand");
}
void ImportExportCommand(FileRecord* file, int16_t item) {
  Record(std::string("ImportExportCommand") + " " + FileText(file) + " " +
         std::to_string(int(item)));
}
void ObjectsMenuCommand(FileRecord* file, int16_t item) {
  Record(std::string("ObjectsMenuCommand") + " " + FileText(file) + " " +
         std::to_string(int(item)));
}
// No by default, so the caller takes the path on which no startup action ran.
Boolean RunStartupAction(Boolean atStartup) {
  Record(std::string("RunStartupAction") + " " + std::to_string(int(atStartup)));
  return shellfakes::Answer("RunStartupAction");
}
void CreateNewFile() { Record(std::string("CreateNewFile")); }
void OpenCommand(int16_t mode) {
  Record(std::string("OpenCommand") + " " + std::to_string(int(mode)));
}
void OpenReferencedFile(int16_t mode) {
  Record(std::string("OpenReferencedFile") + " " + std::to_string(int(mode)));
}
void PreferencesDialog() { Record(std::string("PreferencesDialog")); }
void ShowStatusAreaCommand(FileRecord* file) {
  Record(std::string("ShowStatusAreaCommand") + " " + FileText(file));
}
void PerformFindButton(FileRecord* file) {
  Record(std::string("PerformFindButton") + " " + FileText(file));
}
void CancelPausedScriptButton(FileRecord* file) {
  Record(std::string("CancelPausedScriptButton") + " " + FileText(file));
}
// No stack is kept. Whether each push was matched by a pop can only be seen from the order of the
// lines.
void PushHelpContext(uint16_t context) {
  Record(std::string("PushHelpContext") + " " + std::to_string(int(context)));
}
void PopHelpContext() { Record(std::string("PopHelpContext")); }
void ShowHelpTopic(int16_t item) {
  Record(std::string("ShowHelpTopic") + " " + std::to_string(int(item)));
}
void HalvardAboutBox() { Record(std::string("HalvardAboutBox")); }
// The frame's partners.
void NetworkPoll(int16_t flags) { Record("NetworkPoll " + std::to_string(flags)); }
void FlushPendingInvalidRegions() { Record("FlushPendingInvalidRegions"); }
void IdlePass() { Record("IdlePass"); }
// The key is recorded as its number and not as a character: key 13 without modifiers gives
// "StatusAreaKey file 13 0".
void StatusAreaKey(FileRecord* file, int16_t key, uint16_t modifiers) {
  Record("StatusAreaKey " + FileText(file) + " " + std::to_string(key) + " " +
         std::to_string(modifiers));
}
void ReloadFileFontTable(FileRecord* file) { Record("ReloadFileFontTable " + FileText(file)); }
void InvalidateWholeWindow(FileRecord* file) { Record("InvalidateWholeWindow " + FileText(file)); }

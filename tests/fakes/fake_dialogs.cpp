// The dialog toolkit, recorded.
#include "dialogs.h"
#include "fakes.h"
#include "toolkit_fakes.h"

// The one dialog the fake hands out; callers only compare it with nil.
struct FakeDialog {
  // Template of the latest successful open, kept so that ShowDialog can log it.
  int16_t templateId;
};

namespace fakes {

namespace {
// Items that ModalDialog will report, taken from the front.
std::deque<int16_t> gItems;
// When false, GetNewDialog and OpenDialog return null, which lets a test take the caller's failure
// path.
bool gDialogAvailable = true;
std::string gParam0;
std::string gParamsAfterFirst[3];  // ^1 .. ^3
std::map<int16_t, std::string> gItemTexts;
// Both ways of opening share this object, so a second open overwrites the first one's template
// number and yields the same pointer.
FakeDialog gDialog;
bool gActive = true;
std::map<int16_t, int16_t> gKinds;
std::deque<int16_t> gStepHits;
std::function<void(int16_t)> gModalHook;
// The cast gives callers an opaque identity. What it points to is a FakeDialog, so it must not be
// read as a real dialog record.
DialogPtr TheDialog() { return reinterpret_cast<DialogPtr>(&gDialog); }
}  // namespace

std::deque<int16_t>& ModalItems() { return gItems; }
void SetDialogAvailable(bool available) { gDialogAvailable = available; }
std::string& ParamText0() { return gParam0; }
std::map<int16_t, std::string>& ItemTexts() { return gItemTexts; }

void SetApplicationActive(bool active) { gActive = active; }
std::map<int16_t, int16_t>& DialogItemKinds() { return gKinds; }
std::deque<int16_t>& StepHits() { return gStepHits; }
std::function<void(int16_t)>& ModalDialogHook() { return gModalHook; }

// Puts back the state that tests can change, including the hook, which could otherwise run in a
// later test with captured references that are gone. The template number stays until the next
// open.
void ResetDialogs() {
  gActive = true;
  gKinds.clear();
  gStepHits.clear();
  gModalHook = nullptr;
  gItems.clear();
  gDialogAvailable = true;
  gParam0.clear();
  for (std::string& param : gParamsAfterFirst) param.clear();
  gItemTexts.clear();
}

// fakes::Reset clears the dialogs too whenever this file is linked.
const bool gResetRegistered = (ResetDialogsHook() = ResetDialogs, true);

}  // namespace fakes

using fakes::Log;

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3) {
  fakes::ParamText0() = fakes::Text(p0);
  fakes::gParamsAfterFirst[0] = fakes::Text(p1);
  fakes::gParamsAfterFirst[1] = fakes::Text(p2);
  fakes::gParamsAfterFirst[2] = fakes::Text(p3);
  Log().push_back("ParamText " + fakes::Text(p0) + "|" + fakes::Text(p1) + "|" + fakes::Text(p2) +
                  "|" + fakes::Text(p3));
}

// The request is logged before availability is checked, so a failed open appears in the log too.
DialogPtr GetNewDialog(int16_t templateId, uint16_t flags) {
  Log().push_back("GetNewDialog " + std::to_string(templateId) + " " + std::to_string(flags));
  if (!fakes::gDialogAvailable) return nullptr;
  fakes::gDialog.templateId = templateId;
  return fakes::TheDialog();
}

// A null dialog is logged as template 0 instead of being dereferenced.
void ShowDialog(DialogPtr dialog) {
  Log().push_back(
      "ShowDialog " +
      std::to_string(dialog ? reinterpret_cast<FakeDialog*>(dialog)->templateId : 0));
}

// With 3 and 2 queued, successive calls report 3, 2 and then 1 for as long as the queue stays
// empty. A null dialog also reports 1 and leaves the queue untouched.
void ModalDialog(DialogPtr dialog, int16_t* itemHit) {
  int16_t item = 1;
  if (dialog != nullptr && !fakes::gItems.empty()) {
    item = fakes::gItems.front();
    fakes::gItems.pop_front();
  }
  // The hook runs before the hit is stored or logged, so it can fill in item texts as a user would
  // before the caller reacts. Lines it logs come ahead of this call's own. It gets the item by
  // value and cannot change which one is reported.
  if (fakes::gModalHook) fakes::gModalHook(item);
  *itemHit = item;
  Log().push_back("ModalDialog " + std::to_string(item));
}

void DisposeDialog(DialogPtr* dialog) {
  Log().push_back("DisposeDialog");
  *dialog = nullptr;
}

DialogPtr OpenDialog(int16_t templateId, uint16_t flags) {
  Log().push_back("OpenDialog " + std::to_string(templateId));
  if (!fakes::gDialogAvailable) return nullptr;
  fakes::gDialog.templateId = templateId;
  return fakes::TheDialog();
}

// Takes the pointer by value, so the caller's copy keeps its value, whereas DisposeDialog sets it
// to null.
void CloseDialog(DialogPtr) { Log().push_back("CloseDialog"); }

void SetEditItemOptions(int16_t item, uint16_t options) {
  Log().push_back("SetEditItemOptions " + std::to_string(item) + " " + std::to_string(options));
}

void SetAlertIconItem(int16_t item, int16_t kind) {
  Log().push_back("SetAlertIconItem " + std::to_string(item) + " " + std::to_string(kind));
}

void AlertBeep(int16_t kind) { Log().push_back("AlertBeep " + std::to_string(kind)); }

// The text goes into the map that GetIText and GetDialogItemText read, so a caller gets back what
// it set.
void SetIText(int16_t item, ConstStr255Param text) {
  fakes::ItemTexts()[item] = fakes::Text(text);
  Log().push_back("SetIText " + std::to_string(item) + " " + fakes::Text(text));
}

// Uses its own queue, separate from ModalDialog's, and does not run the hook. When the queue is
// empty it returns false without writing itemHit, so the caller must test the result first.
bool ModalDialogStep(DialogPtr, void*, int16_t* itemHit) {
  if (fakes::gStepHits.empty()) {
    Log().push_back("ModalDialogStep none");
    return false;
  }
  *itemHit = fakes::gStepHits.front();
  fakes::gStepHits.pop_front();
  Log().push_back("ModalDialogStep " + std::to_string(*itemHit));
  return true;
}

void SetDialogDefaultItems(int16_t defaultItem, int16_t cancelItem) {
  Log().push_back("SetDialogDefaultItems " + std::to_string(defaultItem) + " " +
                  std::to_string(cancelItem));
}

// Logs the texts without storing them; GetParamTexts keeps returning those last given to
// ParamText.
void ParamTextRedraw(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2,
                     ConstStr255Param p3) {
  Log().push_back("ParamTextRedraw " + fakes::Text(p0) + "|" + fakes::Text(p1) + "|" +
                  fakes::Text(p2) + "|" + fakes::Text(p3));
}

// Writes length-prefixed strings: "ab" becomes 2, 'a', 'b'. All four buffers must be non-null and
// have room for 256 bytes.
void GetParamTexts(Str255 p0, Str255 p1, Str255 p2, Str255 p3) {
  unsigned char* out[4] = {p0, p1, p2, p3};
  for (int k = 0; k < 4; ++k) {
    // The first text is held apart from the others, hence the shift by one: k = 3 reads element 2
    // of the array.
    const std::string& s = k == 0 ? fakes::ParamText0() : fakes::gParamsAfterFirst[k - 1];
    // The length must fit in one byte, so a text of 300 characters is cut to 255.
    out[k][0] = uint8_t(s.size() > 255 ? 255 : s.size());
    for (int i = 0; i < out[k][0]; ++i) out[k][i + 1] = uint8_t(s[size_t(i)]);
  }
}

bool ApplicationActive() { return fakes::gActive; }

// Items the test has given no kind are reported as kNoSuchItem, so a test must register those the
// code should find.
int16_t GetDialogItemKind(DialogPtr, int16_t item) {
  auto it = fakes::gKinds.find(item);
  return it == fakes::gKinds.end() ? kNoSuchItem : it->second;
}

void GetDialogItemText(DialogPtr, int16_t item, Str255 text) {
  // Looking up with find keeps a read from adding an empty entry to the map that tests inspect. An
  // item never set reads as an empty string.
  auto it = fakes::ItemTexts().find(item);
  std::string s = it == fakes::ItemTexts().end() ? "" : it->second;
  text[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  for (int i = 0; i < text[0]; ++i) text[i + 1] = uint8_t(s[size_t(i)]);
}

// Shares its storage with SetIText; the differing log line shows which call was made.
void SetDialogItemText(DialogPtr, int16_t item, ConstStr255Param text) {
  fakes::ItemTexts()[item] = fakes::Text(text);
  Log().push_back("SetDialogItemText " + std::to_string(item) + " " + fakes::Text(text));
}

void HideDialogItemAway(DialogPtr, int16_t item) {
  Log().push_back("HideDialogItemAway " + std::to_string(item));
}

// The limit is logged but not applied, so stored text keeps its full length.
void LimitDialogItemText(DialogPtr, int16_t item, int16_t maximum) {
  Log().push_back("LimitDialogItemText " + std::to_string(item) + " " + std::to_string(maximum));
}

// The null dialog is harmless because GetDialogItemText ignores that argument.
void GetIText(int16_t item, Str255 text) { GetDialogItemText(nullptr, item, text); }

void EnableDItem(int16_t item, bool enable) {
  Log().push_back("EnableDItem " + std::to_string(item) + " " + (enable ? "1" : "0"));
}

void SetPasswordItem(int16_t item, int16_t maximum) {
  Log().push_back("SetPasswordItem " + std::to_string(item) + " " + std::to_string(maximum));
}

void DisableDialogClose(DialogPtr) { Log().push_back("DisableDialogClose"); }

void UpdateDialogNow(DialogPtr) { Log().push_back("UpdateDialogNow"); }

void InstallProgressItem(DialogPtr, int16_t item, int32_t first, int32_t last) {
  Log().push_back("InstallProgressItem " + std::to_string(item) + " " + std::to_string(first) +
                  " " + std::to_string(last));
}

void SetProgressItemRange(DialogPtr, int16_t item, int32_t first, int32_t last) {
  Log().push_back("SetProgressItemRange " + std::to_string(item) + " " + std::to_string(first) +
                  " " + std::to_string(last));
}

void SetProgressItemValue(DialogPtr, int16_t item, int32_t value) {
  Log().push_back("SetProgressItemValue " + std::to_string(item) + " " + std::to_string(value));
}

// Hiding and showing leave an item's stored text and kind as they were.
void HideDItem(DialogPtr, int16_t item) { Log().push_back("HideDItem " + std::to_string(item)); }
void ShowDItem(DialogPtr, int16_t item) { Log().push_back("ShowDItem " + std::to_string(item)); }

// The dialog toolkit, recorded.
#include "dialogs.h"
#include "fakes.h"

struct DialogRecord {
  int16_t templateId;
};

namespace fakes {

namespace {
std::deque<int16_t> gItems;
bool gDialogAvailable = true;
std::string gParam0;
std::map<int16_t, std::string> gItemTexts;
DialogRecord gDialog;
}  // namespace

std::deque<int16_t>& ModalItems() { return gItems; }
void SetDialogAvailable(bool available) { gDialogAvailable = available; }
std::string& ParamText0() { return gParam0; }
std::map<int16_t, std::string>& ItemTexts() { return gItemTexts; }

void ResetDialogs() {
  gItems.clear();
  gDialogAvailable = true;
  gParam0.clear();
  gItemTexts.clear();
}

}  // namespace fakes

using fakes::Log;

void ParamText(ConstStr255Param p0, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3) {
  fakes::ParamText0() = fakes::Text(p0);
  Log().push_back("ParamText " + fakes::Text(p0) + "|" + fakes::Text(p1) + "|" + fakes::Text(p2) +
                  "|" + fakes::Text(p3));
}

DialogPtr GetNewDialog(int16_t templateId, uint16_t flags) {
  Log().push_back("GetNewDialog " + std::to_string(templateId) + " " + std::to_string(flags));
  if (!fakes::gDialogAvailable) return nullptr;
  fakes::gDialog.templateId = templateId;
  return &fakes::gDialog;
}

void ShowDialog(DialogPtr dialog) {
  Log().push_back("ShowDialog " + std::to_string(dialog ? dialog->templateId : 0));
}

void ModalDialog(DialogPtr dialog, int16_t* itemHit) {
  int16_t item = 1;
  if (dialog != nullptr && !fakes::gItems.empty()) {
    item = fakes::gItems.front();
    fakes::gItems.pop_front();
  }
  *itemHit = item;
  Log().push_back("ModalDialog " + std::to_string(item));
}

void DisposeDialog(DialogPtr* dialog) {
  Log().push_back("DisposeDialog");
  *dialog = nullptr;
}

void SetAlertIconItem(int16_t item, int16_t kind) {
  Log().push_back("SetAlertIconItem " + std::to_string(item) + " " + std::to_string(kind));
}

void AlertBeep(int16_t kind) { Log().push_back("AlertBeep " + std::to_string(kind)); }

void SetIText(int16_t item, ConstStr255Param text) {
  fakes::ItemTexts()[item] = fakes::Text(text);
  Log().push_back("SetIText " + std::to_string(item) + " " + fakes::Text(text));
}

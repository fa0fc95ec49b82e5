// The relationship pop-up of dialogs (menu 12000 + the dialog item): "Current File (...)"
// when asked, the file's relationships in list order and "Define Relationships...".
#include <cstring>

#include "container_values.h"
#include "file_paths.h"
#include "pstring.h"
#include "relationship_dialogs.h"
#include "tb_resources.h"

namespace {

// Builds a dialog's relationship menu and turns the chosen item's number back into a relationship
// id. CreateRelationshipPopup fills the menu, attaches it to the dialog item and selects the
// starting id; HandleRelationshipPopup reads the choice afterwards, and on the last item runs the
// definition dialog and fills the same menu again. Items are told apart by position, so both calls
// need the same withCurrentFile. The id last selected is also kept in the file's
// popupRelationshipId.
constexpr int16_t kPopupStrings = 900, kDefineText = 1, kCurrentFileOpen = 3, kCurrentFileClose = 4;
const unsigned char kPlaceholder[] = "\x01x";
const unsigned char kSeparator[] = "\x01-";

// The pop-up's dialog made current while its item is used (nil: the current one stays).
class UsingDialog {
 public:
  explicit UsingDialog(DialogPtr dialog) : set_(dialog != nullptr) {
    if (set_) previous_ = SetCurrentDialog(dialog);
  }
  ~UsingDialog() {
    if (set_) SetCurrentDialog(previous_);
  }
  UsingDialog(const UsingDialog&) = delete;
  UsingDialog& operator=(const UsingDialog&) = delete;

 private:
  bool set_;
  DialogPtr previous_ = nullptr;
};

bool SameId(ConstStr255Param a, ConstStr255Param b) {
  return a[0] == b[0] && EqualBytes(a + 1, b + 1, a[0]);
}

// The item is added as a placeholder and then set, because the Menu Manager reads some punctuation
// in appended text as commands, while SetItem takes a title as it stands.
void AppendText(MenuHandle menu, ConstStr255Param text) {
  M_AppendMenu(menu, kPlaceholder);
  SetItem(menu, CountMItems(menu), text);
}

void FillMenu(MenuHandle menu, Boolean withCurrentFile, FileRecord* file) {
  // From the last item down, so that the numbers still to be deleted do not shift.
  for (int16_t n = CountMItems(menu); n > 0; --n) DelMenuItem(menu, n);
  if (withCurrentFile) {
    Str255 text, part;
    GetIndString(text, kPopupStrings, kCurrentFileOpen);
    GetFileSpecTitle(&file->spec, part);
    PStrAppend(text, part);
    GetIndString(part, kPopupStrings, kCurrentFileClose);
    PStrAppend(text, part);
    AppendText(menu, text);
    M_AppendMenu(menu, kSeparator);
  }
  // Comparing the count before and after shows whether any relationship was added; with none, the
  // second separator is left out.
  const int16_t before = CountMItems(menu);
  int16_t named = 0;
  AppendDefinitionNamesToMenu(file, kRelationshipClass, menu, nullptr, &named);
  if (CountMItems(menu) > before) M_AppendMenu(menu, kSeparator);
  Str255 define;
  GetIndString(define, kPopupStrings, kDefineText);
  AppendText(menu, define);
  // A disabled item still keeps the last place, by which HandleRelationshipPopup recognises it.
  if (!MayDefineRelationships(file)) DisableItem(menu, CountMItems(menu));
}

// The field is cleared first, so a nil or overlong id is remembered as empty and nothing of a
// longer earlier id stays behind.
void Remember(FileRecord* file, ConstStr255Param id) {
  std::memset(file->popupRelationshipId, 0, sizeof file->popupRelationshipId);
  if (id != nullptr && id[0] <= kRelationshipIdMax)
    std::memcpy(file->popupRelationshipId, id, size_t(id[0]) + 1);
}

void Select(DialogPtr dialog, int16_t item, FileRecord* file, ConstStr255Param id,
            Boolean withCurrentFile) {
  {
    UsingDialog using_(dialog);
    SetPopupItemValue(item, RelationshipPopupItem(file, id, withCurrentFile));
  }
  Remember(file, id);
}

}  // namespace

void CreateRelationshipPopup(ConstStr255Param id, Boolean withCurrentFile, MenuHandle* menu,
                             DialogPtr dialog, int16_t item, FileRecord* file) {
  *menu = nullptr;
  if (file == nullptr) return;
  *menu = ML_NewMenu(int16_t(kRelationshipPopupMenuBase + item), kPlaceholder);
  if (*menu == nullptr) return;
  FillMenu(*menu, withCurrentFile, file);
  {
    UsingDialog using_(dialog);
    InstallPopupMenuItem(item, 1, 0, *menu, 0, false, true);
  }
  Select(dialog, item, file, id, withCurrentFile);
}

Boolean HandleRelationshipPopup(StringPtr id, Boolean withCurrentFile, MenuHandle menu,
                                DialogPtr dialog, int16_t item, FileRecord* file) {
  if (file == nullptr || menu == nullptr) return false;
  int16_t chosen = 0;
  {
    UsingDialog using_(dialog);
    chosen = GetPopupItemValue(item);
  }
  Str255 was;
  PStrCopy(id, was);
  if (chosen == CountMItems(menu)) {
    // The last item: define relationships, then show what the dialog left selected.
    FileRecord* relatedBefore = nullptr;
    // Taken before the dialog runs: a relationship can keep its id and yet lead to another file
    // afterwards, which also counts as a change.
    GetRelatedFile(file, was, false, &relatedBefore);
    unsigned char selected[8] = {0};
    if (was[0] <= kRelationshipIdMax) std::memcpy(selected, was, size_t(was[0]) + 1);
    DefineRelationships(file, selected);
    FileRecord* relatedAfter = nullptr;
    if (ResolveRelationship(file, selected, &relatedAfter, nullptr, nullptr, nullptr, 0) == 103) {
      // The relationship is gone: the first thing the pop-up offers instead.
      selected[0] = 0;
      // With a current-file item the empty id stands for the file itself; without one the first
      // relationship is tried.
      if (!withCurrentFile) RelationshipIdAtPopupItem(file, 1, false, selected);
      ResolveRelationship(file, selected, &relatedAfter, nullptr, nullptr, nullptr, 0);
    }
    FillMenu(menu, withCurrentFile, file);
    PStrCopy(selected, id);
    Select(dialog, item, file, id, withCurrentFile);
    return !SameId(id, was) || relatedAfter != relatedBefore;
  }
  Str255 picked;
  if (!RelationshipIdAtPopupItem(file, chosen, withCurrentFile, picked)) {
    Select(dialog, item, file, was, withCurrentFile);  // a separator: the choice stays
    return false;
  }
  PStrCopy(picked, id);
  Remember(file, id);
  return !SameId(id, was);
}

void DisposeRelationshipPopup(MenuHandle* menu) {
  if (*menu == nullptr) return;
  // The id is read from the menu while it still exists, so the menu leaves the menu list before it
  // is disposed of.
  ML_DeleteMenu(GetMenuID(*menu));
  M_DisposeMenu(*menu);
  *menu = nullptr;
}

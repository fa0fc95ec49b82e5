// Portal Setup (8100): the relationship a portal shows, its rows, scroll bar, alternate
// row fill and whether its records may be deleted.
#include <algorithm>
#include <cstring>

#include "apply_to_selection.h"
#include "default_format.h"
#include "dialogs.h"
#include "format_dialogs.h"
#include "format_swatches.h"
#include "pending_services.h"
#include "relationship_dialogs.h"

namespace {

constexpr int16_t kOK = 1, kCancel = 2;
constexpr int32_t kMostRows = 1000;

// The colour and pattern items need both a relationship and the alternate box ticked, so this runs
// again after each item handled in the dialog loop.
void EnableItems(const unsigned char* relationship) {
  const bool chosen = relationship[0] != 0;
  for (int16_t item : {kOK, kPortalDeletion, kPortalScrollBar, kPortalAlternate, kPortalShowLabel, kPortalRowsUnit})
    EnableDItem(item, chosen);
  EnableEditItem(kPortalRows, chosen);
  const bool alternate = chosen && IsItemChecked(kPortalAlternate);
  EnableDItem(kPortalColour, alternate);
  EnableDItem(kPortalPattern, alternate);
}

}  // namespace

// Edits format through the dialog and returns true only for OK. Until then the choices live in
// local copies and in the dialog items, so Cancel or a failed set-up leaves format as it was.
Boolean PortalSetupDialog(FileRecord* file, DefaultFormat* format) {
  DialogPtr dialog = GetNewDialog(kPortalSetupDialog, 0);
  if (dialog == nullptr) return false;
  // The swatches work on this copy of the fill, which is written back to format after OK.
  ObjectFillFormat alternate{format->alternateFill.pattern, ColorRefOf(format->alternateFill.colour)};
  FormatSwatchSet* swatches =
      NewFormatSwatches(dialog, kPortalColour, kPortalPattern, 0, kPortalSample, &alternate, nullptr);
  Str255 relationship;
  // A stored length above 5 is treated as no relationship, which also bounds the copy below.
  const uint8_t length = format->portalRelationship[0] <= 5 ? format->portalRelationship[0] : 0;
  relationship[0] = length;
  std::memcpy(relationship + 1, format->portalRelationship + 1, length);
  MenuHandle relationships = nullptr;
  CreateRelationshipPopup(relationship, false, &relationships, dialog, kPortalRelationship, file);
  // The item calls that follow name no dialog and act on the current one, so it is set here and
  // again after the modal call and the popup handling.
  SetCurrentDialog(dialog);
  // A relationship that no longer exists shows as no choice.
  if (GetPopupItemValue(kPortalRelationship) == 0) relationship[0] = 0;
  // Shown within its range, so that a new format's 0 rows is taken as 1.
  SetEditItemLongRange(kPortalRows, std::clamp<int32_t>(format->portalRows, 1, kMostRows), 1, kMostRows);
  SelectItemText(kPortalRows, 0, 32767);
  SetItemChecked(kPortalDeletion, (format->portalFlags & kPortalDeletionFlag) != 0);
  SetItemChecked(kPortalScrollBar, (format->portalFlags & kPortalScrollBarFlag) != 0);
  SetItemChecked(kPortalAlternate, (format->portalFlags & kPortalAlternateFlag) != 0);
  SetDialogDefaultItems(kOK, kCancel);
  // Starting from Cancel lets a failed set-up skip the loop, pass through the same disposal and
  // return false.
  int16_t item = kCancel;
  if (swatches != nullptr && !DialogSetUpFailed(dialog)) {
    ShowFormatInSwatches(dialog, swatches, kSwatchFill);
    EnableItems(relationship);
    ShowDialog(dialog);
    for (;;) {
      ModalDialog(dialog, &item);
      if (item == kCancel) break;
      if (item == kOK) {
        // OK without a relationship does not close the dialog, so an accepted format always names
        // one.
        if (relationship[0] == 0) continue;
        break;
      }
      if (item == kPortalRelationship)
        HandleRelationshipPopup(relationship, false, relationships, dialog, kPortalRelationship, file);
      SetCurrentDialog(dialog);
      if (item == kPortalColour || item == kPortalPattern) TrackFormatSwatch(dialog, swatches, kSwatchFill, item);
      EnableItems(relationship);
    }
  }
  SetCurrentDialog(dialog);
  if (item == kOK) {
    // Read clamped to 1 .. 1000.
    format->portalRows = int16_t(GetItemLong(kPortalRows));
    // Only the three bits shown in the dialog are cleared and set again; other bits in portalFlags
    // survive.
    uint16_t flags = format->portalFlags & ~(kPortalDeletionFlag | kPortalScrollBarFlag | kPortalAlternateFlag);
    if (IsItemChecked(kPortalDeletion)) flags |= kPortalDeletionFlag;
    if (IsItemChecked(kPortalScrollBar)) flags |= kPortalScrollBarFlag;
    if (IsItemChecked(kPortalAlternate)) flags |= kPortalAlternateFlag;
    format->portalFlags = flags;
    format->alternateFill.pattern = alternate.pattern;
    format->alternateFill.colour = ColorValueOf(alternate.color);
    // Cleared first so that a shorter key leaves nothing of a longer one: going from 5 bytes to 2
    // leaves bytes 3 to 5 zero.
    std::memset(format->portalRelationship, 0, sizeof format->portalRelationship);
    std::memcpy(format->portalRelationship, relationship, size_t(relationship[0]) + 1);
  }
  DisposeRelationshipPopup(&relationships);
  DisposeFormatSwatches(swatches);
  DisposeDialog(&dialog);
  return item == kOK;
}

// The dialog works on a copy, so a cancelled set-up changes neither the default format nor the
// selection. After OK the new default is stored before the attribute is applied to the selected
// objects.
Boolean DoPortalSetup(FileRecord* file) {
  DefaultFormat copy = gDefaultFormat;
  if (!PortalSetupDialog(file, &copy)) return false;
  gDefaultFormat = copy;
  ApplyToSelection(file, kPortalSetupAttribute, 1);
  return true;
}

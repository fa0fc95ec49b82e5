/*
 * Decides which menu items are enabled, checked or renamed, without touching a menu. Each rules
 * function reads the snapshot and writes into a MenuRules table, where one bit set records that an
 * item was decided and a second one records how. Later calls override earlier ones, so the
 * functions first decide wide ranges and then refine them, and the order of their blocks matters.
 * Items that no call names stay undecided and keep their present state when the table is applied.
 */
#include "menu_rules.h"

#include <initializer_list>

#include "file_record.h"
#include "script_catalog.h"

// Records both that the item is decided and the value, so the last call wins. Enable(3, true)
// followed by Enable(3, false) leaves bit 3 set in enableSet and clear in enabled, which disables
// the item.
void MenuItemRules::Enable(int16_t item, bool on) {
  if (item < 0 || item > 31) return;  // items above 31 count as enabled
  const uint32_t bit = 1u << item;
  enableSet |= bit;
  if (on)
    enabled |= bit;
  else
    enabled &= ~bit;
}

// Both ends are included; a first above last decides nothing.
void MenuItemRules::EnableRange(int16_t first, int16_t last, bool on) {
  for (int16_t item = first; item <= last; ++item) Enable(item, on);
}

// Starts at 1 because item 0 is the menu itself, which has no check mark.
void MenuItemRules::Check(int16_t item, bool on) {
  if (item < 1 || item > 31) return;
  const uint32_t bit = 1u << item;
  checkSet |= bit;
  if (on)
    checked |= bit;
  else
    checked &= ~bit;
}

// False for an undecided item as well as for a disabled one; IsDecided tells the two apart.
Boolean MenuItemRules::IsEnabled(int16_t item) const {
  return item >= 0 && item <= 31 && (enableSet & enabled & (1u << item)) != 0;
}

Boolean MenuItemRules::IsDecided(int16_t item) const {
  return item >= 0 && item <= 31 && (enableSet & (1u << item)) != 0;
}

Boolean MenuItemRules::IsChecked(int16_t item) const {
  return item >= 1 && item <= 31 && (checkSet & checked & (1u << item)) != 0;
}

// Keeps one rule per item: a later rule replaces the earlier one in place. A rule for a further
// item is dropped once the array is full.
void MenuItemRules::Text(const MenuTextRule& rule) {
  for (int16_t i = 0; i < textCount; ++i)
    if (texts[i].item == rule.item) {
      texts[i] = rule;
      return;
    }
  if (textCount < int16_t(sizeof texts / sizeof texts[0])) texts[textCount++] = rule;
}

namespace {

// Commands that need room for another window are enabled up to 49 open windows and disabled from
// 50 on.
constexpr int16_t kMaxDocumentWindows = 50;

bool In(uint8_t context, std::initializer_list<uint8_t> set) {
  for (uint8_t c : set)
    if (c == context) return true;
  return false;
}

bool Has(uint16_t privileges, uint16_t bit) { return (privileges & bit) != 0; }

bool LayoutMayChange(const MenuRuleState& s) {
  return !(s.viewOptions & (kViewNoLayoutAccess | kViewLayoutReadOnly));
}

bool NoLayoutAccess(const MenuRuleState& s) { return (s.viewOptions & kViewNoLayoutAccess) != 0; }

// Layout-mode design work: privilege bit 3 on a writable file whose layout may change.
bool MayDesign(const MenuRuleState& s) {
  return Has(s.privileges, kPrivDesignLayouts) && !s.readOnly && LayoutMayChange(s);
}

bool Editable(const MenuRuleState& s) { return !s.editReadOnly; }

// Needs both a text-like activity and field kind 1 or 2, so an active container or portal row does
// not count as text editing.
bool EditingText(const MenuRuleState& s) {
  return (s.editActivity == kEditText || s.editActivity == kEditCheckBoxes ||
          s.editActivity == kEditPopUp) &&
         (s.editKind == 1 || s.editKind == 2);
}

MenuTextRule TextOf(int16_t item, int16_t list, int16_t index) {
  MenuTextRule t{};
  t.item = item;
  t.list1 = list;
  t.index1 = index;
  // Must be set by hand: a zeroed rule would hold number 0, and ComposeText would put "0" in front
  // of the text.
  t.number = -1;
  return t;
}

// Decides only the items whose bits are in the mask; the others keep earlier decisions.
void Mask(MenuItemRules& m, uint32_t mask, bool on) {
  for (int16_t item = 0; item <= 31; ++item)
    if (mask & (1u << item)) m.Enable(item, on);
}

// Builds a mask from item numbers, so Bits({11, 13, 19}) gives 0x82800. Items must lie in 0 to 31
// for the shift to be valid.
uint32_t Bits(std::initializer_list<int> items) {
  uint32_t mask = 0;
  for (int item : items) mask |= 1u << item;
  return mask;
}

// Import/Export (20); true when any of its items stays enabled.
bool ImportExportRules(const MenuRuleState& s, uint32_t fileMask, MenuItemRules& io) {
  // File item 13 opens this menu, so when the File mask already turns it off the menu goes off as
  // a whole.
  if (fileMask & (1u << 13)) {
    io.Enable(0, false);
    return false;
  }
  uint32_t off = 0;
  const bool layoutReadOnly = (s.viewOptions & kViewLayoutReadOnly) != 0;
  // Item 1 needs a writable file and layout, and either the right to create records or the right
  // to edit them with at least one record present.
  if (s.readOnly || layoutReadOnly ||
      !(Has(s.privileges, kPrivCreateRecords) ||
        (Has(s.privileges, kPrivEditRecords) && s.recordCount > 0)))
    off |= 1u << 1;
  const bool containerEdit = s.editActivity == kEditContainer && Editable(s);
  if (s.mode == kLayoutMode) {
    if (s.readOnly || layoutReadOnly || !Has(s.privileges, kPrivDesignLayouts)) off |= 1u << 2;
    off |= 1u << 3;
  } else {
    // Outside Layout mode items 2 and 3 need an editable container being edited, and item 3 needs
    // QuickTime as well.
    if (!containerEdit) off |= 1u << 2;
    if (!containerEdit || !s.quickTimePresent) off |= 1u << 3;
  }
  if (s.foundCount <= 0 || !Has(s.privileges, kPrivExport)) off |= 1u << 4;
  if (s.context == 9 || !s.hasFields) off |= (1u << 1) | (1u << 4);
  // 0x1E covers items 1 to 4. In context 9 bits 1 and 4 are off; with no container edit in Browse
  // mode 2 and 3 are off too, so the result is false and the caller disables File item 13.
  if ((off & 0x1E) == 0x1E) return false;
  io.Enable(0, true);
  io.EnableRange(1, 4, !s.scriptPaused);
  // Comes after the range, since it takes single items back out of it.
  Mask(io, off, false);
  return true;
}

}  // namespace

// The shared test for the text attribute menus, the Layout mode menus and keyboard items 11 to 14.
// Layout mode asks for the design privilege, Browse mode for a text edit that takes styles; the
// other modes give false.
Boolean TextFormattingAllowed(const MenuRuleState& s) {
  if (!s.hasFile || !In(s.context, {3, 6, 9}) || s.readOnly || !LayoutMayChange(s)) return 0;
  if (s.mode == kLayoutMode) return Has(s.privileges, kPrivDesignLayouts);
  if (s.mode == kBrowseMode) return s.editActivity == kEditText && s.textTakesStyles;
  return 0;
}

// Works in layers: context first, then what the file and its privileges forbid, then the texts of
// items 7 and 8, and last the overrides of context 7.
void FileMenuRules(const MenuRuleState& s, MenuRules* out) {
  MenuItemRules& file = out->menus[kFileMenuId];
  MenuItemRules& io = out->menus[20];
  MenuItemRules& access = out->menus[22];
  file.Enable(0, s.context != 4);
  const bool room = s.documentWindows < kMaxDocumentWindows;
  const bool withFile = In(s.context, {3, 6});
  for (int16_t item : {1, 2, 15, 18}) file.Enable(item, room);
  file.Enable(3, s.anyProgramWindow);
  file.Enable(17, true);
  file.Enable(13, In(s.context, {3, 6, 9}));
  for (int16_t item : {5, 6, 7, 8, 10, 11, 19}) file.Enable(item, withFile);
  file.Enable(14, room && withFile);

  if (s.hasFile && In(s.context, {3, 6, 8, 9})) {
    uint32_t mask = 0;
    if (NoLayoutAccess(s)) {
      mask = Bits({11, 13, 14, 19});
    } else {
      if (s.mode == kFindMode) mask |= Bits({11, 13, 19});
      if (s.isGuest) mask |= Bits({14});
      if (!Has(s.privileges, kPrivPrint)) mask |= Bits({11, 19});
    }
    // A paused script replaces the mask built so far instead of adding to it. The read-only and
    // privilege bits below are added afterwards, so they hold during a pause too.
    if (s.scriptPaused) mask = s.pauseForbidsContinue ? kPausedNoContinueFileMask : kPausedFileMask;
    if (s.readOnly) mask |= Bits({5, 6, 7});
    if (!Has(s.privileges, kPrivFullAccess)) mask |= Bits({5, 6});
    // Bit 0 is kept out because the menu as a whole was already decided by context above.
    Mask(file, mask & ~1u, false);
    if (!ImportExportRules(s, mask, io)) file.Enable(13, false);
  }

  if (s.hasFile) {
    MenuTextRule sharing = TextOf(8, kMenuTextList, (s.viewOptions & kViewSharedText) ? 18 : 19);
    file.Text(sharing);
    const bool sharable = s.isLocal && s.networkUp && !s.scriptPaused;
    // The check and the disabling share one condition. When it holds, the item's enabling stays as
    // the context decided it.
    file.Check(8, sharable);
    if (!sharable) file.Enable(8, false);

    // With full access to a local file item 7 becomes the parent of menu 22, hence the mark 22.
    // Otherwise it turns back into a plain item, so that ApplyOne removes the submenu link, and
    // menu 22 is disabled.
    if (Has(s.privileges, kPrivFullAccess) && s.isLocal && s.accessMenuExists) {
      MenuTextRule t = TextOf(7, kMenuTextList, 13);
      t.submenu = kTextOpensSubmenu;
      t.mark = 22;
      file.Text(t);
      access.Enable(0, true);
      access.EnableRange(1, 3, true);
    } else {
      MenuTextRule t = TextOf(7, kMenuTextList, 12);
      t.submenu = kTextPlainItem;
      file.Text(t);
      if (!s.keepsAccountText) file.Enable(7, false);
      access.Enable(0, false);
    }
  }

  // Comes last so that it overrides whatever was enabled above.
  if (s.context == 7) {
    for (int16_t item : {1, 2, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 18, 19, 20})
      file.Enable(item, false);
    if (s.pauseForbidsContinue) {
      file.Enable(3, false);
      file.Enable(17, false);
    }
    // Decided here because ModeMenuRules returns without deciding anything in context 7.
    out->menus[kModeMenuId].EnableRange(1, 4, false);
  }
}

void EditMenuRules(const MenuRuleState& s, MenuRules* out) {
  MenuItemRules& edit = out->menus[kEditMenuId];
  MenuItemRules& special = out->menus[10];
  MenuItemRules& spelling = out->menus[12];
  MenuItemRules& objects = out->menus[21];
  edit.Enable(0, s.context != 7);

  if (In(s.context, {1, 2, 8})) {
    edit.EnableRange(1, 19, false);
    edit.Enable(16, true);
  } else if (s.context == 4) {
    edit.Enable(1, false);
    edit.EnableRange(3, 19, false);
  } else if (s.context == 7) {
    edit.EnableRange(1, 19, false);
  } else if (s.hasFile) {
    const bool editable = Editable(s);
    const bool layout = s.mode == kLayoutMode;
    edit.Enable(1, s.undoKind != 0);
    // Starts these items disabled; the mode and edit blocks below turn on what applies.
    edit.EnableRange(3, 10, false);
    edit.EnableRange(17, 19, false);

    const bool containerActive = s.editActivity == kEditContainer;
    // Three ways lead here: editing text, an editable container, or Layout mode design work with
    // nothing being edited. Otherwise only the submenu's title is decided, as its items cannot be
    // reached.
    const bool specialOn = EditingText(s) || (containerActive && editable) ||
                           (layout && MayDesign(s) && s.editActivity == kEditNone);
    edit.Enable(12, specialOn);
    special.Enable(0, specialOn);
    if (specialOn) {
      const bool browseOrFind = s.mode == kBrowseMode || s.mode == kFindMode;
      // An indexed field passes at once. One without an index passes only if its file is writable
      // and automatic indexing is not turned off.
      const bool fromIndex = browseOrFind && (s.fieldKind == 1 || s.fieldKind == 2) &&
                             !s.fieldIsContainer &&
                             (s.fieldIndexed || (!s.fieldFileReadOnly && !s.fieldAutoIndexOff));
      special.Enable(1, fromIndex);
      // Find mode needs only an editable field whose file keeps a last record; Browse mode also
      // requires that the last record is not the current one.
      const bool lastRecord =
          editable && s.fieldFileKeepsLastRecord &&
          (s.mode == kFindMode || (s.mode == kBrowseMode && !s.lastRecordIsCurrent));
      special.Enable(2, lastRecord);
      special.Enable(15, lastRecord);
      for (int16_t item : {4, 5, 6})
        special.Enable(item, layout || (editable && !s.fieldIsContainer && EditingText(s)));
      for (int16_t item : {8, 9, 10, 11, 12, 14}) special.Enable(item, layout);
    }

    edit.Enable(13, !s.scriptPaused);
    objects.Enable(0, !s.scriptPaused);
    edit.Enable(16, !s.scriptPaused);

    if (layout) {
      if (MayDesign(s)) {
        for (int16_t item : {5, 6, 19}) edit.Enable(item, s.clipboardAny);
        edit.Enable(10, true);
        edit.Enable(17, true);
        for (int16_t item : {3, 4, 7, 9}) edit.Enable(item, s.objectsSelected);
      }
    } else if (s.mode == kFindMode) {
      if (!NoLayoutAccess(s)) edit.Enable(4, true);
    } else if (s.mode == kBrowseMode) {
      if (!s.scriptPaused && !NoLayoutAccess(s) && s.editActivity == kEditNone &&
          s.foundCount > 0) {
        edit.Enable(4, true);
        edit.Enable(18, true);
      }
    } else if (s.mode == kPreviewMode) {
      if (s.scriptRunning || s.previewPageOfWindow) edit.Enable(4, true);
    }

    // What is being edited has the final say over the mode: items 5, 6 and 19 are decided again
    // here, so the clipboard must hold data of the kind the target takes.
    if (containerActive) {
      for (int16_t item : {5, 6, 19}) edit.Enable(item, editable && s.clipboardContainer);
      if (s.containerHasValue || s.scriptRunning) {
        edit.Enable(4, true);
        if (editable) {
          edit.Enable(3, true);
          edit.Enable(7, true);
        }
      }
    } else if (EditingText(s)) {
      for (int16_t item : {5, 6, 19}) edit.Enable(item, editable && s.clipboardText);
      if (s.editActivity == kEditText) {
        edit.Enable(10, true);
        edit.Enable(17, true);
      }
      // Only plain text editing needs a selection; check boxes, pop-ups and a running script pass
      // without one. Item 4 leaves the field unchanged and so works in a read-only one, unlike 3
      // and 7.
      if (s.scriptRunning || s.textSelected || s.editActivity != kEditText) {
        edit.Enable(4, true);
        if (editable) {
          edit.Enable(3, true);
          edit.Enable(7, true);
        }
      }
    } else if (s.editActivity == kEditPortalRow) {
      edit.Enable(4, true);
    }

    const bool spellingOn = (s.mode == kBrowseMode && !NoLayoutAccess(s)) || (layout && MayDesign(s));
    edit.Enable(14, spellingOn);
    spelling.Enable(0, spellingOn);
    // These stay off without a main dictionary. Item 9 depends on the user dictionary alone.
    spelling.EnableRange(1, 3, false);
    spelling.Enable(5, false);
    if (s.mainDictionary) {
      spelling.Enable(1, s.textSelected && s.editActivity == kEditText);
      spelling.Enable(2, s.foundCount > 0 || layout);
      spelling.Text(TextOf(2, kMenuTextList, layout ? 17 : 16));
      spelling.Enable(3, s.mode == kBrowseMode && s.foundCount > 0);
      spelling.Enable(5, s.flaggedWordPending);
    }
    spelling.Enable(9, s.userDictionary);

    // Objects (21).
    objects.Enable(1, s.linksToUpdate);
    objects.Check(3, (s.viewOptions & kViewShowObjects) != 0);
    const bool insert = (layout && !s.readOnly && LayoutMayChange(s)) ||
                        ((s.mode == kBrowseMode || s.mode == kFindMode) && containerActive &&
                         editable);
    objects.Enable(2, insert);
  }

  // Undo's text by the undo kind and direction.
  if (s.hasFile && s.context != 1 && s.context != 2) {
    // Strings 1 to 3 of the list are the openings and the kinds follow from 4 on. Undo kind 2 as a
    // redo joins strings 2 and 5; kind 0 uses string 3 alone.
    MenuTextRule undo{};
    undo.item = 1;
    undo.number = -1;
    if (s.undoKind == 0) {
      undo.list1 = kUndoTextList;
      undo.index1 = 3;
    } else {
      undo.list1 = kUndoTextList;
      undo.index1 = s.undoIsRedo ? 2 : 1;
      undo.list2 = kUndoTextList;
      undo.index2 = int16_t(s.undoKind + 3);
    }
    edit.Text(undo);
  } else {
    edit.Text(TextOf(1, kUndoTextList, edit.IsEnabled(1) ? 1 : 3));
  }
  // Paste's text: the clipboard's data is named while Paste is enabled.
  MenuTextRule paste = TextOf(5, kPasteTextList, 1);
  // Reads the decision made above, so it must follow each Enable of item 5. An undecided item
  // counts as not enabled and gets the plain text.
  if (edit.IsEnabled(5)) {
    paste.clipboardName = 1;
    paste.list2 = kPasteTextList;
    paste.index2 = 2;
  }
  edit.Text(paste);
}

namespace {

// View option bit each item of the Show menu (24) is checked by; -1 none.
constexpr int8_t kShowBits[14] = {-1, 5, 8, 23, 4, 2, 3, -1, 11, 6, 10, 9, 12, 13};

// Fills menus 23 to 26, which serve Layout mode in place of the ordinary Mode menu. Their titles
// follow TextFormattingAllowed only for 24 and 25.
void LayoutModeMenuRules(const MenuRuleState& s, MenuRules* out) {
  const bool allowed = TextFormattingAllowed(s);
  MenuItemRules& mode = out->menus[23];
  mode.Enable(0, true);
  mode.Enable(2, s.recordCount > 0);
  // Everything from 6 to 15 starts off. Design rights on a writable file bring back 6, 7 and 15,
  // and 13 if the file is local; the others also need a layout that may change.
  mode.EnableRange(6, 15, false);
  if (Has(s.privileges, kPrivDesignLayouts) && !s.readOnly) {
    mode.Enable(13, s.isLocal);
    for (int16_t item : {6, 7, 15}) mode.Enable(item, true);
    if (LayoutMayChange(s)) {
      for (int16_t item : {10, 11, 14}) mode.Enable(item, true);
      mode.Enable(8, s.layoutCount > 1);
    }
  }
  mode.Check(3, true);

  MenuItemRules& show = out->menus[24];
  show.Enable(0, allowed);
  for (int16_t item = 1; item <= 13; ++item)
    if (kShowBits[item] >= 0) show.Check(item, (s.viewOptions >> kShowBits[item]) & 1u);

  MenuItemRules& arrange = out->menus[25];
  arrange.Enable(0, allowed);
  if (allowed) {
    arrange.EnableRange(3, 8, s.objectsSelected);
    arrange.Enable(1, s.selectedObjects > 1);
    // Bit n of the summary answers for item n. This replaces the decision the range above made for
    // item 4.
    for (int16_t item : {2, 4}) arrange.Enable(item, (s.arrangeSummary >> item) & 1u);
    arrange.Enable(10, s.objectsSelected && s.dragStateSet);
  }
  arrange.Check(13, (s.viewOptions >> 1) & 1u);

  MenuItemRules& format = out->menus[26];
  format.Enable(0, true);
  format.Enable(14, s.objectsSelected);
  format.Enable(19, s.objectsSelected);
  const int16_t summaryItems[] = {8, 9, 10, 11, 12, 13, 16, 17};
  if (!allowed) {
    for (int16_t item : summaryItems) format.Enable(item, false);
  } else if (!s.objectsSelected) {
    // With nothing selected item 8 is always on, and the others, except 13, need that no edit is
    // under way.
    format.Enable(8, true);
    for (int16_t item : {9, 10, 11, 12, 16, 17}) format.Enable(item, s.editActivity == kEditNone);
    format.Enable(13, (s.formatSummary >> 13) & 1u);
  } else {
    // The summary bits use the item numbers: 0x1100 enables 8 and 12 and disables the other six.
    for (int16_t item : summaryItems) format.Enable(item, (s.formatSummary >> item) & 1u);
  }
}

}  // namespace

// Layout mode is passed on to its own menus. For the other modes the checks and texts come first,
// then the items that depend on access, records and the current edit.
void ModeMenuRules(const MenuRuleState& s, MenuRules* out) {
  MenuItemRules& mode = out->menus[kModeMenuId];
  MenuItemRules& select = out->menus[5];
  if (!s.hasFile || !In(s.context, {3, 6, 8, 9})) return;
  if (s.mode == kLayoutMode) {
    LayoutModeMenuRules(s, out);
    return;
  }
  if (s.context == 8) {
    mode.Enable(0, false);
    select.Enable(0, false);
    return;
  }
  const bool modesOn = s.context != 9 && !(s.scriptPaused && s.pauseForbidsContinue);
  mode.EnableRange(1, 4, modesOn);
  // Must follow the range above, which would otherwise turn item 3 on again.
  if (!Has(s.privileges, kPrivDesignLayouts)) mode.Enable(3, false);
  // Checks and texts change only with the mode, so they are left undecided while the menu already
  // shows it.
  if (s.mode != s.lastShownMode) {
    mode.Check(1, s.mode == kBrowseMode);
    mode.Check(2, s.mode == kFindMode);
    mode.Check(4, s.mode == kPreviewMode);
    // Four consecutive strings serve items 6, 7, 8 and 15: strings 2 to 5 in Find mode, 6 to 9
    // otherwise. Item 15 thus gets string 5 or 9.
    const int16_t first = s.mode == kFindMode ? 2 : 6;
    const int16_t items[] = {6, 7, 8, 15};
    for (int i = 0; i < 4; ++i) mode.Text(TextOf(items[i], kMenuTextList, int16_t(first + i)));
  }

  if (NoLayoutAccess(s) || s.scriptPaused || s.context == 9) {
    select.Enable(0, false);
    mode.EnableRange(6, 17, false);
    return;
  }
  select.Enable(0, true);
  // Item 10 stays undecided; item 11 gets its own decision further down.
  mode.EnableRange(6, 9, false);
  mode.EnableRange(12, 17, false);
  const bool find = s.mode == kFindMode, browse = s.mode == kBrowseMode;
  select.Enable(1, find || s.foundIsSubset);
  select.Enable(2, browse);
  select.Enable(3, s.recordCount > 0 && s.lastFindHasCriteria);
  select.Enable(4, find);
  select.Enable(9, s.mode != kPreviewMode);
  select.Enable(10, s.mode != kPreviewMode);
  // Decides item 2 a second time, so modesOn has to be repeated or a forbidden mode change would
  // be allowed again.
  mode.Enable(2, s.recordCount > 0 && modesOn);
  mode.Enable(11, s.foundCount > 0 && !find);
  select.Enable(6, browse && s.foundCount > 0);
  select.Enable(7, browse && s.foundCount > 0);
  const bool listView = (s.viewByte & kViewByteList) != 0;
  select.Check(9, !listView);
  select.Check(10, listView);

  const bool fieldHere = s.editActivity == kEditText || s.editActivity == kEditCheckBoxes ||
                         s.editActivity == kEditPopUp || s.editActivity == kEditContainer;
  // Inside a field the field's own change counts, unless it is global; outside one the record's
  // does. A new record never enables the item here.
  if (!s.recordIsNew &&
      ((fieldHere && s.fieldChanged && !s.fieldIsGlobal) || (!fieldHere && s.recordModified)))
    mode.Enable(15, true);

  if (find) {
    for (int16_t item : {6, 7, 17}) mode.Enable(item, true);
    if (s.requestCount >= 2) {
      mode.Enable(8, true);
      mode.Enable(16, true);
    }
  } else if (browse && !s.readOnly && LayoutMayChange(s)) {
    // In a portal row items 7, 8 and 16 act on the related record, so the related file's
    // privileges and the relationship's settings decide instead of this file's.
    if (s.editActivity == kEditPortalRow) {
      mode.Enable(7, s.portalRowIsRelated && Has(s.relatedPrivileges, kPrivCreateRecords) &&
                         s.relationshipCreates);
      const bool del = s.portalRowIsRelated && Has(s.relatedPrivileges, kPrivDeleteRecords) &&
                       s.portalDeletes;
      mode.Enable(8, del);
      mode.Enable(16, del);
      // Turns item 15 off again even if a change enabled it above.
      for (int16_t item : {12, 13, 15}) mode.Enable(item, false);
      // A full adjustment runs before every command: New Record, Delete All and Sort
      // act on the found set, not on the row.
      for (int16_t item : {6, 9, 11}) mode.Enable(item, !s.fullAdjustment);
    } else {
      mode.Enable(6, Has(s.privileges, kPrivCreateRecords));
      mode.Enable(7, Has(s.privileges, kPrivCreateRecords) && s.foundCount > 0);
      // With an empty found set these keep the disabled state from the ranges above.
      if (s.foundCount > 0)
        for (int16_t item : {8, 9, 16}) mode.Enable(item, Has(s.privileges, kPrivDeleteRecords));
      if (s.editKind == 1 && s.editActivity != kEditNone) {
        mode.Enable(12, !s.editReadOnly && s.fieldKind == 1);
        mode.Enable(13, Has(s.privileges, kPrivEditRecords));
      }
    }
  }
}

namespace {

// Called only while formatting is allowed. A mixed attribute generally shows no check, and each
// menu's old checks are cleared so that none survives from an earlier selection.
void AttributeChecks(const MenuRuleState& s, MenuRules* out) {
  const MenuFormatSummary& f = s.format;
  MenuItemRules& font = out->menus[kFontMenuId];
  font.checkFontByName = !f.fontMixed && f.fontAvailable;
  // Exactly one of the two flags is set, so the Font menu is gone over either way and an outdated
  // check disappears.
  font.checkAllClear = !font.checkFontByName;

  MenuItemRules& size = out->menus[kSizeMenuId];
  for (int16_t item = 1; item <= 11; ++item)
    size.Check(item, !f.sizeMixed && s.sizeMenuPoints[item] == f.size);
  // Bit 6 of the paragraph word marks a size shown by item 14. Its text is the number followed by
  // string 10, so size 37 puts "37" in front.
  const bool custom = (f.paragraph & (1u << 6)) && !f.sizeMixed;
  size.Check(14, custom);
  if (custom) {
    MenuTextRule t = TextOf(14, kMenuTextList, 10);
    t.number = f.size;
    size.Text(t);
  }

  MenuItemRules& style = out->menus[14];
  // Bits each Style item checks by, as the Style menu sets them.
  static constexpr struct {
    int16_t item;
    uint16_t bits;
  } kStyleItems[] = {{2, 1u << 8},  {3, 1u << 9}, {4, 1u << 10}, {5, 1u << 6},
                     {6, 1u << 7},  {7, 1u << 13}, {8, 1u << 14}, {9, 1u << 0},
                     {10, 1u << 1}, {16, 1u << 2}, {17, 1u << 3}};
  for (int16_t item = 1; item <= 17; ++item) style.Check(item, false);
  // A mixed selection with no style bits shows nothing, while one with bits set still checks
  // those. Style 0 without mixing checks item 1, and 0x0300 checks items 2 and 3.
  if (!(f.styleMixed && f.style == 0)) {
    style.Check(1, f.style == 0);
    for (const auto& si : kStyleItems) style.Check(si.item, (f.style & si.bits) == si.bits);
    // Bits 4 and 5 together mean a third choice, item 14, and not two checks: 0x30 checks 14 only,
    // 0x10 checks 12 only.
    const bool upper = f.style & (1u << 4), lower = f.style & (1u << 5);
    if (upper && lower) {
      style.Check(14, true);
    } else {
      style.Check(12, upper);
      style.Check(13, lower);
    }
  }

  MenuItemRules& align = out->menus[15];
  for (int16_t item = 1; item <= 8; ++item) align.Check(item, false);
  if (!f.alignMixed) {
    // The low three bits hold the alignment; when all are clear item 4 is checked.
    const uint16_t a = f.paragraph & 7;
    align.Check(1, a & 1);
    align.Check(2, a & 2);
    align.Check(3, a & 4);
    align.Check(4, a == 0);
  }
  const bool layout = s.mode == kLayoutMode;
  align.EnableRange(6, 8, layout);
  // Bits 7 and 8 hold a second alignment used in Layout mode only; with neither set item 6 is
  // checked.
  if (layout && !f.secondAlignMixed) {
    const bool b7 = f.paragraph & (1u << 7), b8 = f.paragraph & (1u << 8);
    align.Check(6, !b7 && !b8);
    align.Check(7, b7);
    align.Check(8, b8);
  }

  MenuItemRules& spacing = out->menus[19];
  for (int16_t item = 1; item <= 4; ++item) spacing.Check(item, false);
  // Item 4 stands for spacing that is neither single nor double; item 3 only ever has its check
  // cleared.
  if (!f.spacingMixed) {
    const bool single = f.paragraph & (1u << 3), dbl = f.paragraph & (1u << 4);
    spacing.Check(1, single);
    spacing.Check(2, dbl);
    spacing.Check(4, !single && !dbl);
  }

  MenuItemRules& color = out->menus[18];
  for (int16_t item = 1; item <= 31; ++item) color.Check(item, false);
  if (!f.colorMixed && f.colorItem > 0) color.Check(f.colorItem, true);
}

}  // namespace

// The unit checks come before the file test, so they are right with no document open. Codes 2, 0
// and 1 check items 1, 2 and 3.
void FormatMenuRules(const MenuRuleState& s, MenuRules* out) {
  MenuItemRules& units = out->menus[27];
  units.Check(1, s.unitCode == 2);
  units.Check(2, s.unitCode == 0);
  units.Check(3, s.unitCode == 1);
  if (!s.hasFile || !In(s.context, {3, 6, 9})) return;
  const bool allowed = TextFormattingAllowed(s);
  for (int16_t id : {11, 13, 14, 15, 18, 19}) out->menus[id].Enable(0, allowed);
  // Layout mode keeps items 1 to 6 in menu 26, whose other items LayoutModeMenuRules decides; the
  // other modes use menu 6.
  if (s.mode == kLayoutMode) {
    out->menus[26].EnableRange(1, 6, allowed);
  } else {
    MenuItemRules& format = out->menus[6];
    format.Enable(0, s.mode != kPreviewMode && !NoLayoutAccess(s));
    format.EnableRange(1, 6, allowed);
    format.Enable(8, allowed);
    if (s.useSystemFormatsItem) {
      format.Enable(11, (s.viewOptions & kViewOwnFormats) != 0);
      format.Check(11, (s.viewOptions & kViewSystemFormats) != 0);
    }
    format.Check(10, (s.viewByte & kViewByteTextRuler) != 0);
  }
  if (allowed) AttributeChecks(s, out);
}

// Starts with the menu and its 16 items enabled and then takes away what the state rules out.
void KeyboardMenuRules(const MenuRuleState& s, MenuRules* out) {
  if (!s.hasFile || !In(s.context, {3, 6, 8, 9})) return;
  MenuItemRules& keys = out->menus[9];
  keys.EnableRange(0, 16, true);
  if (!TextFormattingAllowed(s)) keys.EnableRange(11, 14, false);
  if (s.mode != kFindMode) keys.Enable(16, false);
  // A status area that is locked while hidden turns item 16 off even in Find mode, and items 3 to
  // 7 as well unless the list view is on.
  if ((s.viewOptions & kViewStatusLocked) && !(s.viewOptions & kViewStatusShown)) {
    keys.Enable(16, false);
    if (!(s.viewByte & kViewByteList)) keys.EnableRange(3, 7, false);
  }
}

void ScriptsMenuRules(const MenuRuleState& s, MenuRules* out) {
  if (!s.hasFile || !In(s.context, {3, 6, 8, 9})) return;
  MenuItemRules& scripts = out->menus[kScriptsMenuId];
  scripts.Enable(0, true);
  // Item 1 is ScriptLoom only when the menu has fixed items; else it is the first script.
  if (ScriptsMenuFixedItems > 0)
    scripts.Enable(1, s.context == 3 && Has(s.privileges, kPrivEditScripts) && !s.readOnly);
}

// Returns a small record of its own instead of filling MenuRules, so it needs no file and covers
// every context.
WindowMenuRules WindowMenuRulesFor(const MenuRuleState& s) {
  WindowMenuRules w{};
  w.titleEnabled = s.windowMenuItems >= 4;
  w.listEnabled = !s.scriptPaused;
  w.arrangeIconsEnabled = s.iconicDocumentWindow;
  return w;
}

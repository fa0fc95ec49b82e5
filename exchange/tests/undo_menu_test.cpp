// The Edit menu's first item by the window's undo kind and direction: the rule's strings of
// list 20 read from the delivered resource library.
#include <gtest/gtest.h>

#include <string>

#include "file_record.h"
#include "layout_window_state.h"
#include "menu_rules.h"
#include "tb_resources.h"
#include "test_library.h"
#include "undo.h"

namespace {

TEST(UndoMenu, TheEditMenuNamesTheKindAfterItsPrefix) {
  FileRecord record{};
  FileRecord* file = &record;
  ASSERT_TRUE(UseResourceLibrary());
  // GetIndString fills a Pascal string: the length stands in s[0] and the characters start at s +
  // 1, with no terminating zero to rely on.
  auto text = [](int16_t list, int16_t index) {
    Str255 s;
    GetIndString(s, list, index);
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
  };
  struct Case {
    uint8_t kind;
    uint8_t direction;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, "Can't &Undo\tCtrl+Z"},  {1, 0, "&Undo Typing\tCtrl+Z"}, {1, 1, "&Redo Typing\tCtrl+Z"},
      {3, 0, "&Undo Duplicate\tCtrl+Z"}, {4, 1, "&Redo Delete\tCtrl+Z"}, {9, 0, "&Undo Resize\tCtrl+Z"},
      {10, 1, "&Redo Move\tCtrl+Z"},    {2, 0, "&Undo New\tCtrl+Z"},
  };
  for (const Case& c : cases) {
    SetUndoKind(file, c.kind);
    // Set after the kind, so the direction under test stands whatever SetUndoKind leaves there; 0
    // reads as Undo and 1 as Redo.
    LayoutStateOf(file)->undoDirection = c.direction;
    MenuRuleState s{};
    s.privileges = 0x07FF;
    s.hasFile = 1;
    ReadUndoMenuState(file, &s.undoKind, &s.undoIsRedo);
    MenuRules rules{};
    EditMenuRules(s, &rules);
    const MenuItemRules& edit = rules.menus[3];
    std::string shown;
    // If no rule names item 1, shown stays empty and the comparison fails. A zero list2 means the
    // first string is the whole text; otherwise the second is appended directly, so spacing must
    // come from the strings.
    for (int i = 0; i < edit.textCount; ++i)
      if (edit.texts[i].item == 1) {
        shown = text(edit.texts[i].list1, edit.texts[i].index1);
        if (edit.texts[i].list2 != 0) shown += text(edit.texts[i].list2, edit.texts[i].index2);
      }
    EXPECT_EQ(shown, c.want) << int(c.kind) << " " << int(c.direction);
  }
  ForgetLayoutState(file);
}

}  // namespace

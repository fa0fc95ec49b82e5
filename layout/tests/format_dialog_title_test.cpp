// The title texts of the format dialogs and the Size menu's sizes and custom text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogs.h"
#include "edit_session.h"
#include "format_dialog_title.h"
#include "layout_window_state.h"
#include "new_layout_scene.h"
#include "selection_format.h"
#include "size_menu_sizes.h"
#include "structure_catalog.h"
#include "tb_menus.h"

namespace {

// Reads back one of the four ParamText strings. GetParamTexts hands over all four together, and
// each is a Pascal string, so byte 0 gives the length and the characters start at byte 1. The
// index runs from 0 to 3.
std::string Param(int16_t index) {
  Str255 texts[4];
  GetParamTexts(texts[0], texts[1], texts[2], texts[3]);
  return std::string(reinterpret_cast<char*>(texts[index] + 1), texts[index][0]);
}

class FormatDialogTitle : public NewLayoutScene {
 protected:
  // The edit activity, the active text edit and the selection summary are globals, so they are put
  // back before the scene goes; otherwise the next test would start with text still being edited.
  void TearDown() override {
    EditActivity = kEditNone;
    ActiveTextEdit = nullptr;
    ClearSelectionFormat();
    NewLayoutScene::TearDown();
  }
};

}  // namespace

TEST_F(FormatDialogTitle, TheScopeTextsFollowTheSelectionAndTheMode) {
  const std::vector<std::string> keys = Define({{"Name", 1, 1, 1}, {"Phone Numbers", 1, 1, 5}});
  struct Case {
    const char* name;
    uint8_t mode;
    bool editing;
    int16_t selected, fields, repetition;
    std::string p0, p1, p3;
  };
  const Case cases[] = {
      {"the default in Layout mode", kLayoutMode, false, 0, 0, 1, "Default ", "", ""},
      {"text edited in Layout mode", kLayoutMode, true, 0, 0, 1, "", " for selected text", ""},
      {"Browse", kBrowseMode, false, 0, 0, 1, "", " for selected text", ""},
      {"one field", kLayoutMode, false, 1, 1, 1, "", " for \"^3\"", "Name"},
      {"one field among text objects", kLayoutMode, false, 3, 1, 1, "", " for \"^3\"", "Name"},
      {"a repetition above 1", kLayoutMode, false, 1, 1, 3, "", " for \"^3\"", "Phone Numbers-3"},
      {"two fields", kLayoutMode, false, 2, 2, 1, "", " for selected objects", ""},
      {"objects, no field", kLayoutMode, false, 2, 0, 1, "", " for selected objects", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    file->mode = c.mode;
    EditActivity = c.editing ? kEditText : kEditNone;
    // Just the address matters here: a non-null ActiveTextEdit together with kEditText means that
    // text is being edited.
    static int edited;
    ActiveTextEdit = c.editing ? &edited : nullptr;
    LayoutStateOf(file)->selectedCount = c.selected;
    gSelectionSummary.fieldCount = c.fields;
    const unsigned char none[1] = {0};
    // A repetition above 1 needs the repeating field, so that case takes the second key and
    // expects "Phone Numbers-3"; the others take "Name".
    MakeFieldRefKey(none, K(keys[c.repetition > 1 ? 1 : 0]), c.repetition, gSelectionSummary.firstFieldRef);
    // Every text starts as "x", so an empty text expected below shows that the call wrote it and
    // not that it was empty before.
    ParamText(K("\x01x"), K("\x01x"), K("\x01x"), K("\x01x"));
    SetFormatDialogTitle(file);
    EXPECT_EQ(Param(0), c.p0);
    EXPECT_EQ(Param(1), c.p1);
    EXPECT_EQ(Param(2), "");
    EXPECT_EQ(Param(3), c.p3);
  }
}

TEST_F(FormatDialogTitle, TheSizeMenusSizesAndItsCustomText) {
  // Menu items count from 1 and the table from 0; a size that is not in the table, such as 20,
  // gives item 0.
  for (int16_t i = 1; i <= 11; ++i) EXPECT_EQ(SizeMenuItemOfSize(SizeMenuSizes[i - 1]), i);
  EXPECT_EQ(SizeMenuItemOfSize(20), 0);
  EXPECT_EQ(SizeMenuItemOfSize(0), 0);
  Str255 text;
  SizeMenuCustomText(16, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "16 Point");
  SizeMenuCustomText(500, text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "500 Point");
  // Read from a menu's texts; an item without digits keeps its size.
  MenuHandle menu = ML_NewMenu(13, K("\x01S"));
  // The literals are split after the length byte because a hex escape takes every hex digit that
  // follows: "\x017" would be one character.
  for (const char* t : {"\x01""7", "\x01""8", "\x01""9", "\x02""10", "\x02""11", "\x02""14", "\x02""18",
                        "\x02""24", "\x02""36", "\x01x", "\x02""96"})
    M_AppendMenu(menu, K(t));
  const int16_t before = SizeMenuSizes[9];
  FillSizeMenuSizes(menu);
  EXPECT_EQ(SizeMenuSizes[0], 7);
  EXPECT_EQ(SizeMenuSizes[4], 11);
  EXPECT_EQ(SizeMenuSizes[9], before);
  EXPECT_EQ(SizeMenuSizes[10], 96);
  M_DisposeMenu(menu);
  const int16_t standard[11] = {6, 8, 9, 10, 12, 14, 18, 24, 36, 48, 72};
  // The size table is a global that FillSizeMenuSizes has overwritten, so the standard sizes go
  // back for the tests that follow.
  std::memcpy(SizeMenuSizes, standard, sizeof standard);
}

// Menus as data, built by the program or from the MENU_STR_ / MAC_MENU resources.
#include <algorithm>
#include <cstring>

#include "tb_menu_data.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

constexpr uint32_t kMenuMagic = 0x4D454E55;
// Neither list owns its menus: taking one out leaves the object alive until M_DisposeMenu.
// M_InsertMenu keeps a menu from standing in both lists, or twice in one.
std::vector<MenuHandle> gMenuList;  // the bar, in order
std::vector<MenuHandle> gSubmenus;  // hierarchical menus
bool gShowMacAccels = false;

// Turns nil and anything without the magic number into nullptr, so callers need a single test for
// a bad handle.
TbMenu* Live(MenuHandle m) { return m && m->magic == kMenuMagic ? m : nullptr; }

// Items count from 1, so item 1 is items[0]. The pointer goes into the vector and is good only
// until an item is inserted or erased.
TbMenuItem* ItemOf(MenuHandle m, int16_t item) {
  TbMenu* menu = Live(m);
  if (!menu || item < 1 || size_t(item) > menu->items.size()) return nullptr;
  return &menu->items[size_t(item - 1)];
}

// The string holds its length in byte 0 and the characters from byte 1 on, so no closing zero is
// looked for.
std::string FromStr(ConstStr255Param s) {
  return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : "";
}

void ToStr(const std::string& s, Str255 out) {
  size_t n = std::min<size_t>(s.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, s.data(), n);
}

// A leading parenthesis disables the item and is dropped: "(Save" gives a disabled "Save". A lone
// "(" stays as ordinary text.
TbMenuItem ParseItem(const std::string& text) {
  TbMenuItem item;
  if (text == "-" || text == "-(" || text == "(-") {
    item.separator = true;
    item.enabled = false;
  } else if (text.size() > 1 && text[0] == '(') {
    item.text = text.substr(1);
    item.enabled = false;
  } else {
    item.text = text;
  }
  return item;
}

void Changed(MenuHandle m) { tb::SeamMenuChanged(m); }
void ItemChanged(MenuHandle m, int16_t item) { tb::SeamItemChanged(m, item); }

bool Listed(const std::vector<MenuHandle>& list, MenuHandle m) {
  return std::find(list.begin(), list.end(), m) != list.end();
}

// Menus whose items open menu id rebuild once it can be found.
void RefreshParentsOf(int16_t id) {
  // cmdChar 27 marks an item that opens another menu, whose id is then held in mark. The break
  // rebuilds a parent once even if several of its items open that menu.
  for (auto* list : {&gMenuList, &gSubmenus})
    for (MenuHandle m : *list)
      for (const TbMenuItem& it : m->items)
        if (it.cmdChar == 27 && it.mark == id) {
          Changed(m);
          break;
        }
}

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Length-prefixed strings of a MENU_STR_ blob, stopping at damage.
std::vector<std::string> MenuStrings(const uint8_t* d, uint32_t size) {
  std::vector<std::string> out;
  if (size < 2) return out;
  uint32_t count = U16(d), at = 2;
  for (uint32_t i = 0; i < count && at < size; ++i) {
    uint32_t n = d[at];
    // Compares with what is left after the length byte; at is below size here, so the subtraction
    // cannot wrap. With size 10 and at 7, up to 2 characters are accepted.
    if (n > size - at - 1) break;
    std::string s(reinterpret_cast<const char*>(d + at + 1), n);
    MapText(s.data(), int32_t(s.size()), kMapWindowsToMac);
    out.push_back(s);
    at += 1 + n;
  }
  return out;
}

constexpr int16_t kFontMenuId = 11;
constexpr uint16_t kFontMenuConfigText = 15202;

// The separator in front goes too, and the default item follows. With the separator at 6 and the
// entry at 7, i is 6 and first is 5: a default of 9 becomes 7, one of 6 or 7 is cleared, and 5
// stays.
void RemoveFontMenuConfigItem(TbMenu* m) {
  for (size_t i = 0; i < m->items.size(); ++i) {
    if (m->items[i].number != kFontMenuConfigItem) continue;
    size_t first = i > 0 && m->items[i - 1].separator ? i - 1 : i;
    m->items.erase(m->items.begin() + long(first), m->items.begin() + long(i) + 1);
    if (m->defaultItem > int16_t(i + 1))
      m->defaultItem = int16_t(m->defaultItem - (i + 1 - first));
    else if (m->defaultItem > int16_t(first))
      m->defaultItem = 0;
    return;
  }
}

void AppendFontMenuConfigItem(TbMenu* m) {
  Str255 text;
  if (!ML_GetTableString(nullptr, kFontMenuConfigText, text)) return;
  if (!m->items.empty()) m->items.push_back(ParseItem("-"));
  TbMenuItem item;
  item.text = FromStr(text);
  item.number = kFontMenuConfigItem;
  m->items.push_back(item);
}

}  // namespace

extern "C" {

// The new menu belongs to the caller and stays out of both lists until M_InsertMenu; M_DisposeMenu
// frees it.
MenuHandle ML_NewMenu(int16_t menuId, ConstStr255Param title) {
  auto* m = new TbMenu;
  m->magic = kMenuMagic;
  m->id = menuId;
  m->title = FromStr(title);
  Changed(m);
  return m;
}

// Joins two resources with the same id. MENU_STR_ holds the title, then a text and a suffix for
// each item; MAC_MENU holds the enable mask at byte 2, the count at byte 8 and 6-byte records from
// byte 10. Each call builds a new menu, which is not put in a list.
MenuHandle ML_GetMenu(int16_t menuId) {
  const uint8_t *texts, *attrs;
  uint32_t textSize, attrSize;
  if (!ML_FindResourceBytes(nullptr, "MENU_STR_", 0, uint16_t(menuId), &texts, &textSize))
    return nullptr;
  if (!ML_FindResourceBytes(nullptr, "MAC_MENU", 0, uint16_t(menuId), &attrs, &attrSize))
    return nullptr;
  if (attrSize < 10) return nullptr;
  uint32_t enableMask = uint32_t(U16(attrs + 2)) | (uint32_t(U16(attrs + 4)) << 16);
  uint32_t count = U16(attrs + 8);
  if (count > (attrSize - 10) / 6) count = (attrSize - 10) / 6;  // as many as are there
  std::vector<std::string> strings = MenuStrings(texts, textSize);
  auto* m = new TbMenu;
  m->magic = kMenuMagic;
  m->id = menuId;
  m->title = strings.empty() ? "" : strings[0];
  m->enabled = enableMask & 1;
  for (uint32_t n = 1; n <= count; ++n) {
    // Item 1 takes strings 1 and 2, item 3 takes 5 and 6.
    size_t t = 2 * n - 1, s = 2 * n;  // 0-based: the title is string 0
    TbMenuItem item = ParseItem(t < strings.size() ? strings[t] : "");
    if (s < strings.size()) item.suffix = strings[s];
    const uint8_t* a = attrs + 10 + 6 * (n - 1);
    item.cmdChar = int16_t(U16(a));
    item.mark = int16_t(U16(a + 2));
    item.style = int16_t(U16(a + 4));
    // Bit 0 is the menu itself and bits 1 to 31 are items 1 to 31. Later items have no bit, and
    // shifting a 32-bit value that far is undefined. The mask only disables, so an item parsed
    // with a parenthesis stays disabled.
    if (n < 32 && !(enableMask & (1u << n))) item.enabled = false;
    m->items.push_back(item);
  }
  Changed(m);
  return m;
}

void M_DisposeMenu(MenuHandle menu) {
  TbMenu* m = Live(menu);
  if (!m) return;
  if (Listed(gMenuList, m)) tb::SeamBarRemove(m);
  gMenuList.erase(std::remove(gMenuList.begin(), gMenuList.end(), menu), gMenuList.end());
  const bool submenu = Listed(gSubmenus, m);
  // The menu must be out of both lists before the parents rebuild, or FindListedMenu would still
  // return it.
  gSubmenus.erase(std::remove(gSubmenus.begin(), gSubmenus.end(), menu), gSubmenus.end());
  // Items that opened it must let go of it before it is destroyed.
  if (submenu) RefreshParentsOf(m->id);
  tb::SeamMenuDisposed(m);
  // A size of 0 means no font of its own, as in ML_SetMenuFont.
  m->fontSize = 0;
  tb::SeamMenuFontChanged(m);  // the font goes with the menu
  m->magic = 0;
  delete m;
}

// beforeId -1 files the menu as a submenu, which is not handed to the bar. 0 or an id not in the
// bar puts it at the end. A menu already in a list is left where it is.
void M_InsertMenu(MenuHandle menu, int16_t beforeId) {
  if (!Live(menu) || Listed(gMenuList, menu) || Listed(gSubmenus, menu)) return;
  if (beforeId == -1) {
    gSubmenus.push_back(menu);
    RefreshParentsOf(menu->id);
    return;
  }
  auto at = std::find_if(gMenuList.begin(), gMenuList.end(),
                         [&](MenuHandle m) { return beforeId != 0 && m->id == beforeId; });
  // Taken before the insert, which invalidates the iterator at.
  MenuHandle before = at == gMenuList.end() ? nullptr : *at;
  gMenuList.insert(at, menu);
  RefreshParentsOf(menu->id);
  tb::SeamBarInsert(menu, before);
}

// Takes the first match out of its list, the bar being searched first. The menu itself is not
// freed.
void ML_DeleteMenu(int16_t menuId) {
  auto at = std::find_if(gMenuList.begin(), gMenuList.end(),
                         [&](MenuHandle m) { return m->id == menuId; });
  if (at != gMenuList.end()) {
    tb::SeamBarRemove(*at);
    gMenuList.erase(at);
    return;
  }
  at = std::find_if(gSubmenus.begin(), gSubmenus.end(),
                    [&](MenuHandle m) { return m->id == menuId; });
  if (at == gSubmenus.end()) return;
  gSubmenus.erase(at);
  // Items that opened it no longer do (another listed menu of that id takes its place).
  RefreshParentsOf(menuId);
}

MenuHandle ML_GetMHandle(int16_t menuId) { return tb::FindListedMenu(menuId); }

void ML_DrawMenuBar(void) { tb::SeamDrawBar(); }

void ML_FlashMenuBar(int16_t) { tb::SeamFlashBar(); }

// Empties the lists but frees no menu; the handles stay usable and still need M_DisposeMenu.
void ML_MenuShutdown(void) {
  for (MenuHandle m : gMenuList) tb::SeamBarRemove(m);
  gMenuList.clear();
  gSubmenus.clear();
}

// The configuration entry is removed before the fonts are added and put back after them, so it
// ends up last however often this is called.
void AddResMenu(MenuHandle menu, ResType type) {
  TbMenu* m = Live(menu);
  if (!m || type != MakeResType('F', 'O', 'N', 'T')) return;
  const bool fontMenu = m->id == kFontMenuId;
  if (fontMenu) RemoveFontMenuConfigItem(m);
  // Font menu commands hold the item in 12 bits, the last number the configuration's.
  const size_t limit = fontMenu ? size_t(kFontMenuConfigItem - 2) : 32000;
  std::vector<std::string> names = tb::SeamFontNames();
  std::sort(names.begin(), names.end());
  for (std::string& name : names) {
    if (name.empty() || name[0] == '@' || m->items.size() >= limit) continue;  // vertical faces
    MapText(name.data(), int32_t(name.size()), kMapWindowsToMac);
    TbMenuItem item;
    item.text = name;
    m->items.push_back(item);
  }
  if (fontMenu) AppendFontMenuConfigItem(m);
  Changed(m);
}

void ML_ToggleMacAccels(Boolean show) {
  if (gShowMacAccels == bool(show)) return;
  gShowMacAccels = show;
  for (auto* list : {&gMenuList, &gSubmenus})
    for (MenuHandle m : *list) Changed(m);
}

// The native popup follows every change of the items; there is no size to keep.
void ML_CalcMenuSize(MenuHandle, int16_t) {}

Boolean DoFontMenuDialog(MenuHandle fontMenu) {
  return Live(fontMenu) && tb::SeamFontMenuDialog() ? 1 : 0;
}

// An absent item takes up a number, so later items shift by one, but it is skipped when shown
// positions are counted.
void ML_InsertAbsentItem(MenuHandle menu, int16_t afterItem) {
  TbMenu* m = Live(menu);
  if (!m || m->items.size() >= 32000) return;
  size_t at = afterItem < 0 ? 0 : std::min<size_t>(size_t(afterItem), m->items.size());
  TbMenuItem item;
  item.absent = true;
  m->items.insert(m->items.begin() + long(at), item);
  // The default keeps pointing at the same item: inserting after item 2 turns default 3 into 4,
  // while inserting after 3 leaves it.
  if (m->defaultItem > int16_t(at)) ++m->defaultItem;
  Changed(m);
}

Boolean ML_IsItemAbsent(MenuHandle menu, int16_t item) {
  TbMenuItem* it = ItemOf(menu, item);
  return it && it->absent;
}

void M_AppendMenu(MenuHandle menu, ConstStr255Param itemText) {
  TbMenu* m = Live(menu);
  if (!m || m->items.size() >= 32000) return;
  m->items.push_back(ParseItem(FromStr(itemText)));
  Changed(m);
}

void InsMenuItem(MenuHandle menu, ConstStr255Param itemText, int16_t afterItem) {
  TbMenu* m = Live(menu);
  if (!m || m->items.size() >= 32000) return;
  size_t at = afterItem < 0 ? 0 : std::min<size_t>(size_t(afterItem), m->items.size());
  m->items.insert(m->items.begin() + long(at), ParseItem(FromStr(itemText)));
  if (m->defaultItem > int16_t(at)) ++m->defaultItem;
  Changed(m);
}

void DelMenuItem(MenuHandle menu, int16_t item) {
  if (!ItemOf(menu, item)) return;
  menu->items.erase(menu->items.begin() + (item - 1));
  // Deleting the default item leaves the menu without one; a default further down moves up with
  // its item.
  if (menu->defaultItem == item)
    menu->defaultItem = 0;
  else if (menu->defaultItem > item)
    --menu->defaultItem;
  Changed(menu);
}

void SetItem(MenuHandle menu, int16_t item, ConstStr255Param text) {
  if (TbMenuItem* it = ItemOf(menu, item)) {
    // The text is taken as it is, without ParseItem, so "-" or "(" has no special meaning. A
    // former separator stays disabled until EnableItem.
    it->text = FromStr(text);
    it->separator = false;
    ItemChanged(menu, item);
  }
}

void GetItem(MenuHandle menu, int16_t item, Str255 text) {
  if (!text) return;
  text[0] = 0;
  if (TbMenuItem* it = ItemOf(menu, item)) ToStr(it->separator ? "-" : it->text, text);
}

void DisableItem(MenuHandle menu, int16_t item) {
  // Item 0 stands for the whole menu. The bar is told only when the menu is in it, as a submenu
  // has no title there.
  if (item == 0 && Live(menu)) {
    menu->enabled = false;
    if (Listed(gMenuList, menu)) tb::SeamBarMenuState(menu);
  } else if (TbMenuItem* it = ItemOf(menu, item)) {
    it->enabled = false;
    ItemChanged(menu, item);
  }
}

void EnableItem(MenuHandle menu, int16_t item) {
  if (item == 0 && Live(menu)) {
    menu->enabled = true;
    if (Listed(gMenuList, menu)) tb::SeamBarMenuState(menu);
  } else if (TbMenuItem* it = ItemOf(menu, item)) {
    if (!it->separator) it->enabled = true;
    ItemChanged(menu, item);
  }
}

Boolean ItemEnabled(MenuHandle menu, int16_t item) {
  if (item == 0) return Live(menu) && menu->enabled;
  TbMenuItem* it = ItemOf(menu, item);
  return it && it->enabled;
}

Boolean ML_IsItemSeparator(MenuHandle menu, int16_t item) {
  TbMenuItem* it = ItemOf(menu, item);
  return it && it->separator;
}

// position counts from 0 over the items that are not absent: with 5 items, 2 of them absent, it
// may be 0 to 2.
void ML_PlaceOwnerDrawnItem(MenuHandle menu, int16_t item, int16_t position, Boolean menuBreak) {
  TbMenuItem* it = ItemOf(menu, item);
  if (!it || it->absent || it->separator) return;
  int16_t shown = 0;
  for (const TbMenuItem& other : menu->items)
    if (!other.absent) ++shown;
  if (position < 0 || position >= shown) return;
  it->ownerDrawn = true;
  it->shownPosition = position;
  it->menuBreak = menuBreak;
  tb::SeamItemPlaced(menu, item);
}

Boolean ML_IsItemOwnerDrawn(MenuHandle menu, int16_t item) {
  TbMenuItem* it = ItemOf(menu, item);
  return it && it->ownerDrawn;
}

void SetCustomPopup(MenuHandle menu, int16_t item, Boolean on) {
  TbMenuItem* it = ItemOf(menu, item);
  if (!it || it->customPopup == bool(on)) return;
  it->customPopup = on;
  if (menu->fontSize > 0) Changed(menu);  // drawn by the program now, or no longer
}

void SetItemBitmap(MenuHandle menu, int16_t item, void* bitmap) {
  // Only the pointer is kept and nothing is redrawn; ToggleItemBitmap puts it to use.
  if (TbMenuItem* it = ItemOf(menu, item)) it->bitmap = bitmap;
}

void* GetItemBitmap(MenuHandle menu, int16_t item) {
  TbMenuItem* it = ItemOf(menu, item);
  return it ? it->bitmap : nullptr;
}

void ToggleItemBitmap(MenuHandle menu, int16_t item, Boolean on) {
  TbMenuItem* it = ItemOf(menu, item);
  if (!it || it->absent || it->separator) return;
  if (on) {
    if (!it->bitmap) return;
    // For item 4 with item 2 absent, items 1 and 3 count and the place is 2.
    int16_t place = 0;  // its own place in the shown menu
    for (int16_t i = 1; i < item; ++i)
      if (!menu->items[size_t(i - 1)].absent) ++place;
    ML_PlaceOwnerDrawnItem(menu, item, place, false);
  } else if (it->ownerDrawn) {
    it->ownerDrawn = it->menuBreak = false;
    it->shownPosition = -1;
    Changed(menu);
  }
}

void ML_SetItemColumnBreak(MenuHandle menu, int16_t item, Boolean on) {
  if (TbMenuItem* it = ItemOf(menu, item)) it->columnBreak = on;
}

Boolean ML_IsItemColumnBreak(MenuHandle menu, int16_t item) {
  TbMenuItem* it = ItemOf(menu, item);
  return it && it->columnBreak;
}

void ML_SetItemNumber(MenuHandle menu, int16_t item, int16_t number) {
  TbMenuItem* it = ItemOf(menu, item);
  // Commands keep an item in 8 bits, the Font menu's in 12.
  const int16_t most = menu->id == kFontMenuId ? int16_t(kFontMenuConfigItem) : int16_t(255);
  if (!it || number < 0 || number > most) return;
  if (number != 0 && number != item) {
    // A number another item answers to is refused. Item 2 cannot take 5 while item 5 still answers
    // to its place, but it can once item 5 carries 9 instead.
    const int16_t holder = ML_FindItemByNumber(menu, number);
    if (holder != 0 && holder != item) return;
  }
  // 0 means the item answers to its place, so its number changes when items before it come or go.
  it->number = number == item ? 0 : number;
  Changed(menu);
}

int16_t ML_GetItemNumber(MenuHandle menu, int16_t item) {
  TbMenuItem* it = ItemOf(menu, item);
  if (!it) return 0;
  return it->number != 0 ? it->number : item;
}

int16_t ML_FindItemByNumber(MenuHandle menu, int16_t number) {
  TbMenu* m = Live(menu);
  if (!m || number <= 0) return 0;
  // Numbers set explicitly win over places, so they are searched first.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].number == number) return int16_t(i + 1);
  // A place counts only while no item carries its number instead.
  if (size_t(number) <= m->items.size() && m->items[size_t(number - 1)].number == 0) return number;
  return 0;
}

void ML_SetMenuFont(MenuHandle menu, int16_t fontNumber, int16_t size, int16_t style) {
  TbMenu* m = Live(menu);
  if (!m) return;
  // Without a positive size the menu gives up its own font, and all three fields return to 0.
  if (size <= 0) fontNumber = size = style = 0;
  m->fontNumber = fontNumber;
  m->fontSize = size;
  m->fontStyle = style;
  tb::SeamMenuFontChanged(m);
  Changed(m);
}

void ML_GetMenuFontInfo(MenuHandle menu, int16_t* fontNumber, int16_t* size, int16_t* style) {
  TbMenu* m = Live(menu);
  if (fontNumber) *fontNumber = m ? m->fontNumber : 0;
  if (size) *size = m ? m->fontSize : 0;
  if (style) *style = m ? m->fontStyle : 0;
}

void* ML_GetMenuFont(MenuHandle menu) { return Live(menu) ? menu->font : nullptr; }

Boolean ML_IsCustomPopup(MenuHandle menu, int16_t item) {
  TbMenuItem* it = ItemOf(menu, item);
  return it && it->customPopup;
}

void CheckItem(MenuHandle menu, int16_t item, Boolean checked) {
  // This replaces whatever mark there was, a submenu id included.
  SetItemMark(menu, item, checked ? 0x12 : 0);
}

void SetItemMark(MenuHandle menu, int16_t item, int16_t mark) {
  if (TbMenuItem* it = ItemOf(menu, item)) {
    bool opensSubmenu = it->cmdChar == 27;
    it->mark = mark;
    // For such an item mark is the id of the menu it opens, so the whole menu is rebuilt;
    // otherwise refreshing the item is enough.
    if (opensSubmenu)
      Changed(menu);
    else
      ItemChanged(menu, item);
  }
}

void GetItemMark(MenuHandle menu, int16_t item, int16_t* mark) {
  if (!mark) return;
  TbMenuItem* it = ItemOf(menu, item);
  *mark = it ? it->mark : 0;
}

void SetItemCmd(MenuHandle menu, int16_t item, int16_t cmdChar) {
  TbMenuItem* it = ItemOf(menu, item);
  if (!it || it->cmdChar == cmdChar) return;
  bool submenuChanged = it->cmdChar == 27 || cmdChar == 27;
  it->cmdChar = cmdChar;
  if (submenuChanged) Changed(menu);  // the item gains or loses its pop-up
}

void GetItemCmd(MenuHandle menu, int16_t item, int16_t* cmdChar) {
  if (!cmdChar) return;
  TbMenuItem* it = ItemOf(menu, item);
  *cmdChar = it ? it->cmdChar : 0;
}

void SetItemSuffix(MenuHandle menu, int16_t item, ConstStr255Param suffix) {
  if (TbMenuItem* it = ItemOf(menu, item)) {
    it->suffix = FromStr(suffix);
    ItemChanged(menu, item);
  }
}

void GetItemSuffix(MenuHandle menu, int16_t item, Str255 suffix) {
  if (!suffix) return;
  suffix[0] = 0;
  if (TbMenuItem* it = ItemOf(menu, item)) ToStr(it->suffix, suffix);
}

// Absent items and separators count too, so the result is the highest valid item number.
int16_t CountMItems(MenuHandle menu) { return Live(menu) ? int16_t(menu->items.size()) : 0; }
void ML_SetDefaultItem(MenuHandle menu, int16_t item) {
  TbMenu* m = Live(menu);
  if (!m) return;
  if (item != 0) {
    TbMenuItem* it = ItemOf(menu, item);
    if (!it || it->separator || it->absent) return;
  }
  m->defaultItem = item;
  tb::SeamDefaultItemChanged(m);
}

int16_t ML_GetDefaultItem(MenuHandle menu) { return Live(menu) ? menu->defaultItem : 0; }

int16_t GetMenuID(MenuHandle menu) { return Live(menu) ? menu->id : 0; }

void SetMenuID(MenuHandle menu, int16_t menuId) {
  if (Live(menu)) {
    menu->id = menuId;
    Changed(menu);
  }
}

void GetMenuTitle(MenuHandle menu, Str255 title) {
  if (!title) return;
  title[0] = 0;
  if (Live(menu)) ToStr(menu->title, title);
}

void* ML_GetMenuWindowsHandle(MenuHandle menu) { return Live(menu) ? menu->native : nullptr; }

}  // extern "C"

namespace tb {
// The bar comes before the submenus, so with a shared id the bar's menu wins. Menus in neither
// list are not found.
TbMenu* FindListedMenu(int16_t menuId) {
  for (auto* list : {&gMenuList, &gSubmenus})
    for (MenuHandle m : *list)
      if (m->id == menuId) return m;
  return nullptr;
}
bool MacAccelsShown() { return gShowMacAccels; }
}  // namespace tb

/*
 * Turns menu positions into help ids, builds the help file's path, holds a small stack of help
 * contexts and expands status texts. Both id functions work from their arguments through Code, so
 * the same query gives the same id except for the Scripts menu, whose fixed item count is read
 * from outside. The stack is shared state: push, pop and clear move gDepth, and the top is read
 * just below it.
 */
#include "help_ids.h"

#include <cstring>

#include "file_record.h"
#include "menu_setup.h"
#include "script_catalog.h"

namespace {

constexpr int16_t kSpellingMenuId = 12;
constexpr int16_t kObjectsMenuId = 21;
constexpr int16_t kWindowListFirst = 6;     // items above 5 list the windows
constexpr uint32_t kFontHelpId = 0xB000;
constexpr uint32_t kWindowTitleHelpId = 0x800;
constexpr uint32_t kHelpTitleHelpId = 0x2400;
constexpr uint32_t kSharedVariant = 0x50000;
constexpr uint32_t kFindVariant = 0x10000;
constexpr size_t kHelpFolderMax = 247;

// The menu goes in the high byte and the item in the low one: menu 21, item 5 gives 21 x 256 + 5 =
// 5381, or 0x1505.
uint32_t Code(int16_t menu, int16_t item) { return uint32_t(menu) * 256 + uint32_t(item); }

// Menus whose items all share the help of their first item.
bool FormatFirstItemMenu(int16_t menu) {
  switch (menu) {
    case kSizeMenuId: case 14: case 15: case 16: case 18: case 19:
    case 28: case 29: case 30: case 31:
      return true;
    default:
      return false;
  }
}

uint16_t gContexts[kHelpContextDepth];
int16_t gDepth = 0;

}  // namespace

// Variants are added above the low 16 bits, so they cannot collide with a plain menu and item
// code.
uint32_t CommandHelpId(const CommandHelpQuery& q) {
  const uint32_t code = Code(q.menu, q.item);
  switch (q.menu) {
    case kFileMenuId:
      return q.item == 8 && !q.fileShared ? code + kSharedVariant : code;
    case kModeMenuId:
      return q.mode == kFindMode && ((q.item >= 6 && q.item <= 9) || q.item == 15) ? code + kFindVariant : code;
    case kScriptsMenuId:
      // Every script shares the help of the first one, past whatever fixed items the menu has.
      return q.item > ScriptsMenuFixedItems ? Code(q.menu, int16_t(ScriptsMenuFixedItems + 1)) : code;
    case kWindowMenuId:
      return q.item >= kWindowListFirst ? Code(q.menu, kWindowListFirst - 1) : code;
    case kFontMenuId:
      return kFontHelpId;
    case kSpellingMenuId:
      return q.item == 2 && q.mode == kLayoutMode ? code + kSharedVariant : code;
    case kObjectsMenuId:
      if (q.item <= 4) return code;
      // Items 5 and up are folded into two ids. With 12 items in the menu, item 12 gets the code
      // of item 6 and items 5 to 11 that of item 5, so menuItemCount must be the current count.
      return q.item == q.menuItemCount ? Code(q.menu, 6) : Code(q.menu, 5);
    case kHelpMenuId:
      return q.forF1 ? Code(q.menu, 1) : code;
    default:
      return FormatFirstItemMenu(q.menu) ? Code(q.menu, 1) : code;
  }
}

uint32_t SubmenuHelpId(SubmenuOwner owner, int16_t menu, int16_t item) {
  switch (owner) {
    case SubmenuOwner::kProgramMenu:
      return menu == kFontMenuId ? kFontHelpId : Code(menu, item);
    case SubmenuOwner::kContextMenu:
      return Code(menu, item);
    case SubmenuOwner::kWindowMenu:
      return kWindowTitleHelpId;
    case SubmenuOwner::kHelpMenu:
      return kHelpTitleHelpId;
    default:
      return 0;
  }
}

std::string HelpFilePathFor(const char* programPath) {
  std::string path = programPath ? programPath : "";
  const size_t cut = path.find_last_of("\\:");
  std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  // A folder of 247 characters plus the 10 of the name makes 257, which with its terminator fits
  // the 260 bytes of HelpFilePath. A null or bare program name leaves the folder empty and gives
  // the file name alone.
  return folder + (folder.size() > kHelpFolderMax ? "?" : "ZTDB30.hlp");
}

void PushHelpContext(uint16_t context) {
  if (gDepth >= kHelpContextDepth) return;
  gContexts[gDepth++] = context;
}
void PopHelpContext() {
  if (gDepth > 0) --gDepth;
}
int16_t HelpContextDepth() { return gDepth; }
uint16_t TopHelpContext() { return gDepth > 0 ? gContexts[gDepth - 1] : 0; }
void ClearHelpContexts() { gDepth = 0; }

// Inserted names are not scanned again, so a "^2" inside a file name stays as it is. A caret at
// the end or before another character is copied literally.
std::string ExpandStatusText(const std::string& text, const std::string& fileName, const std::string& undoText) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < 255; ++i) {
    if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
      const char which = text[++i];
      if (which == '1') out += fileName;
      if (which == '2') out += undoText;
      continue;
    }
    out += text[i];
  }
  // The loop tests the length before each step, so one inserted name can still run past 255.
  if (out.size() > 255) out.resize(255);
  return out;
}

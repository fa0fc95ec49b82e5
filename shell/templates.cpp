// The template chooser (dialog 8300). The runtime edition's resource library has no dialog
// 8300, so start-up then goes on to the Open dialog.
#include "templates.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app_globals.h"
#include "dialogs.h"
#include "engine.h"
#include "engine_record_layer.h"
#include "error_alerts.h"
#include "list_control.h"
#include "open_document.h"
#include "pending_services.h"
#include "preferences.h"
#include "progress.h"
#include "raw_file_copy.h"
#include "tb_identity.h"
#include "tb_menus.h"
#include "tb_ports.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

namespace fs = std::filesystem;

namespace {
constexpr int16_t kTemplateDialog = 8300;
// Items 3 to 5 must stay consecutive: the radio calls and the event loop's test take them as one
// range.
constexpr int16_t kOkItem = 1, kCancelItem = 2, kFromTemplate = 3, kEmptyFile = 4, kOpenExisting = 5,
                  kTemplateList = 6, kHideItem = 7, kCategoryItem = 8, kInfoItem = 11,
                  kPictureItem = 12;
constexpr int16_t kCategoryMenu = 19999;
constexpr int16_t kFirstPicture = 311, kSecondPicture = 312;
constexpr uint32_t kCopyRaster = 0x00CC0020, kWhiteTransparent = 0x008800C6;  // SRCCOPY, SRCAND
constexpr int16_t kPromptList = 17, kTemplateNamePrompt = 5;
constexpr int16_t kCopyProgressDialog = 5038;
constexpr int32_t kCopyBlock = 4096;
constexpr int16_t kFolderExistsAlert = 4004;
// Stands for a copy that stopped without an engine error. TemplateCopyAlert turns it into 1, and
// CopyTemplateTo gives up the rest of a folder when it sees it.
constexpr int16_t kCancelledCopy = 4;

std::string ToMac(std::string text) {
  MapText(text.data(), int32_t(text.size()), kMapWindowsToMac);
  return text;
}

bool EndsWithZt3(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return tail == ".ZT3";
}

// A folder that is missing or cannot be read gives an empty list, since the error code ends the
// loop before its first step. An error while stepping on keeps the names gathered so far. The
// order comes from AddTemplateName, not from the directory.
std::vector<std::string> EntriesOf(const std::string& folder, bool foldersOnly) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (foldersOnly && !it->is_directory(ec)) continue;
    AddTemplateName(&names, ToMac(it->path().filename().string()));
  }
  return names;
}
}  // namespace

int16_t FileEntryKind(const char* path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return 0;
  return fs::is_directory(status) ? 2 : 1;
}

std::string TemplateFolderPath() {
  char folder[261] = {};
  GetProgramFolder(folder, sizeof folder);
  // The closing backslash matters: RunStartupActionIn appends the information file's name straight
  // to this text.
  return std::string(folder) + "\\TEMPLATE\\";
}

void AddTemplateName(std::vector<std::string>* list, const std::string& name) {
  if (name.empty() || name[0] == '.') return;
  // The list shows "Letter.zt3" as "Letter"; TemplateEntryPath drops the extension in the same way
  // to find the file again, so both must change together.
  std::string shown = EndsWithZt3(name) ? name.substr(0, name.size() - 4) : name;
  if (shown.size() > 255) shown.resize(255);
  auto before = [](const std::string& a, const std::string& b) {
    return IUMagString(a.data(), b.data(), int16_t(a.size()), int16_t(b.size())) < 0;
  };
  // upper_bound keeps the list sorted by IUMagString at each insertion and puts a name equal to
  // one already there after it.
  list->insert(std::upper_bound(list->begin(), list->end(), shown, before), shown);
}

std::vector<std::string> FillTemplateList(const std::string& categoryFolder) {
  return EntriesOf(categoryFolder, false);
}

std::vector<std::string> TemplateCategories(const std::string& templateFolder) {
  return EntriesOf(templateFolder, true);
}

// Takes the codes CopyTemplateFile returns, negative and small positive ones alike. For example
// -34 gives 800 and -43 gives 100; a code without a case, 0 included, gives 802, so it is to be
// asked only after a failure.
ErrorNumber TemplateCopyAlert(int16_t osError) {
  switch (osError) {
    case -1073: case -1072: case -1070: case -1069: case -54: case -49: return 803;
    case -42: case -41: case -121: return 814;
    case 5: return 801;
    case -1074: case -1068: case -1071: case 3: return 812;
    case 2: return 805;
    case -46: case -45: case -44: case -61: case -5000: case -5010: return 4003;
    case -1: return 807;
    case 1: case -34: return 800;
    case -35: case -37: case -120: case -43: return 100;
    case 4: return 1;
    default: return 802;
  }
}

namespace {

void PString(const std::string& text, Str255 out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

std::string ToWindows(std::string text) {
  MapText(text.data(), int32_t(text.size()), kMapMacToWindows);
  return text;
}

bool StartsWithPeriod(const std::string& name) { return !name.empty() && name[0] == '.'; }

std::string WithoutZt3(const std::string& name) {
  return EndsWithZt3(name) ? name.substr(0, name.size() - 4) : name;
}

std::string Leaf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The pictures of item 12, drawn whenever the dialog paints.
void DrawTemplatePictures(DialogPtr dialog, int16_t item) {
  Rect bounds{};
  GrafPort* port = FocusUserItemPort(dialog, item, &bounds, true);
  if (port == nullptr) return;
  int16_t w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  ML_GetLibraryBitmapSize(kFirstPicture, &w1, &h1);
  ML_GetLibraryBitmapSize(kSecondPicture, &w2, &h2);
  Rect first{}, second{};
  TemplatePicturePlaces(bounds, w1, h1, w2, h2, &first, &second);
  ML_DrawLibraryBitmap(port, kFirstPicture, &first, kCopyRaster);
  // The second picture must come after the first: SRCAND leaves the pixels below its white parts
  // as they are, so the first shows through where the two overlap.
  ML_DrawLibraryBitmap(port, kSecondPicture, &second, kWhiteTransparent);
  FocusUserItemPort(dialog, item, &bounds, false);
}

// The list shows the templates of one category, the first one chosen.
void FillTemplateRows(ListHandle list, const std::string& categoryFolder) {
  if (list == nullptr) return;
  int32_t row = 0;
  Str255 text;
  while (ListGetRowText(list, 0, text)) ListDeleteRows(list, 0, 1);
  for (const std::string& name : FillTemplateList(categoryFolder)) {
    if (!ListAddRows(list, row, 1)) break;
    PString(name, text);
    ListSetRowText(list, row++, text);
  }
  if (row > 0) ListSelectRow(list, 0, true);
}

void ShowCopyError(int16_t osError, const std::string& path) {
  FileSpec spec{};
  PathToFileSpec(path.c_str(), spec);
  SetFileErrorParams(osError, &spec);
  ShowErrorAlert(TemplateCopyAlert(osError));
}

// The copy opened as a template copy; its failure is shown.
Boolean OpenTemplateCopy(const std::string& path) {
  FileSpec spec{};
  PathToFileSpec(path.c_str(), spec);
  FileRecord* file = nullptr;
  const ErrorNumber error =
      OpenDocument(&file, nullptr, &spec, kOpenNormal, nullptr, kOpenTemplate, nullptr, nullptr);
  SetFileErrorParams(error, &spec);
  ShowErrorAlert(error);
  // The answer rests on file, not on error, so CopyTemplateTo counts a document that really
  // opened.
  return file != nullptr;
}

void CreateFromTemplate(const std::string& categoryFolder, const std::string& name) {
  const std::string entry = TemplateEntryPath(categoryFolder, name);
  Str255 prompt, suggested;
  GetIndString(prompt, kPromptList, kTemplateNamePrompt);
  // The extension is joined in the Windows set and the whole name is then mapped back, because
  // name comes from the list in the Macintosh set and the dialog is given that set too.
  PString(ToWindows(name) + DocumentExtension, suggested);
  MapText(reinterpret_cast<char*>(suggested + 1), suggested[0], kMapWindowsToMac);
  StdFileReply reply{};
  ML_StdFile(kStdFileSave, prompt, suggested, nullptr, nullptr, &reply);
  if (!reply.good) return;
  // A name no entry answers to any longer is taken as a file with the document extension.
  CopyTemplateTo(
      entry.empty() ? (fs::path(categoryFolder) / (ToWindows(name) + DocumentExtension)).string()
                    : entry,
      reply.path);
}

}  // namespace

void TemplatePicturePlaces(const Rect& item, int16_t firstWidth, int16_t firstHeight,
                           int16_t secondWidth, int16_t secondHeight, Rect* first, Rect* second) {
  first->left = item.left;
  first->top = item.top;
  first->right = int16_t(item.left + firstWidth);
  first->bottom = int16_t(item.top + firstHeight);
  // The second picture stands a third of the spare width right of the first. With item.left 10,
  // width 200 and pictures 80 and 60 wide, room is 60 and second->left is 10 + 80 + 20 = 110. When
  // the pictures are wider than the item, room is negative and they overlap: width 110 gives -30
  // and a start 10 inside the first.
  const int room = (item.right - item.left) - firstWidth - secondWidth;
  second->left = int16_t(item.left + firstWidth + room / 3);
  second->top = int16_t(item.top + firstHeight / 4);
  second->right = int16_t(second->left + secondWidth);
  second->bottom = int16_t(second->top + secondHeight);
}

// Gives the path as it stands on disk, extension included, of the first entry whose listed form
// equals name; an empty string means that none does.
std::string TemplateEntryPath(const std::string& categoryFolder, const std::string& name) {
  std::error_code ec;
  for (fs::directory_iterator it(categoryFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string leaf = it->path().filename().string();
    if (!StartsWithPeriod(leaf) && ToMac(WithoutZt3(leaf)) == name) return it->path().string();
  }
  return std::string();
}

int16_t CopyTemplateFile(const std::string& source, const std::string& destination) {
  int16_t ref = 0;
  int16_t error = OSOpen(source.c_str(), 1, &ref);
  if (error != 0) return error;
  int32_t size = 0;
  OSGetEOF(ref, &size);
  Str255 title;
  PString(ToMac(Leaf(destination)), title);
  ParamText(title, nullptr, nullptr, nullptr);
  ProgressRecord* progress = nullptr;
  // The total is one step for each full 4096 bytes plus 5: a file of 10000 bytes gives 2 + 5 = 7.
  BeginProgress(&progress, true, kCopyProgressDialog, 0, size / kCopyBlock + 5);
  int32_t counter = 0;
  const Boolean copied = RawFileCopy(ref, destination.c_str(), progress, &counter);
  EndProgress(&progress);
  OSClose(ref);
  if (copied) return 0;
  // The engine's error is read before OSDelete removes the partial copy. When RawFileCopy fails
  // with no error set, the copy is taken as cancelled.
  error = LastEngineError() != 0 ? LastEngineError() : kCancelledCopy;
  OSDelete(destination.c_str());
  return error;
}

int16_t CopyTemplateTo(const std::string& templatePath, const std::string& destination) {
  // A path that does not exist also goes this way, so the failed open in CopyTemplateFile brings
  // up the alert.
  if (FileEntryKind(templatePath.c_str()) != 2) {
    const int16_t error = CopyTemplateFile(templatePath, destination);
    if (error != 0) {
      ShowCopyError(error, destination);
      return 0;
    }
    return OpenTemplateCopy(destination) ? 1 : 0;
  }
  std::string folder = WithoutZt3(destination);
  std::error_code ec;
  // A file or folder already there stops the copy, so nothing is mixed into an existing folder.
  // create_directory makes one level, so the parent must exist.
  if (FileEntryKind(folder.c_str()) != 0 || !fs::create_directory(folder, ec) || ec) {
    Str255 title;
    PString(ToMac(Leaf(folder)), title);
    ParamText(title, nullptr, nullptr, nullptr);
    ShowErrorAlert(kFolderExistsAlert);
    return 0;
  }
  std::vector<std::string> names;
  // Subfolders and names starting with a period stay behind. The names are collected first and
  // sorted, so the documents are copied and opened in a fixed order whatever order the directory
  // gives.
  for (fs::directory_iterator it(templatePath, ec), end; !ec && it != end; it.increment(ec))
    if (!StartsWithPeriod(it->path().filename().string()) && it->is_regular_file(ec))
      names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  int16_t opened = 0;
  for (const std::string& leaf : names) {
    const std::string target = (fs::path(folder) / leaf).string();
    const int16_t error = CopyTemplateFile((fs::path(templatePath) / leaf).string(), target);
    if (error != 0) {
      ShowCopyError(error, target);
      // Cancelling stops the whole folder, while another error costs just this file. Copies made
      // before it stay on disk and still count in the result.
      if (error == kCancelledCopy) break;
      continue;
    }
    if (OpenTemplateCopy(target)) ++opened;
  }
  return opened;
}

Boolean RunStartupAction(Boolean atStartup) {
  return RunStartupActionIn(TemplateFolderPath(), atStartup);
}

Boolean RunStartupActionIn(const std::string& folder, Boolean atStartup) {
  // 1.
  DialogPtr dialog = GetNewDialog(kTemplateDialog, 0);
  // 0 tells the caller that no dialog was shown; once it has been shown the result is 1, even
  // after Cancel or a failed open.
  if (!dialog) return 0;
  const std::vector<std::string> categories = TemplateCategories(folder);
  if (categories.empty()) {
    DisposeDialog(&dialog);
    return 0;
  }
  Str255 text = {0};
  MenuHandle menu = ML_NewMenu(kCategoryMenu, text);
  for (const std::string& category : categories) {
    PString(category, text);
    if (menu) M_AppendMenu(menu, text);
  }
  if (menu) InstallPopupMenuItem(kCategoryItem, 0, 1, menu, 0, false, true);
  // 2.
  Rect bounds = {0, 0, 150, 200};
  ListHandle list = ListNew(dialog, &bounds, kTemplateList, 0, 0, 0, kListBarInside, false);
  if (list) InstallListItem(kTemplateList, list);
  int16_t category = 1;
  // Pop-up item n is categories[n - 1], because the menu was filled in that order; n must be 1 to
  // the number of categories.
  auto categoryFolder = [&](int16_t n) {
    return (fs::path(folder) / ToWindows(categories[size_t(n - 1)])).string();
  };
  FillTemplateRows(list, categoryFolder(category));
  // 3.
  std::string info = folder + "template information.zt3";
  if (FileEntryKind(info.c_str()) == 0) info = folder + "tmp_info.zt3";
  EnableDItem(kInfoItem, FileEntryKind(info.c_str()) != 0);
  if (!atStartup) HideDItem(dialog, kOpenExisting);
  AddRadioGroup(kFromTemplate, kOpenExisting, kFromTemplate, false);
  SetItemChecked(kHideItem, false);
  InstallUserItemPort(kPictureItem);
  SetUserItemProc(dialog, kPictureItem, DrawTemplatePictures);
  ShowDialog(dialog);
  // 4.
  int16_t item = 0;
  for (;;) {
    ModalDialog(dialog, &item);
    if (item == kOkItem || item == kCancelItem || item == kInfoItem) break;
    if (item == kCategoryItem) {
      const int16_t chosen = GetPopupItemValue(kCategoryItem);
      // Choosing the current category again does nothing, so the row selected in the list stays
      // selected.
      if (chosen >= 1 && chosen <= int16_t(categories.size()) && chosen != category) {
        category = chosen;
        FillTemplateRows(list, categoryFolder(category));
      }
    } else if (item >= kFromTemplate && item <= kOpenExisting) {
      CheckRadioInGroup(kFromTemplate, kOpenExisting, item, false);
    }
  }
  // 5.
  const int16_t choice = GetCheckedRadio(kFromTemplate, kOpenExisting, false);
  // The selected name and the hide box are read while the dialog and its list still exist; the
  // actions after disposal work from the copied name and choice.
  Str255 chosenName = {0};
  int32_t row = -1;
  const bool haveTemplate = list && ListGetSelectedText(list, &row, chosenName) && chosenName[0];
  // Cancel and the information button leave the preference alone even with the box checked.
  if (item == kOkItem && IsItemChecked(kHideItem)) {
    SavePreferencesCopy();
    PreferenceFlags |= kHideTemplateDialogBit;
    SavePreferences();
  }
  if (list) ListDispose(&list);
  DisposeDialog(&dialog);
  // The pop-up item was given this menu, so it is disposed after the dialog that shows it.
  if (menu) M_DisposeMenu(menu);
  // 6.
  if (item == kInfoItem) {
    FileSpec spec{};
    PathToFileSpec(info.c_str(), spec);
    FileRecord* file = nullptr;
    const ErrorNumber error = OpenDocument(&file, nullptr, &spec, kOpenNormal, nullptr,
                                           kOpenTemplate, nullptr, nullptr);
    SetFileErrorParams(error, &spec);
    ShowErrorAlert(error);
  } else if (item == kOkItem) {
    // OK with the template choice and no row selected does nothing and still returns 1.
    if (choice == kEmptyFile)
      CreateNewFile();
    else if (choice == kOpenExisting)
      OpenCommand(kOpenNormal);
    else if (haveTemplate)
      CreateFromTemplate(categoryFolder(category),
                         std::string(reinterpret_cast<const char*>(chosenName + 1), chosenName[0]));
  }
  return 1;
}

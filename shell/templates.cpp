// The template chooser (dialog 8300). The runtime edition's resource library has no dialog
// 8300, so start-up then goes on to the Open dialog.
#include "templates.h"

#include <algorithm>
#include <filesystem>

#include "dialogs.h"
#include "error_alerts.h"
#include "open_document.h"
#include "pending_services.h"
#include "tb_identity.h"
#include "tb_text.h"

namespace fs = std::filesystem;

namespace {
constexpr int16_t kTemplateDialog = 8300;
constexpr int16_t kOkItem = 1, kCancelItem = 2, kInfoItem = 11;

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
  return std::string(folder) + "\\TEMPLATE\\";
}

void AddTemplateName(std::vector<std::string>* list, const std::string& name) {
  if (name.empty() || name[0] == '.') return;
  std::string shown = EndsWithZt3(name) ? name.substr(0, name.size() - 4) : name;
  if (shown.size() > 255) shown.resize(255);
  auto before = [](const std::string& a, const std::string& b) {
    return IUMagString(a.data(), b.data(), int16_t(a.size()), int16_t(b.size())) < 0;
  };
  list->insert(std::upper_bound(list->begin(), list->end(), shown, before), shown);
}

std::vector<std::string> FillTemplateList(const std::string& categoryFolder) {
  return EntriesOf(categoryFolder, false);
}

std::vector<std::string> TemplateCategories(const std::string& templateFolder) {
  return EntriesOf(templateFolder, true);
}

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

Boolean RunStartupAction(Boolean atStartup) {
  DialogPtr dialog = GetNewDialog(kTemplateDialog, 0);
  if (!dialog) return 0;
  const std::string folder = TemplateFolderPath();
  const std::vector<std::string> categories = TemplateCategories(folder);
  if (categories.empty()) {
    DisposeDialog(&dialog);
    return 0;
  }
  if (!atStartup) HideDItem(dialog, 5);
  ShowDialog(dialog);
  int16_t item = 0;
  do ModalDialog(dialog, &item);
  while (item != kOkItem && item != kCancelItem && item != kInfoItem);
  DisposeDialog(&dialog);
  if (item == kInfoItem) {
    std::string info = folder + "template information.zt3";
    if (FileEntryKind(info.c_str()) == 0) info = folder + "tmp_info.zt3";
    FileSpec spec{};
    PathToFileSpec(info.c_str(), spec);
    FileRecord* file = nullptr;
    const ErrorNumber error = OpenDocument(&file, nullptr, &spec, kOpenNormal, nullptr,
                                           kOpenTemplate, nullptr, nullptr);
    SetFileErrorParams(error, &spec);
    ShowErrorAlert(error);
  } else if (item == kOkItem) {
    CreateNewFile();
  }
  return 1;
}

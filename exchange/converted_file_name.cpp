// The name of the database file a foreign file is converted into.
#include "converted_file_name.h"

#include <cstring>
#include <string>

#include "engine.h"
#include "error_alerts.h"
#include "error_numbers.h"
#include "file_paths.h"
#include "help_ids.h"
#include "tb_resources.h"
#include "tb_system.h"

namespace {

// Finds a free name for the converted database and lets the user confirm or change it in a save
// dialog. The suggestion is made by probing names in the foreign file's own folder, then widened
// to a full path for the dialog. The caller's spec is replaced only after a usable answer.
constexpr uint16_t kDocumentExtensionId = 2081;
constexpr int16_t kPromptList = 17;
constexpr int16_t kConvertPrompt = 9;
constexpr int16_t kConvertedSuffix = 10;
constexpr uint16_t kConvertHelp = 3999;
constexpr int kMostTries = 10000;

std::string Text(ConstStr255Param s) { return std::string(reinterpret_cast<const char*>(s + 1), s[0]); }

// A resource text, or the built-in copy of it when the resource is missing.
std::string ListText(int16_t item, const char* builtIn) {
  Str255 s;
  GetIndString(s, kPromptList, item);
  return s[0] > 0 ? Text(s) : builtIn;
}

// The extension carries its own dot, so callers append it directly to the base name.
std::string DocumentExtension() {
  Str255 s;
  if (ML_GetTableString(nullptr, kDocumentExtensionId, s) && s[0] > 0) return Text(s);
  return ".KPL";
}

void SetName(FileSpec& spec, const std::string& name) {
  // The length must fit the leading byte; an overlong name loses its end, extension included.
  const size_t n = name.size() > 255 ? 255 : name.size();
  spec.name[0] = uint8_t(n);
  std::memcpy(spec.name + 1, name.data(), n);
}

// A spec that yields no path counts as free, which ends the search there.
bool Taken(const FileSpec& spec) {
  char path[kFileSpecPathRoom];
  return FileSpecToPath(spec, path) != 0 && OSExists(path);
}

}  // namespace

void SuggestConvertedFileName(const FileSpec& foreign, Str255 name) {
  std::string base = Text(foreign.name);
  const size_t dot = base.find('.');
  // "orders.2.csv" becomes "orders", while ".profile" has its dot at 0 and stays whole.
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  const std::string ext = DocumentExtension();
  FileSpec probe = foreign;
  SetName(probe, base + ext);
  if (Taken(probe)) {
    base += ListText(kConvertedSuffix, " Converted");
    // With Orders.KPL taken, this tries "Orders Converted.KPL", then "Orders Converted 2.KPL";
    // number 1 stands for the bare suffix.
    for (int number = 1; number < kMostTries; ++number) {
      SetName(probe, number == 1 ? base + ext : base + " " + std::to_string(number) + ext);
      if (!Taken(probe)) break;
    }
  }
  std::memcpy(name, probe.name, size_t(probe.name[0]) + 1);
}

Boolean AskConvertedFileName(FileSpec* spec) {
  Str255 suggested, prompt;
  SuggestConvertedFileName(*spec, suggested);
  const std::string p = ListText(kConvertPrompt, "Name converted file:");
  prompt[0] = uint8_t(p.size());
  std::memcpy(prompt + 1, p.data(), p.size());
  // The whole path, so that the dialog opens in the foreign file's folder.
  FileSpec beside = *spec;
  std::memcpy(beside.name, suggested, size_t(suggested[0]) + 1);
  char path[kFileSpecPathRoom];
  // A path over 255 bytes does not fit a Str255; the bare name is then suggested instead.
  if (FileSpecToPath(beside, path) && std::strlen(path) <= 255) {
    suggested[0] = uint8_t(std::strlen(path));
    std::memcpy(suggested + 1, path, suggested[0]);
  }
  StdFileReply reply{};
  PushHelpContext(kConvertHelp);
  ML_StdFile(kStdFileSave, prompt, suggested, nullptr, nullptr, &reply);
  PopHelpContext();
  FileSpec chosen{};
  if (reply.good) PathToFileSpec(reply.path, chosen);
  // Cancel and a choice that is not a local file end alike, with *spec untouched.
  if (!reply.good || chosen.kind != kLocalFileSpec) {
    ShowErrorAlert(kCancelled);
    return false;
  }
  *spec = chosen;
  return true;
}

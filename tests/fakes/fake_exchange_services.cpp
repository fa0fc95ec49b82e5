// File names and paths and the installed translators, for the exchange code's tests.
#include <cstring>

#include "exchange_fakes.h"
#include "fakes.h"
#include "open_file_dialog.h"
#include "script_engine.h"
#include "file_paths.h"
#include "translator_host.h"

namespace {
std::vector<std::vector<uint8_t>> gTranslators;
OSType gStepFileType = 0;
bool gDialogChooses = false;
FileSpec gDialogFile = {};
OSType gDialogType = 0;
}  // namespace

namespace fakes {
void SetTranslators(const std::vector<std::vector<uint8_t>>& records) { gTranslators = records; }

void LocalSpec(const std::string& path, FileSpec& spec) { PathToFileSpec(path.c_str(), spec); }

void SetStepFile(const FileSpec& spec, OSType type) {
  ScriptEngine.currentStep.file = spec;
  gStepFileType = type;
}

void SetOpenFileAnswer(bool chosen, const FileSpec& spec, OSType type) {
  gDialogChooses = chosen;
  gDialogFile = spec;
  gDialogType = type;
}
}  // namespace fakes

// Local FileSpecs split at the last slash or backslash, so that native paths work too.
void PathToFileSpec(const char* path, FileSpec& spec) {
  std::memset(&spec, 0, sizeof spec);
  const char* cut = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') cut = p;
  const char* name = cut ? cut + 1 : path;
  size_t folder = size_t(name - path);
  if (folder > 257) folder = 257;
  std::memcpy(spec.location, path, folder);
  size_t n = std::strlen(name);
  if (n > 255) n = 255;
  spec.name[0] = uint8_t(n);
  std::memcpy(spec.name + 1, name, n);
  spec.kind = *path ? kLocalFileSpec : kNoFileSpec;
}

int16_t FileSpecToPath(const FileSpec& spec, char* path) {
  path[0] = 0;
  if (spec.name[0] == 0) return 0;
  if (spec.kind == kLocalFileSpec) std::strncat(path, spec.location, 257);
  size_t at = std::strlen(path);
  std::memcpy(path + at, spec.name + 1, spec.name[0]);
  path[at + spec.name[0]] = 0;
  return int16_t(at + spec.name[0]);
}

void GetFileSpecTitle(const FileSpec* spec, Str255 title) {
  std::memcpy(title, spec->name, size_t(spec->name[0]) + 1);
}

int16_t TranslatorCount(void) { return int16_t(gTranslators.size()); }

OSType TranslatorType(int16_t k) {
  if (k < 0 || k >= TranslatorCount()) return 0;
  const auto& r = gTranslators[size_t(k)];
  return OSType(r[0]) << 24 | OSType(r[1]) << 16 | OSType(r[2]) << 8 | OSType(r[3]);
}

const uint8_t* TranslatorExtensions(int16_t k, int32_t* size) {
  if (k < 0 || k >= TranslatorCount()) {
    *size = 0;
    return nullptr;
  }
  *size = int32_t(gTranslators[size_t(k)].size());
  return gTranslators[size_t(k)].data();
}

OSType CurrentScriptStepFileType(void) { return gStepFileType; }

Boolean OpenFileDialog(uint16_t options, OSType* type, FileSpec* spec) {
  fakes::Log().push_back("OpenFileDialog " + std::to_string(options));
  if (!gDialogChooses) return false;
  *spec = gDialogFile;
  *type = gDialogType;
  return true;
}

// Shell registration of the document type and the plug-in types under
// HKEY_CLASSES_ROOT, written at every start. An existing non-empty type name or
// description is kept (another program may own it); the document type's open and print
// commands are always rewritten to this program. A key the user may not write is
// skipped without a word: registration is a convenience, never a reason to stop.
#include <windows.h>

#include <string>

#include "app_globals.h"
#include "module_binding.h"
#include "pending_services.h"
#include "startup.h"
#include "tb_resources.h"

namespace {
// RegisterFileType compares its argument with this id; a match makes it write the open and print
// commands too.
constexpr uint16_t kDocumentExtensionString = 2081;
constexpr uint16_t kDefaultIconString = 2084;
constexpr uint16_t kShellString = 2085;
constexpr uint16_t kOpenString = 2086;
constexpr uint16_t kPrintString = 2087;
constexpr uint16_t kCommandString = 2088;

std::string Text(uint16_t id) {
  char buf[256];
  ML_LoadString(ResourceInstance, id, buf, sizeof buf);
  return buf;
}

// Gives an empty string when the call fails or the path fills the buffer, because a returned
// length equal to the buffer size means the path was cut.
std::string ProgramPath() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  return n == 0 || n >= sizeof path ? std::string() : std::string(path, n);
}

// Owns one open registry key and closes it on leaving scope, so the early returns below leave no
// handle open.
struct Key {
  HKEY handle = nullptr;
  ~Key() {
    if (handle) RegCloseKey(handle);
  }
};

// Creates the key when it is missing. On failure key keeps its null handle, and its destructor
// then closes nothing.
bool Open(HKEY parent, const std::string& name, Key& key) {
  void* k = nullptr;
  if (RegCreateKeyCompat(parent, name.c_str(), &k) != ERROR_SUCCESS) return false;
  key.handle = static_cast<HKEY>(k);
  return true;
}

// Sets the default value unless it already holds text.
void SetWhenEmpty(HKEY key, const std::string& value) {
  char current[256] = {0};
  if (RegQueryValueCompat(key, current, sizeof current) == ERROR_SUCCESS && current[0] != 0) return;
  RegSetValueCompat(key, value.c_str());
}

// Opens shell, then the verb, then command, each through the handle of the one above it. The first
// level that fails ends the work with no command written.
void SetCommand(HKEY progId, uint16_t verbString, const std::string& command) {
  Key shell, verb, cmd;
  if (!Open(progId, Text(kShellString), shell) || !Open(shell.handle, Text(verbString), verb) ||
      !Open(verb.handle, Text(kCommandString), cmd))
    return;
  RegSetValueCompat(cmd.handle, command.c_str());
}
}  // namespace

int32_t RegCreateKeyCompat(void* parent, const char* subKey, void** key) {
  HKEY result = nullptr;
  LONG rc;
  // Win32s gets the short registry calls here and in the two functions below; other systems get
  // the Ex forms.
  if (IsWin32s)
    rc = RegCreateKeyA(static_cast<HKEY>(parent), subKey, &result);
  else
    rc = RegCreateKeyExA(static_cast<HKEY>(parent), subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                         KEY_READ | KEY_WRITE, nullptr, &result, nullptr);
  *key = rc == ERROR_SUCCESS ? result : nullptr;
  return rc;
}

int32_t RegQueryValueCompat(void* key, char* value, int32_t size) {
  if (size <= 0) return ERROR_INVALID_PARAMETER;
  value[0] = 0;
  LONG rc;
  if (IsWin32s) {
    LONG n = size;
    rc = RegQueryValueA(static_cast<HKEY>(key), nullptr, value, &n);
  } else {
    // One byte is held back because registry text may be stored without its terminator, which is
    // then added below.
    DWORD type = 0, n = DWORD(size - 1);
    rc = RegQueryValueExA(static_cast<HKEY>(key), nullptr, nullptr, &type,
                          reinterpret_cast<BYTE*>(value), &n);
    // A value that is not text reads as an empty string although the call succeeded, so
    // SetWhenEmpty replaces it.
    if (rc == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) n = 0;
    // With size 256 at most 255 bytes arrive, so the terminator lands at index 255 or lower; a
    // failed read leaves an empty string.
    value[rc == ERROR_SUCCESS && n < DWORD(size) ? n : 0] = 0;
  }
  value[size - 1] = 0;
  return rc;
}

int32_t RegSetValueCompat(void* key, const char* value) {
  if (IsWin32s)
    return RegSetValueA(static_cast<HKEY>(key), nullptr, REG_SZ, value, DWORD(lstrlenA(value)));
  // The Ex call counts the terminator in the length and the short one does not: "abc" is passed as
  // 4 here and as 3 above.
  return RegSetValueExA(static_cast<HKEY>(key), nullptr, 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value), DWORD(lstrlenA(value) + 1));
}

void RegisterFileType(uint16_t extensionString, const char* iconNumber) {
  // Three consecutive string ids describe a type: extension, program id, description. For 2081
  // they are 2081, 2082 and 2083.
  std::string progId = Text(uint16_t(extensionString + 1));
  Key extension, type;
  if (!Open(HKEY_CLASSES_ROOT, Text(extensionString), extension)) return;
  SetWhenEmpty(extension.handle, progId);
  if (!Open(HKEY_CLASSES_ROOT, progId, type)) return;
  SetWhenEmpty(type.handle, Text(uint16_t(extensionString + 2)));
  std::string program = ProgramPath();
  // The minus sign after the comma selects the icon by resource id instead of by position, so "2"
  // yields the program path followed by ",-2".
  if (!IsWin32s) {
    Key icon;
    if (Open(type.handle, Text(kDefaultIconString), icon))
      RegSetValueCompat(icon.handle, (program + ",-" + iconNumber).c_str());
  }
  if (extensionString != kDocumentExtensionString) return;
  // Quotes keep a path or document name containing blanks together as one argument.
  std::string quoted = IsWin32s ? program : "\"" + program + "\"";
  std::string argument = IsWin32s ? "%1" : "\"%1\"";
  SetCommand(type.handle, kOpenString, quoted + " " + argument);
  SetCommand(type.handle, kPrintString, quoted + " /p " + argument);
}

void RegisterFileTypes() {
  RegisterFileType(2081, "2");
  if (IsWin32s) return;
  RegisterFileType(2092, "3");
  RegisterFileType(2089, "4");
  RegisterFileType(2095, "5");
  SpellerUpdateRegistry();
}

// Messages: the engine's codes as texts, maker messages from templates, text resources.
#include <cstring>
#include <string>

#include "hv_library.h"
#include "hv_message_format.h"

namespace {

// The codes whose texts are stored at 5200 plus the code. Others, such as 15, 23 or 5411, are used
// as string ids unchanged.
bool IsEngineCode(int code) {
  return (code >= 1 && code <= 14) || (code >= 17 && code <= 22) || (code >= 24 && code <= 26) || code == 100;
}

// HalvardMessageRecord, 28 bytes.
#pragma pack(push, 4)
struct HalvardMessageRecord {
  HMODULE module;
  uint16_t templateId;
  uint16_t captionId;
  const char* insert1;
  const char* insert2;
  const char* insert3;
  const char* captionText;
  // 0 means MB_ICONERROR, with just an OK button.
  uint32_t style;
};
#pragma pack(pop)
// With 4-byte pointers: module 4, the two ids 4, four pointers 16, style 4. A 64-bit build stops
// here.
static_assert(sizeof(HalvardMessageRecord) == 28, "the message record is 28 bytes");

}  // namespace

HV_API int HalvardMessage(HalvardMessageRecord* r);

namespace {

// The template: a NUL-terminated text in the module's HALVARDMSG resource.
bool LoadTemplate(HMODULE module, uint16_t id, std::string& text) {
  HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(id), "HALVARDMSG");
  if (!r) return false;
  HGLOBAL g = LoadResource(module, r);
  const char* p = g ? static_cast<const char*>(LockResource(g)) : nullptr;
  if (!p) return false;
  DWORD size = SizeofResource(module, r);
  // The resource's size bounds the scan, so a text stored without its NUL is not read past its
  // end.
  text.assign(p, strnlen(p, size));
  return true;
}

// Empty when the string is missing; text beyond 511 characters is cut.
std::string LibraryString(UINT id) {
  char buffer[512];
  return HvLoadString(id, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// The record can live on the stack, and the inserts need only last for the call, because the
// message box is modal.
int Show(uint32_t style, uint16_t templateId, HMODULE module, const char* i1, const char* i2) {
  HalvardMessageRecord r = {module, static_cast<uint16_t>(templateId), 0, i1, i2, nullptr, nullptr, style};
  return HalvardMessage(&r);
}

}  // namespace

// Engine code 26 shows string 5226, while 5411 shows string 5411. An id without a text falls back
// to the general error text, so the user still gets a message for an unknown code.
HV_API int ShowSpellerError(HWND owner, int code) {
  UINT id = IsEngineCode(code) ? static_cast<UINT>(5200 + code) : static_cast<UINT>(code);
  char text[512], caption[128];
  if (!HvLoadString(id, text, sizeof text)) HvLoadString(kStrAnErrorOccurred, text, sizeof text);
  HvLoadString(kStrHalvardError, caption, sizeof caption);
  return MessageBoxA(owner ? owner : GetFocus(), text, caption, MB_OK | MB_ICONERROR);
}

// Returns 0 for a null record or a missing template, 1 when the text was shown through
// ShowSpellerError, else the button pressed. The template must exist even when the library's
// string is shown in its place.
HV_API int HalvardMessage(HalvardMessageRecord* r) {
  if (!r) return 0;
  std::string tmpl;
  if (!LoadTemplate(r->module, r->templateId, tmpl)) return 0;
  if (!r->insert1 && !r->insert2 && !r->insert3) {
    // Without inserts the library's string of that id is shown; a template without one
    // (such as 23) is shown as written rather than as "An Error Occurred".
    if (!LibraryString(r->templateId).empty()) {
      ShowSpellerError(nullptr, r->templateId);
      return 1;
    }
  }
  // The caption id is looked up in this library's strings, even when the template came from
  // another module.
  std::string caption = ChooseHalvardCaption(r->captionId, r->captionId ? LibraryString(r->captionId) : "",
                                             r->captionText, LibraryString(kStrHalvardError));
  std::string text = FormatHalvardMessage(tmpl.c_str(), r->insert1, r->insert2, r->insert3);
  return MessageBoxA(GetActiveWindow(), text.c_str(), caption.c_str(), r->style ? r->style : MB_ICONERROR);
}

// The answer is the button only if HalvardMessage reaches its own message box. With a null insert
// and a library string of the same id, the result would be 1, neither IDYES nor IDNO.
int HalvardQuestion(int templateId, UINT captionId, const char* insert1) {
  HalvardMessageRecord r = {HvState().instance, static_cast<uint16_t>(templateId), static_cast<uint16_t>(captionId),
                            insert1, nullptr, nullptr, nullptr, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION};
  return HalvardMessage(&r);
}

HV_API int HalvardMessage1(HMODULE module, int templateId, const char* insert1) {
  return Show(MB_ICONINFORMATION, static_cast<uint16_t>(templateId), module, insert1, nullptr);
}
HV_API int HalvardMessage2(HMODULE module, int templateId, const char* insert1, const char* insert2) {
  return Show(MB_ICONINFORMATION, static_cast<uint16_t>(templateId), module, insert1, insert2);
}
HV_API int HalvardError1(HMODULE module, int templateId, const char* insert1) {
  return Show(MB_ICONERROR, static_cast<uint16_t>(templateId), module, insert1, nullptr);
}
HV_API int HalvardError2(HMODULE module, int templateId, const char* insert1, const char* insert2) {
  return Show(MB_ICONERROR, static_cast<uint16_t>(templateId), module, insert1, insert2);
}

// Copies a text kept as raw resource data and returns its length without the NUL. A size of 8 and
// a text of 20 characters give 7 characters and a NUL. 0 can mean a missing resource or an empty
// text; the buffer is then an empty string, unless it was null or the size not positive.
HV_API int LoadHalvardString(HMODULE module, int id, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL g = r ? LoadResource(module, r) : nullptr;
  const char* p = g ? static_cast<const char*>(LockResource(g)) : nullptr;
  if (!p) return 0;
  size_t n = strnlen(p, SizeofResource(module, r));
  if (n > static_cast<size_t>(size - 1)) n = static_cast<size_t>(size - 1);
  std::memcpy(buffer, p, n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

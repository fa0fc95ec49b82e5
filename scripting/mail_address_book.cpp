// The address book of the mail system (MAPIAddress of MAPI32.DLL) for the To and CC texts.
#include "mail_address_book.h"

#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "send_mail_step.h"
#include "tb_resources.h"
#include "tb_text.h"

namespace {

// Lets the user pick recipients in the Simple MAPI address book and puts their names in the
// dialog's To or CC text. MailAddressBook splits the present text into starting recipients, calls
// MAPIAddress from a library loaded for this one call and joins the names that come back. Texts
// pass through MapText in both directions, because the dialog and the Windows library use
// different character sets. On other platforms it does nothing.
constexpr int16_t kToButton = 8, kToText = 7, kCcText = 13;
constexpr int16_t kMailTexts = 55, kAddressCaption = 1, kToLabel = 2, kCcLabel = 3;
constexpr size_t kMostTextLength = 255;

#ifdef _WIN32
// MAPI reads and writes this layout directly, so the order and types of the fields must stay.
struct MapiRecipient {  // MapiRecipDesc
  ULONG reserved, recipientClass;
  LPSTR name, address;
  ULONG entryIdSize;
  LPVOID entryId;
};
static_assert(sizeof(void*) != 4 || sizeof(MapiRecipient) == 24, "MapiRecipDesc is 24 bytes");
using MapiAddress = ULONG(WINAPI*)(ULONG_PTR, ULONG_PTR, LPSTR, ULONG, LPSTR, ULONG, MapiRecipient*,
                                   ULONG, ULONG, ULONG*, MapiRecipient**);
using MapiFreeBuffer = ULONG(WINAPI*)(LPVOID);
constexpr ULONG kMapiLogonUi = 1, kToClass = 1;

std::string ForWindows(ConstStr255Param text) {
  std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
  MapText(s.data(), int32_t(s.size()), 0);
  return s;
}
#endif

}  // namespace

void MailAddressBook(DialogPtr dialog, int16_t item) {
#ifdef _WIN32
  const int16_t edit = item == kToButton ? kToText : kCcText;
  Str255 text{}, caption{}, label{};
  GetDialogItemText(dialog, edit, text);
  GetIndString(caption, kMailTexts, kAddressCaption);
  GetIndString(label, kMailTexts, item == kToButton ? kToLabel : kCcLabel);
  HMODULE library = LoadLibraryA("MAPI32.DLL");
  if (library == nullptr) return;
  auto address = reinterpret_cast<MapiAddress>(
      reinterpret_cast<void*>(GetProcAddress(library, "MAPIAddress")));
  auto release = reinterpret_cast<MapiFreeBuffer>(
      reinterpret_cast<void*>(GetProcAddress(library, "MAPIFreeBuffer")));
  if (address != nullptr) {
    std::vector<std::string> names = SplitAddresses(ForWindows(text));
    // One spare element keeps data() pointing at real storage for an empty text; the count passed
    // is still 0.
    std::vector<MapiRecipient> start(names.size() > 0 ? names.size() : 1);
    for (size_t i = 0; i < names.size(); ++i) {
      // The recipient points into names, which must stay unchanged until the call returns.
      start[i] = MapiRecipient{0, kToClass, names[i].data(), nullptr, 0, nullptr};
    }
    std::string captionText = ForWindows(caption), labelText = ForWindows(label);
    ULONG count = 0;
    MapiRecipient* chosen = nullptr;
    // The address book gets a single edit field titled by labelText, so CC names travel in the To
    // class too.
    const ULONG outcome =
        address(0, 0, captionText.data(), 1, labelText.data(), ULONG(names.size()), start.data(),
                kMapiLogonUi, 0, &count, &chosen);
    // A cancel also gives a nonzero outcome and leaves the text alone.
    if (outcome == 0) {
      std::string joined;
      for (ULONG i = 0; chosen != nullptr && i < count; ++i) {
        const char* name = chosen[i].name != nullptr ? chosen[i].name : "";
        const size_t grown = joined.size() + (joined.empty() ? 0 : 1) + std::strlen(name);
        // With 250 characters joined, a 4-letter name would make 255 and is skipped, while a later
        // 3-letter one still fits at 254. The total thus fits the length byte.
        if (grown >= kMostTextLength) continue;
        if (!joined.empty()) joined += ';';
        joined += name;
      }
      Str255 result{};
      result[0] = uint8_t(joined.size());
      std::memcpy(result + 1, joined.data(), joined.size());
      MapText(result + 1, result[0], 1);
      SetDialogItemText(dialog, edit, result);
      // MAPI allocated this array, so its own function frees it, before the library is unloaded.
      if (chosen != nullptr && release != nullptr) release(chosen);
    }
  }
  FreeLibrary(library);
#else
  (void)dialog;
  (void)item;
#endif
}

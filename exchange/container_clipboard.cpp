// A container field's value to and from the clipboard.
#include "container_clipboard.h"

#include <cstring>
#include <initializer_list>

#include "clipboard_flavours.h"
#include "container_conversion.h"
#include "edit_session.h"
#include "error_alerts.h"
#include "file_record.h"
#include "ole_clipboard.h"
#include "tb_memory.h"
#include "tb_scrap.h"
#include "tb_scrap_pictures.h"
#include "undo.h"

namespace {
constexpr int16_t kNoType = -102;
constexpr ErrorNumber kNoMemoryError = 2;

constexpr OSType Code(const char* c) { return MakeResType(c[0], c[1], c[2], c[3]); }
// Answers from the flavour set of the last scan, not from the clipboard itself; a code outside the
// table counts as not offered.
bool Offered(const char* code) {
  const int16_t index = FlavourIndexOf(Code(code));
  return index >= 0 && ClipboardHasFlavour(index);
}
bool SameType(const unsigned char* type, const char* code) { return std::memcmp(type, code, 4) == 0; }
bool HasPart(const ContainerValue& v, const char* code) {
  for (int i = 0; i < v.partCount; ++i)
    if (SameType(v.parts[i].type, code)) return true;
  return false;
}
// 0 when the part went on the clipboard.
int16_t PutPart(const unsigned char* type, Handle data) {
  // Part types are four bytes with no terminator, so a terminated copy is made. Pictures,
  // metafiles and sounds go through their own routines; other types are put as raw bytes under
  // their own code.
  char code[5] = {char(type[0]), char(type[1]), char(type[2]), char(type[3]), 0};
  if (SameType(type, "PICT")) return ML_PutScrapPICT(data);
  if (SameType(type, "META")) return PutStoredMetafileOnScrap(data);
  if (SameType(type, "snd ")) return ML_PutScrapSnd(data);
  return ML_PutScrap(int32_t(GetHandleSize(data)), Code(code), *data);
}
}  // namespace

// Returns 1 also when there is no file, key or readable value, in which case nothing is put on the
// clipboard. 0 means that a copy failed, after the alert and with the undo kind set to 0.
Boolean CopyContainerValue(FileRecord* file, int16_t definitionClass, const unsigned char* itemKey) {
  ContainerValue header;
  ClearContainerValue(&header);
  if (file == nullptr || itemKey == nullptr ||
      !ReadMultiPartHeaderLocked(file, definitionClass, itemKey, &header))
    return 1;
  const bool hasMeta = HasPart(header, "META"), hasOle = HasPart(header, "EMBO");
  // One class lock spans the reading of the parts, and it is released before any alert can appear.
  LockDefinitionClass(file, definitionClass);
  int16_t error = 0;
  bool referenceSeen = false, referenceCopied = false;
  // An embedded object is copied as a whole instead of part by part. Only its native data is
  // required; the presentation and the record are passed on as nil if they were not read. The
  // handles are still disposed here.
  if (hasOle) {
    Handle parts[3] = {nullptr, nullptr, nullptr};  // native data, presentation, record
    const char* const types[3] = {"EMBO", "OLEP", "OLER"};
    int32_t size = 0;
    for (int i = 0; i < 3; ++i) ReadMultiPartData(file, definitionClass, itemKey, types[i], &parts[i], &size, 0);
    error = parts[0] == nullptr ? kNoMemoryError
                                : (CopyOleObjectToClipboard(parts[1], nullptr, parts[2], parts[0], file) == 0
                                       ? 0
                                       : kNoMemoryError);
    for (Handle h : parts)
      if (h != nullptr) DisposeHandle(h);
  } else {
    for (int i = 0; i < header.partCount && error == 0; ++i) {
      const unsigned char* type = header.parts[i].type;
      if (hasMeta && SameType(type, "PICT")) continue;  // the metafile's picture is offered
      // Noted before the part is read, so a reference that cannot be read still allows the
      // fallback below.
      if (SameType(type, "PTFR")) referenceSeen = true;
      char code[5] = {char(type[0]), char(type[1]), char(type[2]), char(type[3]), 0};
      Handle data = nullptr;
      int32_t size = 0;
      if (!ReadMultiPartData(file, definitionClass, itemKey, code, &data, &size, 0) || data == nullptr) {
        error = kNoMemoryError;
        break;
      }
      error = PutPart(type, data);
      DisposeHandle(data);
    }
  }
  UnlockDefinitionClass(file, definitionClass);
  // If a part fails once the reference has been reached, the referenced picture is tried instead
  // and its result replaces the error. A 0 from it turns the whole copy into a success; otherwise
  // its own error number is shown instead of the memory one.
  if (error != 0 && referenceSeen) {
    error = PutReferencedPictureOnScrap(itemKey, definitionClass, file);
    referenceCopied = true;
  }
  if (error != 0) {
    ShowErrorAlert(referenceCopied ? error : kNoMemoryError);
    SetUndoKind(EditOwner != nullptr ? EditOwner : file, 0);
    return 0;
  }
  return 1;
}

// Adds one clipboard flavour to the value. A result of -102, no such type, is an ordinary answer
// returned quietly; other negative results, such as -108 when no handle could be made, raise the
// alert and reset the undo kind.
int16_t FetchScrapPart(ContainerValue* value, FileRecord* file, const char* code) {
  int16_t result = 0;
  if (!std::strcmp(code, "DIB ") || !std::strcmp(code, "TIFF")) {
    result = kNoType;
  } else if (!std::strcmp(code, "META")) {
    result = AddMetafileFromScrap(!StoresPictureCopies(file), value);
  } else if (!std::strcmp(code, "BIT ")) {
    result = AddPictFromScrapBitmap(value);
  } else if (!std::strcmp(code, "WAVE")) {
    result = AddSoundFromScrapWave(value);
  } else {
    Handle data = NewHandle(0);
    const int32_t length = data != nullptr ? ML_GetScrap(data, Code(code)) : -108;
    if (length > 0 && AddContainerPart(value, code, data, 0)) {
      // The value owns the handle once the part is added, so it is cleared here to keep the
      // disposal below from freeing it.
      data = nullptr;
    } else if (length < 0) {
      result = int16_t(length);
    }
    if (data != nullptr) DisposeHandle(data);
  }
  if (result < 0 && result != kNoType) {
    ShowErrorAlert(kNoMemoryError);
    SetUndoKind(file, 0);
  }
  return result;
}

void FetchFileReferenceParts(ContainerValue* value, FileRecord* file) {
  // Each form of the reference is tried and the results are ignored, because a form the clipboard
  // lacks just adds no part. Parts are added in this order.
  for (const char* code : {"NAME", "MSPC", "WSPC", "FPTH", "SPAT", "RPTH", "SRPT", "Fali", "alis"})
    FetchScrapPart(value, file, code);
}

// A link is taken first only on request; otherwise it comes last. With "EMBS" and "LNKS" offered,
// preferLink picks "LNKS" and the loop picks "EMBS". The choice relies on the last scan, and with
// none of the four offered the value is left alone and 0 returned.
Boolean PasteOleIntoValue(ContainerValue* value, FileRecord* file, Boolean preferLink) {
  const char* code = nullptr;
  if (preferLink && Offered("LNKS")) {
    code = "LNKS";
  } else {
    for (const char* c : {"EMBO", "EMBS", "OFN ", "LNKS"})
      if (code == nullptr && Offered(c)) code = c;
  }
  if (code == nullptr) return 0;
  return ContainerFromClipboardOle(!StoresPictureCopies(file), nullptr, value, Code(code), file) == 0;
}

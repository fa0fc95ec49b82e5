// The options of an Insert Object step: the OLE layer's insert-object dialog, its choice
// kept as the step's data block (big-endian) and file, and the texts that name the object.
#include <algorithm>
#include <cstring>

#include "file_paths.h"
#include "help_ids.h"
#include "insert_object_services.h"
#include "step_dialogs_by_code.h"
#include "tb_memory.h"
#include "tb_scrap_pictures.h"
#include "tb_text.h"

namespace {

// Translates between an Insert Object step's stored block and the record the OLE dialog works on.
// InsertObjectOptions fills that record from the old block, runs the dialog and, on a choice,
// passes it to StoreInsertObjectOptions, which builds a new block and replaces the caller's
// handle. A block is a 28-byte head (flags, class id, picture flag, picture size) with the
// flattened icon picture behind it. ObjectStepText and InsertObjectStepInfo read only the head and
// take a shorter block as one without options.
constexpr Size kFlagsAt = 0, kClassAt = 4, kPictureFlagAt = 20, kPictureSizeAt = 24,
               kPictureAt = 28;
constexpr uint16_t kInsertObjectHelp = 0xF201;
constexpr size_t kPathRoom = 256;
constexpr int16_t kWindowsToMac = 1;
constexpr Size kMostPicture = 0xFFFF;

uint32_t Long(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}
void PutLong(uint8_t* at, uint32_t v) {
  at[0] = uint8_t(v >> 24);
  at[1] = uint8_t(v >> 16);
  at[2] = uint8_t(v >> 8);
  at[3] = uint8_t(v);
}

// The class id's leading 32-bit and two 16-bit parts between stored and memory order.
void SwapClassId(uint8_t* id) {
  // The swap undoes itself, so the same call serves loading and storing: 00 02 0C 01 becomes 01 0C
  // 02 00 and back. Bytes 8 to 15 have the same order in both forms and stay put.
  std::swap(id[0], id[3]);
  std::swap(id[1], id[2]);
  std::swap(id[4], id[5]);
  std::swap(id[6], id[7]);
}

// The dialog record keeps the address of path, so the caller's buffer must outlive every use of
// the record.
void PrepareBlock(InsertObjectDialogBlock* chosen, char* path, const FileSpec* spec, Handle block) {
  std::memset(chosen, 0, sizeof *chosen);
  std::memset(path, 0, kPathRoom);
  chosen->size = sizeof *chosen;
  chosen->flags = kInsertNewObject;
  std::strcpy(path, "*.*");
  // Without a full head the defaults above stand: a new object, a zero class id and the path
  // "*.*".
  if (block != nullptr && GetHandleSize(block) >= kPictureAt) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(*block);
    chosen->flags = Long(b + kFlagsAt);
    std::memcpy(chosen->classId, b + kClassAt, 16);
    SwapClassId(chosen->classId);
    char full[kFileSpecPathRoom] = {0};
    // The path must fit with its closing zero: 255 characters are taken, 256 leave "*.*" in place.
    if (spec->name[0] != 0 && FileSpecToPath(*spec, full) == 0 && std::strlen(full) < kPathRoom)
      std::strcpy(path, full);
  }
  chosen->path = uint32_t(reinterpret_cast<uintptr_t>(path));
  chosen->pathRoom = kPathRoom;
}

bool NullClass(const uint8_t* id) {
  for (int i = 0; i < 16; ++i)
    if (id[i] != 0) return false;
  return true;
}

}  // namespace

Boolean StoreInsertObjectOptions(InsertObjectDialogBlock* chosen, FileSpec* spec, const char* path,
                                 Handle* block, FileRecord*) {
  Handle picture = nullptr;
  if (chosen->picture != 0) {
    // The dialog hands its metafile picture over as a handle of the toolbox layer.
    if (ML_MetaToMetaFlat(reinterpret_cast<Handle>(uintptr_t(chosen->picture)), &picture) != noErr)
      picture = nullptr;
    // The dialog's data is released only after the picture was converted, and also when the
    // conversion failed.
    ZtOleInsertObjectDlgFree(chosen);
    if (picture == nullptr) return false;
  }
  // The size field has 16 bits: a larger picture is left out rather than cut.
  Size n = picture != nullptr ? GetHandleSize(picture) : 0;
  if (n > kMostPicture) n = 0;
  Handle result = NewHandleClear(kPictureAt + n);
  if (result == nullptr) {
    if (picture != nullptr) DisposeHandle(picture);
    return false;
  }
  uint8_t* b = reinterpret_cast<uint8_t*>(*result);
  PutLong(b + kFlagsAt, chosen->flags);
  std::memcpy(b + kClassAt, chosen->classId, 16);
  SwapClassId(b + kClassAt);
  // Flag and size are big-endian words, so the flag's 1 goes into the second byte and a size of
  // 0x1234 is stored as 12 34. The two bytes after each word stay zero from NewHandleClear.
  b[kPictureFlagAt + 1] = n > 0 ? 1 : 0;
  b[kPictureSizeAt] = uint8_t(n >> 8);
  b[kPictureSizeAt + 1] = uint8_t(n);
  if (n > 0) std::memcpy(b + kPictureAt, *picture, size_t(n));
  if (picture != nullptr) DisposeHandle(picture);
  // The old block goes only once the new one is complete, so each failure above leaves the
  // caller's block and file as they were.
  if (*block != nullptr) DisposeHandle(*block);
  *block = result;
  if (chosen->flags & kInsertNewObject) {
    spec->name[0] = 0;
    spec->kind = 0;
  } else {
    PathToFileSpec(path, *spec);
  }
  return true;
}

Boolean InsertObjectOptions(FileSpec* spec, Handle* block, FileRecord* file, WindowRecord* window) {
  InsertObjectDialogBlock chosen;
  char path[kPathRoom];
  PrepareBlock(&chosen, path, spec, *block);
  void* document = OleDocumentOfWindow(window);
  PushHelpContext(kInsertObjectHelp);
  const Boolean picked = ZtOleInsertObjectDlg(document, &chosen);
  PopHelpContext();
  if (picked) {
    // Ends the path within its buffer before it is read as a string.
    path[kPathRoom - 1] = 0;
    StoreInsertObjectOptions(&chosen, spec, path, block, file);
  }
  // The result is true after a cancel or a failed store as well; block and spec then keep their
  // old values.
  return true;
}

void ObjectStepText(Str255 text, Handle block, int16_t maximum, const FileSpec* spec) {
  text[0] = 0;
  // A Str255 has one length byte, and name below has room for 255 characters and a zero.
  if (maximum > 255) maximum = 255;
  if (block == nullptr || GetHandleSize(block) < kPictureAt || maximum <= 0) return;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(*block);
  if (Long(b + kFlagsAt) & kInsertNewObject) {
    uint8_t id[16];
    std::memcpy(id, b + kClassAt, 16);
    // With no class chosen there is no type to name, so the text stays empty.
    if (NullClass(id)) return;
    SwapClassId(id);
    char name[256] = {0};
    ZtOleGetUserType(id, name, maximum + 1);
    const size_t n = std::min<size_t>(std::strlen(name), size_t(maximum));
    std::memcpy(text + 1, name, n);
    text[0] = uint8_t(n);
    MapText(text + 1, int32_t(n), kWindowsToMac);
  } else {
    const uint8_t n = spec->name[0] > maximum ? uint8_t(maximum) : spec->name[0];
    std::memcpy(text + 1, spec->name + 1, n);
    text[0] = n;
    if (spec->name[0] < maximum) UpperString(text, false);
  }
}

void InsertObjectStepInfo(int16_t maximum, Handle block, const FileSpec* spec, Str255 text,
                          Boolean* newObject, Boolean* linked, Boolean* asIcon) {
  // Missing options read as flags 0, which reports a new object, neither linked nor an icon. Flags
  // 0x1C report a linked file shown as an icon; 0x18 lacks the file bit, so the link bit is
  // ignored.
  uint32_t flags = 0;
  if (block != nullptr && GetHandleSize(block) >= kPictureAt)
    flags = Long(reinterpret_cast<const uint8_t*>(*block));
  *newObject = (flags & kInsertFromFile) == 0;
  *linked = (flags & kInsertFromFile) && (flags & kInsertLinked);
  *asIcon = (flags & kInsertAsIcon) != 0;
  ObjectStepText(text, block, maximum, spec);
}

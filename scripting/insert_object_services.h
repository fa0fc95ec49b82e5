// What the Insert Object step's options ask of the OLE layer, not built yet: declared here
// under the owner's names. The program's stand-in (shell/pending_stand_ins.cpp) finds no
// object types, so its insert-object dialog never reports a choice.
#pragma once

#include <cstdint>

#include "tb_types.h"

struct WindowRecord;

// The block exchanged with the insert-object dialog (32-bit little-endian fields).
struct InsertObjectDialogBlock {
  uint32_t size;   // 72
  uint32_t flags;  // 0x2 new object, 0x4 from a file, 0x8 linked, 0x10 as an icon
  uint32_t owner;
  uint8_t unused12[24];
  uint8_t classId[16];
  uint32_t path;      // address of the path buffer
  uint32_t pathRoom;  // 256
  uint8_t unused60[8];
  uint32_t picture;  // metafile picture handle of the icon, or 0
};
static_assert(sizeof(InsertObjectDialogBlock) == 72, "the insert-object block is 72 bytes");
constexpr uint32_t kInsertNewObject = 0x2, kInsertFromFile = 0x4, kInsertLinked = 0x8,
                   kInsertAsIcon = 0x10;

void* OleDocumentOfWindow(WindowRecord* window);
// True when the user chose an object type or file.
Boolean ZtOleInsertObjectDlg(void* document, InsertObjectDialogBlock* block);
void ZtOleInsertObjectDlgFree(InsertObjectDialogBlock* block);
// The user type name of a class (Windows character set, zero-terminated, at most room - 1).
void ZtOleGetUserType(const uint8_t classId[16], char* name, int32_t room);

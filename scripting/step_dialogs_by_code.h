// The option dialogs the Specify dispatcher opens by step code, the swaps of the blocks they
// edit, and the texts that name a step's options in step lines.
#pragma once

#include "file_paths.h"
#include "script_step.h"
#include "tb_types.h"

struct FileRecord;
struct WindowRecord;

// --- Pause/Resume Script (62): a 27-byte block, the numbers at 18, 20 and 22 big-endian
// when stored.
constexpr Size kPauseBlockSize = 27;
void SwapPauseOptions(Handle block);  // its own inverse; shorter blocks are left alone
// DLG 5510 on *block (nil: a new one is made); true on OK.
Boolean PauseOptions(Handle* block, FileRecord* file);
// The duration of a stored block: the field's name (true) or the fixed time as a time text.
Boolean PauseDurationText(Str255 text, Handle block, FileRecord* file);

// --- Show Message (87): DLG 5511 on the captions and text; true on OK.
Boolean SpecifyShowMessage(Handle* block);

// --- Send Message (57): DLG 520 on the block and the step's file; true on OK.
Boolean SpecifySendMessage(Handle* block, FileSpec* spec, FileRecord* file);
// The display name of a document's type by its extension ("<unknown>" when none).
void DocTypeName(Str255 name, ConstStr255Param fileName);

// --- Send Mail (63): DLG 5500 on the mail block and the attachment; true on OK.
Boolean SendMailOptions(FileSpec* spec, Handle* block, FileRecord* file);
// The message length word at 844 between stored and memory order; its own inverse.
void SwapMailMessageLength(Handle block);

// --- Send DDE Execute (64): DLG 5501 on the DDE block (its 16-bit words big-endian, read
// and written in place) and the topic file; true on OK.
Boolean DDEExecuteOptions(FileSpec* spec, Handle* block, FileRecord* file);
// The service of a stored block: the field's display name, or the service text.
void DDEServiceText(const uint8_t* block, Size size, FileRecord* file, Str255 text);

// --- Insert Object (78): the OLE layer's insert-object dialog; always true. The block is
// 28 + n bytes, big-endian: flags, class id, picture flag, 0, picture size, 0, the picture.
struct InsertObjectDialogBlock;
Boolean InsertObjectOptions(FileSpec* spec, Handle* block, FileRecord* file, WindowRecord* window);
// The dialog's choice into the block and the step's file; false when its picture could
// not be converted.
Boolean StoreInsertObjectOptions(InsertObjectDialogBlock* chosen, FileSpec* spec, const char* path,
                                 Handle* block, FileRecord* file);
// The text that names the object: the type's user name for a new object, else the file's
// name (in capitals when shorter than maximum).
void ObjectStepText(Str255 text, Handle block, int16_t maximum, const FileSpec* spec);
// For the printed script report.
void InsertObjectStepInfo(int16_t maximum, Handle block, const FileSpec* spec, Str255 text,
                          Boolean* newObject, Boolean* linked, Boolean* asIcon);

// The step's file as a shared file reference whose key goes into the second area; option
// bit 3 follows whether there is one.
void StoreStepFileReference(ScriptStep* step, FileRecord* file);

// --- Set Field, Paste Result (76, 77) and Replace (91).
void EditStepFieldCalc(ScriptStep* step, FileRecord* file);
void ReplaceStepOptions(ScriptStep* step, FileRecord* file);

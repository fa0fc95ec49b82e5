// Recording fakes of what the step option dialogs call outside the dialogs under test: the
// Specify Field dialog, field names and types, stored file references, the calculation and
// Replace dialogs, the Dial Phone dialog, the mail system and address book, help contexts,
// path conversion and the OLE layer's insert-object dialog.
#include <cstdio>
#include <cstring>
#include <string>

#include "field_option_dialogs.h"
#include "field_values.h"
#include "file_paths.h"
#include "file_references.h"
#include "help_ids.h"
#include "intl_formats.h"
#include "open_document.h"
#include "script_catalog.h"
#include "script_index.h"
#include "mail_address_book.h"
#include "pending_services.h"
#include "dial_phone_step.h"
#include "step_option_dialogs.h"
#include "step_option_fakes.h"
#include "structure_catalog.h"
#include "sys_outside_programs.h"
#include "tb_memory.h"

namespace stepoptionfakes {
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// The key the next SpecifyStepField puts into the step; empty means no field was chosen. Using it
// does not clear it, so it serves later calls too until a test changes it or calls Reset.
std::string& NextFieldKey() {
  static std::string key;
  return key;
}
// The field type FieldRefFromKey reports for every key.
int& TargetFieldType() {
  static int type = 1;
  return type;
}
// What OpenReferencedFile returns; null stands for a file that did not open. The pointer is
// borrowed, and Reset just forgets it.
FileRecord*& OtherFile() {
  static FileRecord* other = nullptr;
  return other;
}
// While false, the insert-object dialog returns 0 and leaves the caller's block alone;
// ObjectChoice matters once this is true.
bool& ObjectChosen() {
  static bool chosen = false;
  return chosen;
}
InsertObjectDialogBlock& ObjectChoice() {
  static InsertObjectDialogBlock block{};
  return block;
}
void Reset() {
  Calls().clear();
  NextFieldKey().clear();
  TargetFieldType() = 1;
  OtherFile() = nullptr;
  ObjectChosen() = false;
  ObjectChoice() = InsertObjectDialogBlock{};
}
}  // namespace stepoptionfakes

using namespace stepoptionfakes;

namespace {
// Goes by the length byte and not by a terminator, so keys that hold zero bytes are logged whole.
std::string KeyText(const unsigned char* key) {
  return std::string(reinterpret_cast<const char*>(key + 1), key[0]);
}
}  // namespace

void SpecifyStepField(ScriptStep* step, FileRecord*) {
  // Logged first, because the next step wipes the key the step came with.
  Calls().push_back("SpecifyStepField " + KeyText(step->firstArea));
  std::memset(step->firstArea, 0, sizeof step->firstArea);
  const std::string& key = NextFieldKey();
  step->firstArea[0] = uint8_t(key.size());
  std::memcpy(step->firstArea + 1, key.data(), key.size());
  // An empty key also drops the target field flag. A key that is not empty does not set the flag,
  // so that is left to the caller.
  if (key.empty()) step->options &= ~kStepTargetField;
}

// A field's name is "Field " and its key.
Boolean FieldDisplayNameWithRepetition(FileRecord*, ConstStr255Param key, StringPtr text) {
  const std::string name = "Field " + KeyText(key);
  text[0] = uint8_t(name.size());
  std::memcpy(text + 1, name.data(), name.size());
  return 1;
}

Boolean FieldRefFromKey(FileRecord*, const unsigned char* key, FieldRef* ref) {
  Calls().push_back("FieldRefFromKey " + KeyText(key));
  // The type is filled in even for an empty key, for which the result is 0.
  ref->definition.type = uint8_t(TargetFieldType());
  return key[0] != 0;
}

Boolean ResolveFileReference(FileRecord*, int16_t, const unsigned char* key, FileSpec& spec,
                             Boolean, Boolean) {
  Calls().push_back("ResolveFileReference " + KeyText(key));
  // Success depends on the spec the caller passes in: one that already has a name counts as found.
  // The key is logged but never looked up.
  return spec.name[0] != 0;
}

// Every stored reference gets the key "R1".
Boolean StoreFileReference(FileRecord*, const FileSpec& spec, unsigned char* key) {
  Calls().push_back("StoreFileReference " + KeyText(spec.name));
  key[0] = 2;
  key[1] = 'R';
  key[2] = '1';
  return 1;
}

// Puts the whole path into the name, cut at 255 bytes because the length must fit one byte. An
// empty path gives kind 0. FileSpecToPath reverses this, so a path of up to 255 bytes survives the
// round trip.
void PathToFileSpec(const char* path, FileSpec& spec) {
  std::memset(&spec, 0, sizeof spec);
  const size_t n = std::strlen(path);
  spec.name[0] = uint8_t(n > 255 ? 255 : n);
  std::memcpy(spec.name + 1, path, spec.name[0]);
  spec.kind = n > 0 ? kLocalFileSpec : 0;
}

// The path buffer needs room for the name and its terminator, at most 256 bytes.
int16_t FileSpecToPath(const FileSpec& spec, char* path) {
  std::memcpy(path, spec.name + 1, spec.name[0]);
  path[spec.name[0]] = 0;
  return 0;
}

Boolean EditCalcSpec(FileRecord*, Handle*, int16_t mode, uint8_t resultType) {
  // The result of 0 and the untouched handle leave the caller with the calculation it had.
  Calls().push_back("EditCalcSpec " + std::to_string(mode) + " " + std::to_string(resultType));
  return 0;
}

Boolean ReplaceDialog(FileRecord*, Handle*, const unsigned char* fieldRef, const unsigned char*,
                      Boolean scriptMode) {
  Calls().push_back("ReplaceDialog " + KeyText(fieldRef) + " " + std::to_string(int(scriptMode)));
  return 0;
}

void SwapSerialNumberBlock(Handle) { Calls().push_back("SwapSerialNumberBlock"); }

Boolean SpecifyDialPhone(ErrorNumber*, Handle data, FileRecord*) {
  // Logs the size of the data and not its content, which is enough to tell which block was handed
  // over.
  Calls().push_back("SpecifyDialPhone " + std::to_string(GetHandleSize(data)));
  return 0;
}

int16_t SysMailSystemInUse() { return 1; }

void MailAddressBook(DialogPtr, int16_t item) {
  Calls().push_back("MailAddressBook " + std::to_string(item));
}

void PushHelpContext(uint16_t context) {
  Calls().push_back("PushHelpContext " + std::to_string(context));
}
void PopHelpContext() { Calls().push_back("PopHelpContext"); }

void* OleDocumentOfWindow(WindowRecord*) { return nullptr; }
Boolean ZtOleInsertObjectDlg(void*, InsertObjectDialogBlock* block) {
  // The block holds its path as a number that is turned back into a pointer here, so it must
  // already point to terminated text when the dialog is called.
  Calls().push_back("ZtOleInsertObjectDlg " + std::to_string(block->flags) + " " +
                    reinterpret_cast<const char*>(uintptr_t(block->path)));
  if (!ObjectChosen()) return 0;
  // The path address and its room belong to the caller. They are saved across the copy of
  // ObjectChoice, which would otherwise replace them with the test block's values.
  const uint32_t path = block->path, room = block->pathRoom;
  *block = ObjectChoice();
  block->path = path;
  block->pathRoom = room;
  return 1;
}
void ZtOleInsertObjectDlgFree(InsertObjectDialogBlock*) {}
void ZtOleGetUserType(const uint8_t* classId, char* name, int32_t room) {
  // Shows the first and fourth bytes of the class id in hex: 0x12 and 0x78 give "Type 1278". The
  // text is cut to fit the room.
  std::snprintf(name, size_t(room), "Type %02X%02X", classId[0], classId[3]);
}

FileRecord* OpenReferencedFile(FileRecord*, const FileSpec* reference, uint8_t mode, Boolean*,
                               uint16_t) {
  Calls().push_back("OpenReferencedFile " + KeyText(reference->name) + " " + std::to_string(mode));
  return OtherFile();
}

MenuHandle BuildScriptPopup(int16_t* itemCount, int16_t* markedItem, const unsigned char* key,
                            Boolean, Boolean, FileRecord*) {
  // Logs the length, then the next three bytes run together as decimals: length 2 with 'S', '1'
  // and 0 gives "2 83490". Three bytes are read whatever the length says, so the key buffer must
  // hold at least four.
  Calls().push_back("BuildScriptPopup " + std::to_string(key[0]) + " " + std::to_string(key[1]) +
                    std::to_string(key[2]) + std::to_string(key[3]));
  *itemCount = 0;
  *markedItem = 0;
  return nullptr;
}

// The chosen script's key is "S1".
Boolean ScriptForMenuItem(FileRecord*, FileRecord* file, int16_t, unsigned char* key, Boolean) {
  // Without a file there is no script to choose, and the key stays as it was.
  if (file == nullptr) return 0;
  key[0] = 2;
  key[1] = 'S';
  key[2] = '1';
  return 1;
}

Boolean ChooseStepFile(ScriptStep*, FileRecord*) {
  Calls().push_back("ChooseStepFile");
  return 0;
}

// The system's formats as a zero block: time texts then use the engine's plainest form.
const uint8_t* FileFormatBlockOf(const FileRecord*) {
  // Static, so the returned pointer stays valid after the call.
  static const uint8_t block[512] = {0};
  return block;
}

// The shell's platform flag; the address-book test turns it on.
Boolean IsWin32s = 0;

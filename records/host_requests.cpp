/*
 * Gathers the notices of hosts in one queue on the heap and, once their dialog is over, turns them
 * into close marks on open files. QueueHostRequest creates the queue on the first notice, puts the
 * message on top and, for kinds 7 and 14, collects the files concerned. CombinedRequestText reads
 * the messages for display. FinishHostRequests marks the files and frees the queue, so no pointer
 * into it may be kept past that call.
 */
#include "host_requests.h"

#include <cstring>
#include <new>

#include "file_numbers.h"
#include "file_record.h"
#include "open_files.h"
#include "record_clock.h"
#include "tb_resources.h"
#include "tb_system.h"
#include "tb_text.h"

HostRequestQueue* HostRequests = nullptr;
Boolean HostClosePending = false;
int16_t HostRequestCloseDelay = 30;

namespace {

constexpr int16_t kRequestTexts = 1558;
constexpr int16_t kSeparatorText = 4;
constexpr int kSeparatorMax = 63;
constexpr uint32_t kLateMessageTicks = 300;

HostRequestsDialogProc gDialog = nullptr;

// Gives 0 for a number that is not on a host; callers must test for it, or two local files would
// seem to share a session.
int16_t SessionOf(const FileRecord* file) {
  const FileNumberEntry* entry = GetFileNumberEntry(file->mainFile);
  return entry != nullptr && entry->Kind == kFileNumberOnHost ? entry->HostSession : 0;
}

// Cuts to the room left in text: with 250 characters held and 10 offered, 5 are copied.
void Append(Str255 text, const unsigned char* bytes, int n) {
  if (n > 255 - text[0]) n = 255 - text[0];
  if (n <= 0) return;
  std::memcpy(text + 1 + text[0], bytes, size_t(n));
  text[0] = uint8_t(text[0] + n);
}

// The heading of a message of kind, "^0" in it replaced by the sender's name.
void AppendHeading(Str255 text, uint8_t kind, const unsigned char* sender) {
  const int16_t item = kind == kHostShuttingDown ? 1 : kind == kHostAsksToClose ? 2 : 3;
  Str255 heading;
  GetIndString(heading, kRequestTexts, item);
  for (int i = 1; i <= heading[0]; ++i) {
    // Both characters of "^0" are consumed; a '^' at the very end is copied as it stands.
    if (heading[i] == '^' && i < heading[0] && heading[i + 1] == '0') {
      Append(text, sender + 1, sender[0]);
      ++i;
    } else {
      Append(text, heading + i, 1);
    }
  }
}

}  // namespace

void ReadHostRequestCloseDelay() {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  HostRequestCloseDelay = 30;
  // Two bytes, low byte first: 44 and 1 give 44 + 256 = 300. A shorter resource leaves the 30 set
  // above.
  if (ML_FindResourceBytes(nullptr, "CNFG", 0, 1, &data, &size) && size >= 2)
    HostRequestCloseDelay = int16_t(data[0] | data[1] << 8);
}

void AddFileToClose(FileRecord* file) {
  if (HostRequests == nullptr || file == nullptr) return;
  for (int16_t i = 0; i < HostRequests->fileCount; ++i)
    if (HostRequests->files[i] == file) return;
  if (HostRequests->fileCount < kHostRequestFiles)
    HostRequests->files[HostRequests->fileCount++] = file;
}

Boolean QueueHostRequest(FileRecord* file, uint8_t kind, const unsigned char* texts) {
  // With file cleared, two plain messages from one sender match on their file, so the newer
  // replaces the older.
  if (kind == kHostMessageOnly) file = nullptr;
  else if (file == nullptr) return false;
  if (HostRequests == nullptr) {
    HostRequests = new (std::nothrow) HostRequestQueue{};
    if (HostRequests == nullptr) return false;
  }
  HostRequestQueue* q = HostRequests;
  if (kind != kHostMessageOnly) q->closeRequest = 1;
  unsigned char sender[kHostSenderNameMax + 1];
  sender[0] = uint8_t(texts[0] > kHostSenderNameMax ? kHostSenderNameMax : texts[0]);
  std::memcpy(sender + 1, texts + 1, sender[0]);
  // The uncut length counts here: a name of 40 is kept as 32, yet its message starts at texts +
  // 41.
  const unsigned char* message = texts + 1 + texts[0];
  // A message of the same kind from the same sender: an exact repeat changes nothing; one
  // that differs in its text or its file alone takes its place.
  int replaced = -1;
  Boolean sameText = false;
  for (int16_t i = 0; i < q->messageCount; ++i) {
    const HostRequestMessage& m = q->messages[i];
    if (m.kind != kind || !EqualString(m.sender, sender, false, true)) continue;
    const Boolean textEqual = m.text[0] == message[0] &&
                              std::memcmp(m.text + 1, message + 1, message[0]) == 0;
    if (textEqual && m.file == file) return q->dialogId == 0;
    if (textEqual || m.file == file) {
      replaced = i;
      sameText = textEqual;
      break;
    }
  }
  // The messages above the replaced one (all of them, the oldest dropping off when five are
  // held) move down by one; the new one goes on top.
  int moved = replaced;
  // With three held and none replaced, moved is 3 and the count becomes 4; with five held, moved
  // is 4 and the oldest is overwritten; replacing index 2 shifts just 0 and 1.
  if (moved < 0) {
    moved = q->messageCount < kHostRequestMessages ? q->messageCount : kHostRequestMessages - 1;
    if (q->messageCount < kHostRequestMessages) ++q->messageCount;
  }
  for (int i = moved; i > 0; --i) q->messages[i] = q->messages[i - 1];
  HostRequestMessage& top = q->messages[0];
  top.file = file;
  std::memcpy(top.sender, sender, size_t(sender[0]) + 1);
  top.kind = kind;
  std::memcpy(top.text, message, size_t(message[0]) + 1);
  q->textsChanged = 1;
  // A message arriving late in the countdown leaves time to read it: 120 ticks left become 420.
  // The signed difference stays right when the tick counter wraps.
  if (q->dialogId != 0 && q->messageCount > 1 &&
      int32_t(q->deadline - RecordLayerTicks()) < int32_t(kLateMessageTicks))
    q->deadline += kLateMessageTicks;
  if (kind == kHostShuttingDown) {
    // A shutdown concerns each open file on the same session, not just the one given; session 0
    // adds none.
    const int16_t session = SessionOf(file);
    for (FileRecord* f = OpenFileList; f != nullptr; f = f->nextOpenFile)
      if (session != 0 && SessionOf(f) == session) AddFileToClose(f);
  } else if (kind == kHostAsksToClose) {
    AddFileToClose(file);
  }
  if (!(replaced >= 0 && sameText)) SysBeep(1);
  return q->dialogId == 0;
}

void DisposeHostRequests() {
  delete HostRequests;
  HostRequests = nullptr;
}

void CombinedRequestText(Str255 text) {
  text[0] = 0;
  if (HostRequests == nullptr) return;
  Str255 separator;
  GetIndString(separator, kRequestTexts, kSeparatorText);
  if (separator[0] > kSeparatorMax) separator[0] = kSeparatorMax;
  for (int16_t i = 0; i < HostRequests->messageCount; ++i) {
    const HostRequestMessage& m = HostRequests->messages[i];
    if (i > 0) Append(text, separator + 1, separator[0]);
    AppendHeading(text, m.kind, m.sender);
    Append(text, m.text + 1, m.text[0]);
  }
}

void FinishHostRequests(Boolean close) {
  // The marks come before the disposal because the file list lives in the queue; each listed
  // record must still exist here.
  if (HostRequests != nullptr && close) {
    HostClosePending = true;
    for (int16_t i = 0; i < HostRequests->fileCount; ++i)
      HostRequests->files[i]->pendingWork |= kPendingCloseRequested;
  }
  DisposeHostRequests();
}

void SetHostRequestsDialog(HostRequestsDialogProc proc) { gDialog = proc; }

Boolean ShowPendingHostRequests() {
  if (gDialog == nullptr) return false;
  gDialog();
  return true;
}

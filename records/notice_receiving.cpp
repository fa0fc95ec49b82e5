// Notices that arrive from a host (or from this host's own side for the local user): the
// file they are about, and where each type goes.
#include <cstring>

#include "attention_notices.h"
#include "engine_record_layer.h"
#include "file_record.h"
#include "host_guest_protocol.h"
#include "host_requests.h"
#include "open_files.h"
#include "record_changes.h"
#include "script_index.h"

Boolean HostRequestPending = false;

namespace {
LayoutNoticeProc gLayoutNotices = nullptr;
}  // namespace

void SetLayoutNoticeHandler(LayoutNoticeProc handler) { gLayoutNotices = handler; }

void NoticeRecordId(const unsigned char* text, uint8_t type, unsigned char* recordId) {
  recordId[0] = 0;
  int end = text[0];
  // A change notice after an exclusive lock ends in the requester's flag byte.
  if (type == kNoticeRecordChangedFlag && end > 0) end--;
  // The record is named by the last whole component: a deletion names the record's key
  // ({5} and the id), a new record or a change the id alone.
  int at = 1, last = 0;
  while (at <= end && at + text[at] <= end) {
    last = at;
    at += text[at] + 1;
  }
  if (last == 0 || at != end + 1 || text[last] == 0) return;
  recordId[0] = uint8_t(text[last] + 1);
  std::memcpy(recordId + 1, text + last, size_t(text[last]) + 1);
}

Boolean HostRequestTexts(const AttentionNotice& notice, unsigned char* texts) {
  const unsigned char* t = notice.text;
  if (notice.type != kNoticeHostRequest) {
    // The host's user name alone; the zero byte after it is an empty message.
    std::memcpy(texts, t, size_t(t[0]) + 1);
    texts[t[0] + 1] = 0;
    return true;
  }
  // A message: the sender's name and the text, two strings filling the notice's text.
  if (t[0] < 2) return false;
  const int name = t[1];
  if (2 + name > t[0]) return false;
  const int message = t[2 + name];
  if (2 + name + message != t[0]) return false;
  std::memcpy(texts, t + 1, size_t(t[0]));
  return true;
}

FileRecord* FindNoticeFile(uint16_t sessionId, int16_t fileNumber, uint8_t type) {
  FileRecord* anyOnSession = nullptr;
  for (FileRecord* file = OpenFileList; file != nullptr; file = file->nextOpenFile) {
    if (sessionId == 0) {
      if (file->mainFile == FileNumber(fileNumber & 0xFF)) return file;
      continue;
    }
    const FileNumberEntry* entry = GetFileNumberEntry(file->mainFile);
    if (entry == nullptr || entry->Kind != kFileNumberOnHost ||
        entry->HostSession != int16_t(sessionId))
      continue;
    if (entry->EngineRef == fileNumber) return file;
    if (anyOnSession == nullptr) anyOnSession = file;
  }
  return type == kNoticeHostFileRequest ? anyOnSession : nullptr;
}

void NS_CALL AttentionReceived(uint16_t sessionId, const uint8_t* data, int16_t length) {
  AttentionNotice notice;
  if (!DecodeAttentionNotice(data, length, &notice)) return;
  FileRecord* file = nullptr;
  if (notice.type != kNoticeHostRequest) {
    file = FindNoticeFile(sessionId, notice.fileNumber, notice.type);
    if (file == nullptr || file->takesNotices == 0) return;
  }
  switch (notice.type) {
    case kNoticeNewRecord:
    case kNoticeRecordChanged:
    case kNoticeRecordDeleted:
    case kNoticeRecordChangedFlag:
    case kNoticeRecordDeletedFlagged:
    case kNoticeRecord: {
      unsigned char recordId[256];
      NoticeRecordId(notice.text, notice.type, recordId);
      QueueRecordChange(recordId, notice.type, file);
      break;
    }
    case kNoticeHostMessage:
    case kNoticeHostRequest:
    case kNoticeHostFileRequest: {
      // The host-requests dialog takes them up from the next poll.
      unsigned char texts[258];
      if (!HostRequestTexts(notice, texts)) break;
      if (QueueHostRequest(file, notice.type, texts)) HostRequestPending = true;
      break;
    }
    case kNoticeDefinitionChanged:
      QueueDeferredDeletion(notice.text, file);
      break;
    case kNoticeScriptsChanged:
      MarkScriptsChanged(file, notice.text);
      break;
    case kNoticeNewLayoutItem:
    case kNoticeLayoutChanged:
    case kNoticeLayoutDeleted:
      if (gLayoutNotices != nullptr) gLayoutNotices(file, notice.type, notice.text);
      break;
    default:
      break;
  }
}

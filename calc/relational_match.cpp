// Relational match: the engine's LocalMatch and LocalFind, or command 4 to the host.
#include "relational_match.h"

#include <cstring>

#include "engine.h"
#include "engine_keys.h"
#include "engine_record_layer.h"
#include "field_indexes.h"
#include "file_commands.h"
#include "guest_sessions.h"
#include "kind_keys.h"
#include "lock_requests.h"
#include "lock_table.h"
#include "pstring.h"
#include "record_layer_internal.h"

namespace {

// The owner byte in a scratch list's key keeps lists made for guest sessions apart from those of
// local matches.
constexpr uint8_t kLocalOwner = 0x80;
constexpr uint8_t kGuestOwner = 1;

// The engine call of one mode, in a context, on local numbers.
uint8_t EngineFindOrMatch(FileNumber fileNumber, uint8_t mode, ConstStr255Param text,
                          unsigned char* recordId, FileNumber target, const unsigned char* fieldKey,
                          IndexContext* context) {
  int16_t id = records::EngineId(fileNumber);
  int16_t into = records::IsLocal(target) ? records::EngineId(target) : int16_t(-1);
  int16_t r = mode == kMatchFind ? LocalFind(id, text, fieldKey, into, context)
                                 : LocalMatch(id, text, fieldKey, into, recordId, mode, context);
  return uint8_t(r);
}

// What a build on "no index" leaves the find: 0 built, so the search is tried once more.
uint8_t BuildFailure(ErrorNumber built) {
  if (built == 1) return kMatchCancelled;
  return built != 0 ? kMatchNotIndexable : 0;
}

// Copies a string of the request at *at when all its bytes lie before end.
bool ReadString(const unsigned char* request, int32_t end, int32_t* at, unsigned char* out,
                int maximum) {
  // The string's last byte is at *at + its length: with end 10 and *at 6, length 3 fits and 4 does
  // not. Testing *at first keeps the length byte from being read at or past end.
  if (*at >= end || *at + request[*at] >= end) return false;
  // Only the copy is cut to maximum; *at moves on by the full length, so the next string is read
  // from its own start.
  int n = request[*at] < maximum ? request[*at] : maximum;
  out[0] = uint8_t(n);
  std::memcpy(out + 1, request + *at + 1, size_t(n));
  *at += request[*at] + 1;
  return true;
}

}  // namespace

void OpenScratchMatchList(GuestSession* guest, FileNumber parent, FileNumber* list) {
  NewFileNumber(list);
  unsigned char key[8] = {5, 1, 18, 3, kLocalOwner, 0, 0};
  if (guest != nullptr) {
    key[4] = kGuestOwner;
    key[5] = uint8_t(guest->sessionId >> 8);
    key[6] = uint8_t(guest->sessionId);
  }
  // Made anew and empty: a list kept from an earlier match would add its records to this one.
  DbPutPtr(parent, key, *list);
}

// Runs the engine at most twice: when it answers 2, no index, the index is built and the same
// search repeated. In the modes from kMatchExact to kMatchHigher the engine's id is written back
// through the const pointer, whatever the result, so a caller that passes a record id there must
// pass a writable buffer.
uint8_t LocalFindOrMatch(FileNumber fileNumber, uint8_t mode, ConstStr255Param text,
                         ConstStr255Param recordId, ProgressRecord* progress, FileNumber target,
                         const unsigned char* fieldKey) {
  unsigned char id[256] = {0};
  if (recordId != nullptr) PStrCopy(recordId, id);
  for (bool built = false;; built = true) {
    SetIndexLock(fileNumber, true, kLockShared);
    uint8_t r = EngineFindOrMatch(fileNumber, mode, text, recordId != nullptr ? id : nullptr,
                                  target, fieldKey, &LocalIndexContext);
    // The shared lock covers just the engine call and is given back before a build starts.
    SetIndexLock(fileNumber, false, kLockShared);
    if (r != 2) {
      if (recordId != nullptr && mode >= kMatchExact && mode <= kMatchHigher)
        PStrCopy(id, const_cast<unsigned char*>(recordId));
      return r;
    }
    // "No index" again after a build that succeeded: the definition the engine reads was not
    // marked indexed (a host's, after this guest built its index). Another build would change
    // nothing; the field counts as unindexable and the scan decides.
    if (built) return kMatchNotIndexable;
    uint8_t failed = BuildFailure(BuildFieldIndex(fileNumber, fieldKey, progress));
    if (failed != 0) return failed;
  }
}

// Sends the search to the host and, on answer 2, builds the index and sends once more. *resultList
// stays kNoFileNumber unless a match came with a list; then it is a new number the caller must
// free. An id in the reply replaces the text of recordId, which needs room for kMaxSentRecordId
// bytes and the length.
uint8_t RemoteFindOrMatch(FileNumber fileNumber, uint8_t mode, FileNumber* resultList,
                          const unsigned char* fieldKey, ConstStr255Param text, StringPtr recordId) {
  unsigned char* request = RequestBuffer(1);
  *resultList = kNoFileNumber;
  uint8_t result = 0;
  int16_t length = 0;
  for (bool built = false;; built = true) {
    // The reply comes back in this same buffer, so the whole request is written again on each
    // round. Text abc and a two-byte field key put the text at 6, the key at 10 and the record id
    // at 13.
    request[3] = 0;
    request[4] = mode;
    request[5] = 0;
    int16_t at = 6;
    std::memcpy(request + at, text, size_t(text[0]) + 1);
    at = int16_t(at + text[0] + 1);
    int keyLength = fieldKey[0] > 7 ? 7 : fieldKey[0];
    request[at] = uint8_t(keyLength);
    std::memcpy(request + at + 1, fieldKey + 1, size_t(keyLength));
    at = int16_t(at + keyLength + 1);
    if (recordId == nullptr || recordId[0] == 0) {
      request[at++] = 0;
    } else if (recordId[0] <= kMaxSentRecordId) {
      std::memcpy(request + at, recordId, size_t(recordId[0]) + 1);
      at = int16_t(at + recordId[0] + 1);
    } else {
      // An id too long to send goes as a single zero byte: the host still sees that an id was
      // given, where an empty one would reach its engine as null.
      request[at++] = 1;
      request[at++] = 0;
    }
    length = at;
    SetIndexLock(fileNumber, true, kLockShared);
    SendFileCommand(request, fileNumber, kLookupMatchCommand, &length);
    SetIndexLock(fileNumber, false, kLockShared);
    result = length >= 1 ? request[0] : uint8_t(kMatchNotIndexable);
    if (result != 2) break;
    if (built) return kMatchNotIndexable;  // as above: one build, one retry
    const FileNumberEntry* entry = GetFileNumberEntry(fileNumber);
    // A file number without an entry ends like a cancelled build: 1 becomes kMatchCancelled.
    uint8_t failed = BuildFailure(entry != nullptr ? BuildFieldIndex(fileNumber, fieldKey, nullptr) : 1);
    if (failed != 0) return failed;
  }
  if (length < 4) return result;
  int16_t list = int16_t(request[2] | (request[3] << 8));
  if (result == 1 && list != kNoHostList) {
    NewFileNumber(resultList);
    FileNumberEntry* from = GetFileNumberEntry(fileNumber);
    FileNumberEntry* to = GetFileNumberEntry(*resultList);
    if (from != nullptr && to != nullptr) {
      *to = *from;
      to->EngineRef = int16_t(int8_t(list & 0xFF));
    }
  }
  // An id of 3 bytes needs a reply of at least 8; an empty, overlong or cut-off one leaves
  // recordId as the caller set it.
  if (recordId != nullptr && length > 4 && request[4] != 0 && request[4] <= kMaxSentRecordId &&
      4 + 1 + request[4] <= length)
    std::memcpy(recordId, request + 4, size_t(request[4]) + 1);
  return result;
}

uint8_t FindValueInIndex(FileNumber fileNumber, ConstStr255Param text, const unsigned char* fieldKey,
                         FileNumber parent, ConstStr255Param excludeRecordId) {
  if (text == nullptr || text[0] == 0) return 0;
  uint8_t r;
  if (records::IsOnHost(fileNumber)) {
    unsigned char id[256] = {0};
    if (excludeRecordId != nullptr) PStrCopy(excludeRecordId, id);
    FileNumber list = kNoFileNumber;
    r = RemoteFindOrMatch(fileNumber, kMatchOther, &list, fieldKey, text, id);
    if (list != kNoFileNumber) FreeFileNumber(list);
  } else {
    FileNumber list = kNoFileNumber;
    OpenScratchMatchList(nullptr, parent, &list);
    r = LocalFindOrMatch(fileNumber, kMatchOther, text, excludeRecordId, nullptr, list, fieldKey);
    FreeFileNumber(list);
  }
  // The answer is 1 for no match, 2 for a match and 0 when the index could not decide, as after a
  // cancelled build or for an unindexable field.
  return r == 0 ? 1 : r == 1 ? 2 : 0;
}

ErrorNumber MatchValueIntoList(FileNumber fileNumber, ConstStr255Param text,
                               const unsigned char* fieldKey, FileNumber store,
                               const unsigned char* listKey, ConstStr255Param recordId) {
  if (text == nullptr || text[0] == 0) return kNoMatch;
  uint8_t r;
  if (records::IsOnHost(fileNumber)) {
    unsigned char id[256] = {0};
    if (recordId != nullptr) PStrCopy(recordId, id);
    FileNumber hostList = kNoFileNumber;
    r = RemoteFindOrMatch(fileNumber, kMatchIntoList, &hostList, fieldKey, text, id);
    if (hostList != kNoFileNumber) {
      // ServeFindCommand puts the records under MatchListKey inside the list it keeps, so they are
      // fetched from there to listKey, before hostList is freed.
      if (r == 1) DbFetchFromHost(hostList, store, MatchListKey, listKey, 0);
      FreeFileNumber(hostList);
    }
  } else {
    FileNumber list = kNoFileNumber;
    NewFileNumber(&list);
    DbGetPtr(store, listKey, list);
    r = LocalFindOrMatch(fileNumber, kMatchIntoList, text, recordId, nullptr, list, fieldKey);
    FreeFileNumber(list);
  }
  // A cancelled build or an unindexable field also ends as kNoMatch, so the caller cannot tell
  // these from a search that found nothing.
  return r == 1 ? 0 : kNoMatch;
}

// Answers the id of one record in recordId, which must not be null. Bit 0 of flags wins over bit
// 1, so flags 3 searches with kMatchLower. Empty text returns before recordId is cleared, leaving
// what was in it.
ErrorNumber LookupMatch(FileNumber fileNumber, ConstStr255Param text, const unsigned char* fieldKey,
                        FileNumber parent, uint8_t flags, StringPtr recordId) {
  if (text == nullptr || text[0] == 0) return kNoMatch;
  uint8_t mode = (flags & 1) ? kMatchLower : (flags & 2) ? kMatchHigher : kMatchExact;
  uint8_t r;
  if (records::IsOnHost(fileNumber)) {
    FileNumber list = kNoFileNumber;
    recordId[0] = 0;
    r = RemoteFindOrMatch(fileNumber, mode, &list, fieldKey, text, recordId);
    if (list != kNoFileNumber) FreeFileNumber(list);
  } else {
    FileNumber list = kNoFileNumber;
    OpenScratchMatchList(nullptr, parent, &list);
    recordId[0] = 0;
    r = LocalFindOrMatch(fileNumber, mode, text, recordId, nullptr, list, fieldKey);
    FreeFileNumber(list);
  }
  return r == 1 ? 0 : kNoMatch;
}

// The host's end of RemoteFindOrMatch. Request and reply share one buffer, so the strings are
// copied out before the reply is written. *replyLength comes in as the request's length and goes
// out as the reply's. A request that is cut short, has an unknown mode or names a file that is not
// local here is answered with 0 and no list.
void ServeFindCommand(unsigned char* request, FileNumber fileNumber, int16_t* replyLength) {
  int32_t end = *replyLength;
  uint8_t mode = end > 4 ? request[4] : 0xFF;
  int32_t at = 6;
  unsigned char text[256] = {0}, fieldKey[256] = {0}, id[256] = {0};
  bool ok = ReadString(request, end, &at, text, 255) && ReadString(request, end, &at, fieldKey, 7) &&
            ReadString(request, end, &at, id, kMaxSentRecordId);
  bool known = mode <= kMatchHigher || mode == kMatchFind;
  uint8_t result = 0;
  int16_t listNumber = kNoHostList;
  if (ok && known && records::IsLocal(fileNumber)) {
    UseFileFormats(&ServedIndexContext, CurrentFileRecord);
    FileNumber scratch = kNoFileNumber;
    OpenScratchMatchList(CurrentGuestSession, fileNumber, &scratch);
    if (mode == kMatchIntoList || mode == kMatchFind) {
      FileNumber kept = kNoFileNumber;
      NewFileNumber(&kept);
      DbPutPtr(scratch, MatchListKey, kept);
      result = EngineFindOrMatch(fileNumber, mode, text, nullptr, kept, fieldKey, &ServedIndexContext);
      FreeFileNumber(kept);
      // On a match the scratch number stays open, because the guest fetches the records through it
      // afterwards.
      if (result == 1)
        listNumber = int16_t(scratch);
      else
        FreeFileNumber(scratch);
    } else {
      // No build is tried on this side: answer 2 goes back to the guest, which builds the index
      // and asks again.
      result = EngineFindOrMatch(fileNumber, mode, text, id[0] != 0 ? id : nullptr, scratch,
                                 fieldKey, &ServedIndexContext);
      FreeFileNumber(scratch);
    }
  }
  request[0] = result;
  request[2] = uint8_t(listNumber & 0xFF);
  request[3] = uint8_t((listNumber >> 8) & 0xFF);
  // Without an id the reply is 5 bytes and ends in a zero length byte; a 3-byte id makes it 8, the
  // length RemoteFindOrMatch checks for.
  bool withId = result == 1 && mode >= kMatchExact && mode <= kMatchHigher;
  if (!withId) id[0] = 0;
  std::memcpy(request + 4, id, size_t(id[0]) + 1);
  *replyLength = int16_t(5 + id[0]);
}

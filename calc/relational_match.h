// Which records of a file hold exactly this value (or meet this find criterion) in this
// field: the engine's index search locally, file command 4 for a file on a host. A missing
// index is built once and the search tried once more; "no index" again gives 3 (not
// indexable), which a find answers with its record-by-record scan.
#pragma once

#include <cstdint>

#include "error_numbers.h"
#include "file_numbers.h"
#include "progress.h"
#include "tb_types.h"

struct GuestSession;

// Match modes.
constexpr uint8_t kMatchOther = 0;      // validation: another record holds the value
constexpr uint8_t kMatchIntoList = 1;   // every record holding it, kept in a list
constexpr uint8_t kMatchExact = 2;      // lookup, exact value
constexpr uint8_t kMatchLower = 3;      // lookup, else the next lower value
constexpr uint8_t kMatchHigher = 4;     // lookup, else the next higher value
constexpr uint8_t kMatchFind = 15;      // find request criterion

// Results besides the engine's (0 none, 1 matched, 2 no index).
constexpr uint8_t kMatchNotIndexable = 3;
constexpr uint8_t kMatchCancelled = 6;
constexpr ErrorNumber kNoMatch = 3000;
constexpr int16_t kNoHostList = int16_t(0x8080);
constexpr int kMaxSentRecordId = 7;

// Binds a new number to the scratch match list {18}{owner, session} below parent (made when
// missing): the guest's on a host, the local user's (owner 0x80, session 0) otherwise.
void OpenScratchMatchList(GuestSession* guest, FileNumber parent, FileNumber* list);
uint8_t LocalFindOrMatch(FileNumber fileNumber, uint8_t mode, ConstStr255Param text,
                         ConstStr255Param recordId, ProgressRecord* progress, FileNumber target,
                         const unsigned char* fieldKey);
// resultList: a new number addressing the host's kept list, or 0x80 (kNoFileNumber) when none.
// recordId: in, the record to leave out (mode 0); out, the matched record (lookups).
uint8_t RemoteFindOrMatch(FileNumber fileNumber, uint8_t mode, FileNumber* resultList,
                          const unsigned char* fieldKey, ConstStr255Param text, StringPtr recordId);
// 1 no other record holds the value, 2 another does, 0 failure (also for an empty text).
uint8_t FindValueInIndex(FileNumber fileNumber, ConstStr255Param text, const unsigned char* fieldKey,
                         FileNumber parent, ConstStr255Param excludeRecordId);
// 0 when a record matched (listKey below store holds them), else 3000.
ErrorNumber MatchValueIntoList(FileNumber fileNumber, ConstStr255Param text,
                               const unsigned char* fieldKey, FileNumber store,
                               const unsigned char* listKey, ConstStr255Param recordId);
// flags: bit 0 next lower, bit 1 next higher. 0 with the record's id, else 3000.
ErrorNumber LookupMatch(FileNumber fileNumber, ConstStr255Param text, const unsigned char* fieldKey,
                        FileNumber parent, uint8_t flags, StringPtr recordId);
// Command 4 on the host.
void ServeFindCommand(unsigned char* request, FileNumber fileNumber, int16_t* replyLength);

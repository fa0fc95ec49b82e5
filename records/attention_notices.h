// Attention notices between host and guests: their wire form and the one reader of a
// notice that arrives from a peer.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Notice types.
enum AttentionNoticeType : uint8_t {
  kNoticeNewRecord = 1,
  kNoticeRecordChanged = 2,
  kNoticeRecordDeleted = 3,
  kNoticeRecordChangedFlag = 4,
  kNoticeRecordDeletedFlagged = 5,
  kNoticeRecord = 6,
  kNoticeHostMessage = 7,  // the host asks its guests to close; text: the host's user name
  kNoticeNewLayoutItem = 8,
  kNoticeLayoutChanged = 9,
  kNoticeLayoutDeleted = 10,
  kNoticeScriptsChanged = 11,
  kNoticeDefinitionChanged = 12,
  kNoticeHostRequest = 13,
  kNoticeHostFileRequest = 14,
};

// The buffer a notice is received into, and so its longest length.
constexpr int kNoticeBufferSize = 254;
// Bytes before the text: file number (2), type, a zero byte.
constexpr int kNoticeHeader = 4;

// A notice in memory. fileNumber: the number the receiver holds for the file, kept in the
// byte form of request headers (the host hands numbers out that way and guests echo them).
struct AttentionNotice {
  int16_t fileNumber;
  uint8_t type;
  unsigned char text[256];  // Str255
};

// Types 7 and 14 carry one zero byte after the text.
Boolean NoticeHasTrailer(uint8_t type);

// Writes the wire form into out (kNoticeBufferSize bytes) and returns its length: text
// length + 5 (+ 1 with a trailer). A text that would not fit the receiver's buffer is cut.
int16_t EncodeAttentionNotice(const AttentionNotice& notice, uint8_t* out);

struct FileRecord;

// Layout notices 8, 9 and 10 (a new layout item, a layout changed, a layout deleted) go to
// the layout code with the file and the notice text, the layout's key; nil drops them.
using LayoutNoticeProc = void (*)(FileRecord* file, uint8_t type, const unsigned char* key);
void SetLayoutNoticeHandler(LayoutNoticeProc handler);

// The texts of a host request (7, 13, 14) as the request queue takes them: the sender's
// name and then the message, each length-prefixed (texts: 258 bytes). For 7 and 14 the
// notice's text is the name and the message is empty; for 13 the text holds both, and
// false when their lengths do not fill it exactly.
Boolean HostRequestTexts(const AttentionNotice& notice, unsigned char* texts);

// Reads a notice as a peer sent it. False, with notice untouched, unless the length is
// exactly what the text's length byte and the type say, the type is 1 .. 14, the reserved
// byte and any trailer are zero and the whole lies within kNoticeBufferSize.
Boolean DecodeAttentionNotice(const uint8_t* data, int32_t length, AttentionNotice* notice);

/*
 * Turns attention notices into the bytes that pass between host and guests, and back. Both
 * directions size a notice through NoticeLength, so a received length has to match the type and
 * the text's length byte exactly.
 */
#include "attention_notices.h"

#include <cstring>

#include "request_fields.h"

namespace {

int32_t NoticeLength(uint8_t type, int32_t textLength) {
  return kNoticeHeader + 1 + textLength + (NoticeHasTrailer(type) ? 1 : 0);
}

}  // namespace

Boolean NoticeHasTrailer(uint8_t type) {
  return type == kNoticeHostMessage || type == kNoticeHostFileRequest;
}

int16_t EncodeAttentionNotice(const AttentionNotice& notice, uint8_t* out) {
  int32_t n = notice.text[0];
  // Leaves 254 - 5 = 249 bytes for the text, or 248 for the two types with a trailer; a 255-byte
  // text is cut to that.
  const int32_t room = kNoticeBufferSize - NoticeLength(notice.type, 0);
  if (n > room) n = room;
  Put16(out, notice.fileNumber);
  out[2] = notice.type;
  out[3] = 0;
  out[4] = uint8_t(n);
  std::memcpy(out + 5, notice.text + 1, size_t(n));
  if (NoticeHasTrailer(notice.type)) out[5 + n] = 0;
  return int16_t(NoticeLength(notice.type, n));
}

Boolean DecodeAttentionNotice(const uint8_t* data, int32_t length, AttentionNotice* notice) {
  if (data == nullptr || length < kNoticeHeader + 1 || length > kNoticeBufferSize) return false;
  const uint8_t type = data[2];
  if (type < kNoticeNewRecord || type > kNoticeHostFileRequest || data[3] != 0) return false;
  const int32_t n = data[4];
  if (NoticeLength(type, n) != length) return false;
  if (NoticeHasTrailer(type) && data[length - 1] != 0) return false;
  notice->fileNumber = Get16(data);
  notice->type = type;
  // The length byte travels with the text; the checks above hold n to 249 at most.
  std::memcpy(notice->text, data + 4, size_t(n) + 1);
  return true;
}

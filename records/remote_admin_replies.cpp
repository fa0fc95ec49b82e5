// What an administered host answers: the parts of its status (guests, users, files and the
// usage figures) and its message list. Every count and length is the peer's and is checked
// against the reply before anything is taken from it.
#include <cstring>
#include <string>

#include "intl_formats.h"
#include "remote_administration.h"

namespace {

constexpr uint8_t kEndedReply = 0x9D;
constexpr uint8_t kFileFlagged = 255;  // a second bit count of 255 flags the file
constexpr uint8_t kGuestNumberBits = 0x7F;
constexpr uint8_t kUserFlagBit = 0x80;
constexpr int kStatusHeader = 6;

// A reader over the peer's bytes that never passes their end.
struct Reader {
  const uint8_t* at;
  int32_t left;
  bool Byte(uint8_t* b) {
    if (left < 1) return false;
    *b = *at++;
    --left;
    return true;
  }
  bool Word(uint16_t* w) {  // big-endian on the wire
    if (left < 2) return false;
    *w = uint16_t(at[0] << 8 | at[1]);
    at += 2;
    left -= 2;
    return true;
  }
  const uint8_t* Bytes(int32_t n) {
    if (n < 0 || left < n) return nullptr;
    const uint8_t* p = at;
    at += n;
    left -= n;
    return p;
  }
  // A length-prefixed text; into name (a table's 32 bytes, cut to 31) when given.
  bool Text(uint8_t* name) {
    uint8_t n = 0;
    if (!Byte(&n)) return false;
    const uint8_t* text = Bytes(n);
    if (text == nullptr) return false;
    if (name != nullptr) {
      const int kept = n > kAdminNameSize - 1 ? kAdminNameSize - 1 : n;
      std::memset(name, 0, kAdminNameSize);
      name[0] = uint8_t(kept);
      std::memcpy(name + 1, text, size_t(kept));
    }
    return true;
  }
};

bool SameName(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, size_t(a[0]) + 1) == 0; }

// One part of a status reply: walked only (apply false) to check that it holds what its
// counts say, or walked into the tables.
bool WalkStatus(ServerAdminState& s, const uint8_t* reply, int32_t length, bool first, bool apply) {
  Reader r{reply, length};
  uint8_t parts = 0, guests = 0, users = 0, files = 0;
  if (!r.Byte(&parts) || !r.Byte(&guests) || !r.Byte(&users) || !r.Byte(&files)) return false;
  const uint8_t* serial = r.Bytes(2);
  if (serial == nullptr) return false;
  if (apply) {
    uint16_t sent;
    std::memcpy(&sent, serial, 2);  // echoed to the host as it came
    if (sent != s.listSerial) {
      std::memset(s.guests, 0, sizeof s.guests);
      std::memset(s.users, 0, sizeof s.users);
      std::memset(s.files, 0, sizeof s.files);
      s.guestCount = s.userCount = s.fileCount = 0;
      s.listSerial = sent;
    }
    // A new request fills the tables from their start; what was there is compared with.
    if (first) s.guestCount = s.userCount = s.fileCount = 0;
  }
  for (int i = 0; i < guests; ++i) {
    uint8_t name[kAdminNameSize];
    if (!r.Text(name)) return false;
    if (!apply || s.guestCount >= kAdminTableMax) continue;  // more than the table holds
    AdminGuest& g = s.guests[s.guestCount++];
    if (!SameName(g.name, name)) {
      std::memcpy(g.name, name, sizeof name);
      g.expanded = 1;
    }
  }
  for (int i = 0; i < users; ++i) {
    uint8_t name[kAdminNameSize];
    uint8_t guest = 0;
    if (!r.Text(name) || !r.Byte(&guest)) return false;
    if (!apply || s.userCount >= kAdminTableMax) continue;
    AdminUser& u = s.users[s.userCount++];
    std::memcpy(u.name, name, sizeof name);
    u.guest = guest & kGuestNumberBits;
    u.flag = (guest & kUserFlagBit) != 0;
    u.openFiles = 0;
  }
  for (int i = 0; i < files; ++i) {
    uint8_t name[kAdminNameSize];
    uint16_t minutes[2];
    uint8_t openCount = 0, markedCount = 0;
    if (!r.Text(name) || !r.Word(&minutes[0]) || !r.Word(&minutes[1]) || !r.Byte(&openCount))
      return false;
    const uint8_t* open = r.Bytes(openCount);
    if (open == nullptr || !r.Byte(&markedCount)) return false;
    const uint8_t* marked = nullptr;
    if (markedCount != kFileFlagged && (marked = r.Bytes(markedCount)) == nullptr) return false;
    if (!apply || s.fileCount >= kAdminTableMax) continue;
    AdminFile& f = s.files[s.fileCount++];
    std::memset(&f, 0, sizeof f);
    std::memcpy(f.name, name, sizeof name);
    f.minutes[0] = minutes[0];
    f.minutes[1] = minutes[1];
    f.flag = markedCount == kFileFlagged;
    // Bit k of byte j is user 8j + k; users this request has not listed are no one's.
    auto mark = [&](const uint8_t* bits, int count, uint8_t state) {
      for (int j = 0; j < count; ++j)
        for (int k = 0; k < 8; ++k) {
          const int user = 8 * j + k;
          if ((bits[j] & (1 << k)) == 0 || user >= s.userCount) continue;
          f.userState[user] = state;
          if (state == 1) ++s.users[user].openFiles;
        }
    };
    mark(open, openCount, 1);
    if (marked != nullptr) mark(marked, markedCount, 2);
  }
  if (parts == 0) {
    uint16_t usage[3];
    if (!r.Word(&usage[0]) || !r.Word(&usage[1]) || !r.Word(&usage[2])) return false;
    if (apply) std::memcpy(s.usage, usage, sizeof usage);
  }
  return true;
}

}  // namespace

int16_t MergeAdminStatusReply(ServerAdminState& state, const uint8_t* reply, int32_t length,
                              Boolean first) {
  if (reply == nullptr || length <= 0) return kAdminEmptyReply;
  if (length == 1 && reply[0] == kEndedReply) return kAdminSessionEnded;
  const int8_t parts = int8_t(reply[0]);
  if (parts < 0) return parts;  // the host's error
  if (length < kStatusHeader || !WalkStatus(state, reply, length, first, false))
    return kAdminEmptyReply;
  WalkStatus(state, reply, length, first, true);
  return parts;
}

int16_t ReadAdminMessageList(const uint8_t* reply, int32_t length, Str255* texts, int16_t max) {
  if (reply == nullptr || length <= 0) return 0;
  Reader r{reply, length};
  uint8_t count = 0;
  r.Byte(&count);
  if (int8_t(count) <= 0) return 0;
  int16_t kept = 0;
  for (int i = 0; i < int8_t(count); ++i) {
    uint8_t n = 0;
    const uint8_t* text = nullptr;
    if (!r.Byte(&n) || (text = r.Bytes(n)) == nullptr) return -1;
    if (kept >= max) continue;
    texts[kept][0] = n;
    std::memcpy(texts[kept] + 1, text, n);
    ++kept;
  }
  return kept;
}

void AdminUsageFigures(const ServerAdminState& state, uint16_t shown[3], int16_t* unitString) {
  const bool scaled = (state.category == 1 || state.category == 2) && state.usage[0] >= 10240 &&
                      state.usage[1] >= 10240;
  for (int i = 0; i < 3; ++i) shown[i] = scaled ? uint16_t(state.usage[i] >> 10) : state.usage[i];
  *unitString = int16_t(state.category + (scaled ? 33 : 27));
}

void FormatMinutesWith(uint16_t minutes, uint8_t separator, Str255 text) {
  const unsigned days = minutes / 1440u, hours = (minutes % 1440u) / 60u, mins = minutes % 60u;
  auto two = [](unsigned n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  std::string out;
  if (days > 0)
    out = std::to_string(days) + " " + two(hours);
  else
    out = std::to_string(hours);
  out += char(separator);
  out += two(mins);
  text[0] = uint8_t(out.size());
  std::memcpy(text + 1, out.data(), out.size());
}

void FormatMinutes(uint16_t minutes, Str255 text) {
  const uint8_t* formats = SystemFormatBlock();
  const uint8_t separator = formats != nullptr && formats[kFormatTimeSeparator] != 0
                                ? formats[kFormatTimeSeparator]
                                : uint8_t(':');
  FormatMinutesWith(minutes, separator, text);
}

/*
 * Reads a text file of hosts and adds new ones to it. ReadHostsFile and AppendHostsFile both go
 * through NextLine, so they agree on what counts as a host and apply their maximum to the same
 * count. A failed append is reported as a string number with a detail value, which
 * AppendFailureText turns into the message shown to the user.
 */
#include "tcp_hosts_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tcp_strings.h"

namespace {

// The next line's host token; false at the end of the file.
bool NextLine(std::FILE* f, std::string* token, bool* isHost) {
  // fgets keeps 127 characters and a zero. Of a 130-character line the last 3 are read away below,
  // or they would come back as a host of their own.
  char line[kHostLineMax + 2];
  if (std::fgets(line, kHostLineMax + 1, f) == nullptr) return false;
  size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] != '\n') {  // longer than the limit: skip the rest of it
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
  }
  const char* p = line;
  while (*p == ' ' || *p == '\t') ++p;
  const char* end = p;
  while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
  token->assign(p, end);
  *isHost = !token->empty() && (*token)[0] != ';';
  return true;
}

// Sets *detail only for errors without a text of their own, so the caller must have cleared it.
int OpenFailure(int e, int* detail) {
  switch (e) {
    case EACCES:
    case EROFS:
    case EPERM: return TCP_STR_READ_ONLY;
    case EMFILE:
    case ENFILE: return TCP_STR_TOO_MANY_FILES;
    case ENOMEM: return TCP_STR_NO_MEMORY;
    case ENOENT: return TCP_STR_NOT_FOUND;
    case ENOSPC: return TCP_STR_DISK_FULL;
    case EINVAL:
    case ENAMETOOLONG:
    case ENOTDIR: return TCP_STR_BAD_PATH;
    default: *detail = e; return TCP_STR_OPEN_ERROR;
  }
}

}  // namespace

std::vector<std::string> ReadHostsFile(const char* path, int maximum) {
  std::vector<std::string> hosts;
  std::FILE* f = std::fopen(path, "r");
  if (f == nullptr) return hosts;
  std::string token;
  bool isHost;
  while (static_cast<int>(hosts.size()) < maximum && NextLine(f, &token, &isHost))
    if (isHost) hosts.push_back(token);
  std::fclose(f);
  return hosts;
}

int AppendHostsFile(const char* path, const char* host, int maximum, int* detail) {
  *detail = 0;
  // This mode creates a missing file, allows the count to be read first, and puts every write at
  // the end.
  std::FILE* f = std::fopen(path, "a+");
  if (f == nullptr) return OpenFailure(errno, detail);
  std::fseek(f, 0, SEEK_SET);
  int count = 0;
  std::string token;
  bool isHost;
  while (count < maximum && NextLine(f, &token, &isHost))
    if (isHost) ++count;
  if (count >= maximum) {
    std::fclose(f);
    return TCP_STR_TOO_MANY_HOSTS;
  }
  // C requires a reposition between reading and writing on one stream. The end position also shows
  // whether the file is new or empty.
  std::fseek(f, 0, SEEK_END);
  bool empty = std::ftell(f) == 0;
  bool ok = true;
  if (empty) ok = std::fputs(TCP_TEXT_HOSTS_COMMENT, f) >= 0;
  ok = ok && std::fputs(host, f) >= 0 && std::fputs("\n", f) >= 0;
  // Buffered text may reach the disk only at fclose, so its result counts too. It stands first in
  // the expression so that the file is closed even after a failed write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    *detail = 32;
    return TCP_STR_OPEN_ERROR;
  }
  return 0;
}

std::string AppendFailureText(int reason, int detail) {
  const char* why;
  switch (reason) {
    case TCP_STR_TOO_MANY_HOSTS: why = TCP_TEXT_TOO_MANY_HOSTS; break;
    case TCP_STR_READ_ONLY: why = TCP_TEXT_READ_ONLY; break;
    case TCP_STR_TOO_MANY_FILES: why = TCP_TEXT_TOO_MANY_FILES; break;
    case TCP_STR_NO_MEMORY: why = TCP_TEXT_NO_MEMORY; break;
    case TCP_STR_NOT_FOUND: why = TCP_TEXT_NOT_FOUND; break;
    case TCP_STR_DISK_FULL: why = TCP_TEXT_DISK_FULL; break;
    case TCP_STR_BAD_PATH: why = TCP_TEXT_BAD_PATH; break;
    default: why = nullptr; break;
  }
  char reasonText[128];
  if (why == nullptr)
    std::snprintf(reasonText, sizeof reasonText, TCP_TEXT_OPEN_ERROR, detail);
  else
    std::snprintf(reasonText, sizeof reasonText, "%s", why);
  char text[256];
  std::snprintf(text, sizeof text, TCP_TEXT_APPEND_FAILED, reasonText);
  return text;
}

/*
 * Picks the temporary folder, tests it with a trial file and lists its .TMP files through POSIX
 * calls.
 */
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "temp_folder_os.h"

std::string SystemTempFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? std::string(dir) : std::string("/tmp/");
}

bool IsExistingFolder(const char* path) {
  struct stat st {};
  return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateProbeFile(const char* path) {
  // O_EXCL makes the call fail when the name exists, so SetUpTempFolder never deletes a file that
  // was there before its trial.
  int fd = open(path, O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::vector<std::string> TempFileNamesIn(const char* folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(*folder ? folder : ".");
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    size_t n = std::strlen(entry->d_name);
    // The suffix alone is no match: "a.tmp" (5 characters) passes, ".TMP" (4) does not.
    if (n > 4 && strcasecmp(entry->d_name + n - 4, ".TMP") == 0) {
      std::string path = std::string(folder) + entry->d_name;
      struct stat st {};
      if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(entry->d_name);
    }
  }
  closedir(dir);
  return names;
}

// Here the engine's own lock tells: a writer holds it exclusively.
bool FileHeldForWriting(const char*) { return false; }

// POSIX side of the crash test's child: fork, a pipe for the reports, SIGKILL.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine_crash_child.h"

namespace enginetest {

struct CrashChild {
  pid_t pid;
  int reports;
};

// Global because the report callback carries only the batch number; the parent's copy stays -1.
static int g_reportFd = -1;
static void Report(uint32_t seq) {
  // Four bytes fit within PIPE_BUF, so a kill leaves a whole report or none.
  if (write(g_reportFd, &seq, sizeof seq) != sizeof seq) _exit(5);
}

CrashChild* StartCrashChild(const std::string& path, uint32_t seed, uint32_t from) {
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return nullptr;
  }
  if (pid == 0) {
    close(fds[0]);
    g_reportFd = fds[1];
    RunCrashChild(path, seed, from, Report);
  }
  // If the parent kept this write end, NextCrashReport would block after the child's death instead
  // of reading end of file.
  close(fds[1]);
  return new CrashChild{pid, fds[0]};
}

bool NextCrashReport(CrashChild* child, uint32_t* seq) {
  return read(child->reports, seq, sizeof *seq) == sizeof *seq;
}

bool KillCrashChild(CrashChild* child, int* status) {
  kill(child->pid, SIGKILL);
  *status = 0;
  // A child that had already exited keeps its exit status despite the signal, so WIFSIGNALED gives
  // false.
  waitpid(child->pid, status, 0);
  return WIFSIGNALED(*status);
}

void EndCrashChild(CrashChild* child) {
  close(child->reports);
  delete child;
}

void PauseMicroseconds(uint32_t us) { usleep(useconds_t(us)); }

}  // namespace enginetest

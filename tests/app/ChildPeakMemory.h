#pragma once
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

// Waits for a child and answers its peak resident memory in KiB, or -1 when
// it could not be started or did not exit with status 0: a figure from a
// failed run would say nothing of what a render takes.
inline long PeakKiBOfCleanExit(pid_t pid) {
  int status = 0;
  rusage ru{};
  if (pid < 0 || wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return ru.ru_maxrss;
}

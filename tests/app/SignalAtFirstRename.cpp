// Loaded into the command by the tests (LD_PRELOAD): the first rename the
// process makes raises the signal whose number FERRO_SIGNAL_AT_RENAME holds,
// just before the rename itself, as a signal that arrives while a run's
// files take their places. Every later rename goes through as it is.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) {
  using Rename = int (*)(int, const char*, int, const char*);
  static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat"));
  static bool raised = false;
  if (!raised) {
    raised = true;
    if (const char* number = std::getenv("FERRO_SIGNAL_AT_RENAME")) ::raise(std::atoi(number));
  }
  return real(fromDir, from, toDir, to);
}

#pragma once
#include <signal.h>

// The temporary files that are still being written, kept where a signal
// handler can reach them: a terminating signal (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGPIPE, SIGXFSZ) removes every one of them and then ends the
// process as the signal would have without the handler.
//
// The list is fixed in size and lock-free, so the handler touches nothing
// but atomics and unlinkat. Registering, creating and unregistering happen
// with those signals blocked in the calling thread (TemporaryFileSignalsHeld),
// so no signal falls between a file's creation and its registration or
// between its rename and its removal from the list.
//
// Threads: any thread may register and release; the handlers are installed
// once per process by the program (a plug-in inside a host leaves the host's
// signals alone and simply keeps its list unused).

// How long a temporary name may be, terminator included.
inline constexpr int kTemporaryNameSize = 24;

// A short hidden name (".tmp-" and ten letters or digits) unlikely to be
// taken; the exclusive create that uses it decides.
void MakeTemporaryName(char (&name)[kTemporaryNameSize]);

// Claims a slot for a file named name (shorter than kTemporaryNameSize) in
// the folder open as dirFd. Answers the slot, or -1 when all are taken.
int RegisterTemporaryFile(int dirFd, const char* name);
// The file in the slot is live: from now on a signal removes it.
void ArmTemporaryFile(int slot);
// The slot's file is gone or has become the target: forget it.
void ReleaseTemporaryFile(int slot);

// Installs the handlers; a signal the process ignores stays ignored. Safe
// to call more than once.
void RemoveTemporaryFilesOnSignals();

// Blocks the handled signals in this thread while it lives.
class TemporaryFileSignalsHeld {
 public:
  TemporaryFileSignalsHeld();
  ~TemporaryFileSignalsHeld();
  TemporaryFileSignalsHeld(const TemporaryFileSignalsHeld&) = delete;
  TemporaryFileSignalsHeld& operator=(const TemporaryFileSignalsHeld&) = delete;

 private:
  sigset_t mOld;
};

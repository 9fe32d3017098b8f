#include "framework/plug/TemporaryFiles.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kHandledSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXFSZ};

// A run writes a handful of files at once; the list is sized well above it.
constexpr int kSlots = 64;

enum SlotState : int { kFree = 0, kClaimed = 1, kArmed = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  int dirFd = -1;
  char name[kTemporaryNameSize] = {};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

Slot gSlots[kSlots];

void RemoveAndReraise(int signal) {
  const int saved = errno;
  for (Slot& slot : gSlots)
    if (slot.state.load(std::memory_order_acquire) == kArmed) ::unlinkat(slot.dirFd, slot.name, 0);
  errno = saved;
  // Ends the process as the signal would have: the default action, which
  // runs as soon as the handler returns and the signal is unblocked.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

sigset_t HandledSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kHandledSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

int RegisterTemporaryFile(int dirFd, const char* name) {
  if (!name || std::strlen(name) >= size_t{kTemporaryNameSize}) return -1;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!gSlots[i].state.compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel))
      continue;
    gSlots[i].dirFd = dirFd;
    std::strcpy(gSlots[i].name, name);
    return i;
  }
  return -1;
}

void ArmTemporaryFile(int slot) {
  if (slot >= 0 && slot < kSlots) gSlots[slot].state.store(kArmed, std::memory_order_release);
}

void ReleaseTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  // Disarmed first, so that a handler on another thread never reads a slot
  // that is being reused.
  gSlots[slot].state.store(kClaimed, std::memory_order_release);
  gSlots[slot].dirFd = -1;
  gSlots[slot].name[0] = '\0';
  gSlots[slot].state.store(kFree, std::memory_order_release);
}

void RemoveTemporaryFilesOnSignals() {
  for (int s : kHandledSignals) {
    struct sigaction current {};
    if (::sigaction(s, nullptr, &current) != 0) continue;
    if (current.sa_handler == SIG_IGN || current.sa_handler == RemoveAndReraise) continue;
    struct sigaction handler {};
    handler.sa_handler = RemoveAndReraise;
    // The other handled signals wait while one handler runs, so two never
    // walk the list at once.
    handler.sa_mask = HandledSet();
    ::sigaction(s, &handler, nullptr);
  }
}

TemporaryFileSignalsHeld::TemporaryFileSignalsHeld() {
  const sigset_t set = HandledSet();
  ::pthread_sigmask(SIG_BLOCK, &set, &mOld);
}

TemporaryFileSignalsHeld::~TemporaryFileSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &mOld, nullptr); }

void MakeTemporaryName(char (&name)[kTemporaryNameSize]) {
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned> sCounter{0};
  unsigned char noise[10];
  if (::getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
    unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761u +
                         sCounter.fetch_add(1, std::memory_order_relaxed) * 40503u +
                         static_cast<unsigned long>(reinterpret_cast<uintptr_t>(&name));
    for (unsigned char& c : noise) {
      seed = seed * 6364136223846793005ul + 1442695040888963407ul;
      c = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::memcpy(name, ".tmp-", 5);
  for (size_t i = 0; i < sizeof noise; ++i) name[5 + i] = kDigits[noise[i] % (sizeof kDigits - 1)];
  name[5 + sizeof noise] = '\0';
}

/*
 * Stores the host's identifier for the whole process behind a mutex, and separately turns
 * identifiers into host numbers and numbers into names through one constant table. The lookups
 * take their input as arguments and never read the stored identifier.
 */
#include "framework/plug/HostIdentity.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace {
struct KnownHost {
  const char* word;
  int id;
  const char* name;
};

// Order matters: the first word found in the identifier wins.
constexpr KnownHost kKnownHosts[] = {
    {"reaper", kHostReaper, "Reaper"},
    {"logic", kHostLogic, "Logic"},
    {"garageband", kHostGarageBand, "GarageBand"},
    {"live", kHostAbletonLive, "Ableton Live"},
    {"cubase", kHostCubase, "Cubase"},
    {"protools", kHostProTools, "Pro Tools"},
    {"studioone", kHostStudioOne, "Studio One"},
    {"bitwig", kHostBitwig, "Bitwig Studio"},
    {"audition", kHostAudition, "Audition"},
    {"aulab", kHostAuLab, "AU Lab"},
    {"twistedwave", kHostTwistedWave, "Twisted Wave"},
};

std::mutex& HostIdMutex() {
  static std::mutex m;
  return m;
}
std::string& HostId() {
  static std::string id;
  return id;
}
}  // namespace

void SetHostApplicationId(const std::string& bundleId) {
  std::lock_guard lock(HostIdMutex());
  HostId() = bundleId;
}

// Returns a copy made under the lock, so a later change cannot alter the caller's string.
std::string GetHostApplicationId() {
  std::lock_guard lock(HostIdMutex());
  return HostId();
}

int LookUpHost(const std::string& bundleId) {
  std::string lower = bundleId;
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& h : kKnownHosts)
    if (lower.find(h.word) != std::string::npos) return h.id;
  return kHostUnknown;
}

const char* GetHostNameStr(int host) {
  // kHostUninit and kHostUnknown have no row in the table, so both give "Unknown".
  for (const auto& h : kKnownHosts)
    if (h.id == host) return h.name;
  return "Unknown";
}

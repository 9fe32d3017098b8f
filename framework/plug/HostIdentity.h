#pragma once
#include <string>

// Which application has loaded the plug-in. On a desktop host this comes
// from the application's bundle identifier; here the host layer sets it for
// the process before it opens a plug-in.
enum EHost {
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostReaper = 1,
  kHostLogic = 2,
  kHostGarageBand = 3,
  kHostAbletonLive = 4,
  kHostCubase = 5,
  kHostProTools = 6,
  kHostStudioOne = 7,
  kHostBitwig = 8,
  kHostAudition = 9,
  kHostAuLab = 10,
  kHostTwistedWave = 30,
};

void SetHostApplicationId(const std::string& bundleId);
std::string GetHostApplicationId();
// The host of a bundle identifier: the first word of the known list that the
// lower-cased identifier contains.
int LookUpHost(const std::string& bundleId);
const char* GetHostNameStr(int host);

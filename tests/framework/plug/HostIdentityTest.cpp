/*
 * Turns a host's identifier string into a host constant and that into a display name, with
 * "Unknown" for unlisted hosts.
 */
#include "framework/plug/HostIdentity.h"

#include <gtest/gtest.h>

TEST(HostIdentity, TwistedWaveIsFoundInAnyCase) {
  EXPECT_EQ(LookUpHost("com.TwistedWave.TwistedWave"), kHostTwistedWave);
  EXPECT_STREQ(GetHostNameStr(kHostTwistedWave), "Twisted Wave");
  EXPECT_EQ(LookUpHost("org.example.somehost"), kHostUnknown);
  EXPECT_STREQ(GetHostNameStr(kHostUnknown), "Unknown");
}

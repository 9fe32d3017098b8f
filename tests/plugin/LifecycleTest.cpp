/*
 * Checks what a new plug-in instance reports before it has processed audio: its identity, its
 * initial latency and a hub of its own. Instances come from MakePlug, directly or through a host.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"
#include "plugin/FerromantleIdentity.h"

namespace {

TEST(Lifecycle, IdentityHandedToTheFramework) {
  std::unique_ptr<IPlugBase> plug(MakePlug());
  EXPECT_STREQ(plug->GetEffectName(), "Ferromantle");
  EXPECT_STREQ(plug->GetMfrName(), "Qex-Audio");
  EXPECT_STREQ(plug->GetProductName(), "");
  // Version 2.3.3 in two packings: one byte a part here, and two decimal digits a part below, 2 *
  // 10000 + 3 * 100 + 3.
  EXPECT_EQ(plug->GetEffectVersion(false), 0x00020303);
  EXPECT_EQ(plug->GetEffectVersion(true), 20303);
  EXPECT_EQ(plug->GetEffectVersionStr(), "v2.3.3");
  EXPECT_EQ(plug->GetUniqueID(), 0x35313476);
  EXPECT_EQ(plug->GetMfrID(), ('Q' << 24) | ('e' << 16) | ('x' << 8) | 'a');
  EXPECT_EQ(plug->GetInstanceInfo().mBundleID, "com.Qex-Audio.audiounit.Ferromantle");
  EXPECT_EQ(plug->GetInstanceInfo().mCocoaViewFactoryClassName, "Ferromantle_View");
  ASSERT_EQ(plug->GetChannelIO().size(), 2u);
  EXPECT_EQ(plug->GetChannelIO()[0].mNIn, 1);
  EXPECT_EQ(plug->GetChannelIO()[1].mNOut, 2);
  EXPECT_TRUE(plug->DoesStateChunks());
  EXPECT_FALSE(plug->IsInstrument());
  EXPECT_EQ(plug->NParams(), 63);
}

TEST(Lifecycle, LatencyIs1024UntilTheFirstResetOrBlock) {
  PluginHost host(MakePlug);
  ASSERT_TRUE(host.Open());
  host.Initialize();
  // No sample rate was set and no block rendered, so this is still the starting value.
  EXPECT_EQ(host.GetLatency(), 1024);
}

TEST(Lifecycle, InstancesShareNoHub) {
  std::vector<std::unique_ptr<IPlugBase>> plugs(8);
  std::vector<std::thread> threads;
  // Each thread fills its own element of a vector sized beforehand, so no lock is needed.
  for (auto& p : plugs) threads.emplace_back([&p] { p.reset(MakePlug()); });
  for (auto& t : threads) t.join();
  // Compares each pair once, 28 for eight instances.
  for (size_t i = 0; i < plugs.size(); ++i)
    for (size_t j = i + 1; j < plugs.size(); ++j)
      EXPECT_NE(static_cast<Ferromantle*>(plugs[i].get())->GetHub(),
                static_cast<Ferromantle*>(plugs[j].get())->GetHub());
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "tests/framework/plug/StatePlug.h"

namespace {

// A plug-in without text presets of its own refuses both operations, so that
// a host asking for one reports it instead of writing or applying nothing.
TEST(TextPresetDefaults, APlugInWithoutTextPresetsRefusesBoth) {
  StatePlug plug;
  plug.SetAll(3.0);
  const std::vector<double> before = plug.Values();
  std::string file = "left over";
  EXPECT_FALSE(plug.MakeTextPresetFile(file));
  EXPECT_EQ(file, "");
  const std::string text = "Test_MakePresetFromNamedParams(\"preset\",47, p, 1.0);";
  EXPECT_FALSE(plug.LoadTextPresetFromBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  EXPECT_EQ(plug.Values(), before);
  EXPECT_EQ(plug.mNotices, 0);
}

}  // namespace

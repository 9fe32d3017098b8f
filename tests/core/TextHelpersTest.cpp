#include "core/TextHelpers.h"

#include <gtest/gtest.h>

TEST(CleanString, DropsControlAndNonAsciiBytesAndOptionallySpaces) {
  struct Case { std::string in; bool removeSpaces; std::string out; };
  const Case cases[] = {
      {"kInGain\t 3.5\xC3\xA9\x7F", false, "kInGain 3.5"},
      {"kInGain\t 3.5\xC3\xA9\x7F", true, "kInGain3.5"},
      {"line\r\nnext", false, "linenext"},
      {"", true, ""},
  };
  for (const auto& c : cases) {
    std::string s = c.in;
    CleanString(s, c.removeSpaces);
    EXPECT_EQ(s, c.out);
  }
}

TEST(GetModulePath, NamesTheModuleHoldingAnAddress) {
  const std::string path = GetModulePath(reinterpret_cast<const void*>(&CleanString));
  EXPECT_NE(path.find("core_tests"), std::string::npos) << path;
  EXPECT_EQ(GetModulePath(nullptr), "");
}

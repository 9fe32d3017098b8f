#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

// A test that works in a fresh folder of its own under /tmp, removed with
// everything in it when the test ends.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = "/tmp/ferro-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    mDir = tmpl;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(mDir, ignored);
  }
  std::string Path(const std::string& name) const { return mDir + "/" + name; }

  std::string mDir;
};

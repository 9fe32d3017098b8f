#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
  static std::string Quote(const std::string& s) { return "'" + s + "'"; }
  // The line for sh that runs commandLine in the test's folder, its stdout
  // (unless out is empty) and stderr into the files given.
  std::string InFolder(const std::string& commandLine, const std::string& out, const std::string& err) const {
    return "cd " + Quote(mDir) + " && " + commandLine + (out.empty() ? "" : " >" + Quote(out)) + " 2>" + Quote(err);
  }
  // Runs that line through sh; answers the exit status, -1 for a run that
  // did not exit.
  int RunInFolder(const std::string& commandLine, const std::string& out, const std::string& err) const {
    const int rc = std::system(InFolder(commandLine, out, err).c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }

  std::string mDir;
};

// Runs the built ferromantle command on files in the test's folder.
class CommandTest : public TempFolderTest {
 protected:
  // Runs the command with args (for sh); answers the exit status and keeps
  // stdout and stderr.
  int Run(const std::string& args) {
    const int rc = RunInFolder(Quote(FERROMANTLE_BIN) + " " + args, Path("stdout"), Path("stderr"));
    mStdout = Slurp(Path("stdout"));
    mStderr = Slurp(Path("stderr"));
    return rc;
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // A stereo or mono test signal: a tone per channel under a slow swell.
  static std::vector<float> Tone(size_t frames, int channels, double amp) {
    std::vector<float> s(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i)
      for (int c = 0; c < channels; ++c)
        s[i * size_t(channels) + size_t(c)] =
            float(amp * std::sin(0.013 * double(i) * (c + 1)) * std::sin(0.0007 * double(i)));
    return s;
  }

  std::string mStdout, mStderr;
};

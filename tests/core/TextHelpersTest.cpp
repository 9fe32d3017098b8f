#include "core/TextHelpers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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

namespace {

// Runs the probe under the name argv0 from the folder dir and answers what
// it printed, without its line end.
std::string ProbeOutput(const std::string& argv0, const std::string& dir) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    if (chdir(dir.c_str()) != 0) _exit(3);
    char* const argv[] = {const_cast<char*>(argv0.c_str()), nullptr};
    execv(MODULE_PATH_PROBE, argv);
    _exit(4);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "probe failed";
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

// The preset dialogs start in the program's folder: the path must be whole
// however the program was started, from its folder, through PATH or by its
// full path.
TEST(GetModulePath, IsAbsoluteHoweverTheProgramWasStarted) {
  const std::filesystem::path probe = std::filesystem::canonical(MODULE_PATH_PROBE);
  const std::string folder = probe.parent_path().string(), name = probe.filename().string();
  struct Case {
    std::string argv0, dir;
  };
  const Case cases[] = {
      {"./" + name, folder},   // ./ferromantle
      {name, "/"},             // ferromantle, found through PATH
      {probe.string(), "/"},   // /usr/bin/ferromantle
  };
  for (const Case& c : cases) EXPECT_EQ(ProbeOutput(c.argv0, c.dir), probe.string()) << c.argv0;
}

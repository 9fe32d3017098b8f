// How a run ends when the world interferes: a terminating signal while the
// outputs take their places waits until every one of them has, and a file
// size limit (standing in for a full disk) fails the write with its reason,
// on a line of its own after the progress bar, with every old file kept; a
// full or size-limited temporary folder on the way to a pipe is named.
#include <gtest/gtest.h>
#include <sched.h>
#include <sndfile.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/ChildCommand.h"
#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"

namespace {

namespace fs = std::filesystem;

class SignalsAndLimits : public TempFolderTest {
 protected:
  void WriteTone(const std::string& name, long frames) { WriteToneFile(Path(name), frames); }
  static std::string Get(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  void PutAll(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(mDir)) names.insert(e.path().filename().string());
    return names;
  }
  int Run(const std::vector<std::string>& args, const std::function<void()>& prepare,
          const std::vector<std::string>& env = {}) {
    const int status = RunCommand(mDir, args, mDir + ".out", mDir + ".err", prepare, env);
    mStderr = Get(mDir + ".err");
    fs::remove(mDir + ".out");
    fs::remove(mDir + ".err");
    return status;
  }

  std::string mStderr;
};

// The signal is raised inside the first rename (the test's preloaded
// library): it is taken once every output is new, and finds no temporary
// file left to remove.
TEST_F(SignalsAndLimits, ASignalWhileTheOutputsTakeTheirPlacesWaitsForAllOfThem) {
  WriteTone("in.wav", 4800);
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> outputs;
    int signal;
  };
  const Case cases[] = {
      {{"render", "in.wav", "out.wav", "--save-state", "s.bin", "--save-fxp", "p.fxp", "--save-text", "t.txt"},
       {"out.wav", "s.bin", "p.fxp", "t.txt"},
       SIGTERM},
      {{"render", "in.wav", "out.wav", "--save-text", "t.txt"}, {"out.wav", "t.txt"}, SIGHUP},
      {{"editor", "pic.png", "--save-state", "s.bin", "--save-fxp", "p.fxp"}, {"pic.png", "s.bin", "p.fxp"}, SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + ", signal " + std::to_string(c.signal));
    std::map<std::string, std::string> old;
    for (const std::string& name : c.outputs) old[name] = "old " + name;
    PutAll(old);
    const int sig = c.signal;
    const int status = Run(c.args, [sig] { std::signal(sig, SIG_DFL); },
                           {"LD_PRELOAD=" SIGNAL_AT_FIRST_RENAME, "FERRO_SIGNAL_AT_RENAME=" + std::to_string(sig),
                            "ASAN_OPTIONS=verify_asan_link_order=0"});
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status) << ": " << mStderr;
    EXPECT_EQ(WTERMSIG(status), sig);
    for (const std::string& name : c.outputs) {
      const std::string now = Get(Path(name));
      EXPECT_NE(now, old[name]) << name << " was left old";
      EXPECT_GT(now.size(), 100u) << name;
    }
    std::set<std::string> expected(c.outputs.begin(), c.outputs.end());
    expected.insert("in.wav");
    EXPECT_EQ(Names(), expected);
    for (const std::string& name : c.outputs) fs::remove(Path(name));
  }
}

// The limit is set in the child and SIGXFSZ left at its default, as a shell
// with `ulimit -f` starts the command: the write fails and says why. On a
// terminal the error follows the progress bar on a line of its own.
TEST_F(SignalsAndLimits, AFileSizeLimitFailsTheWriteWithItsReason) {
  WriteTone("in.wav", 48000 * 5);  // about 1.9 MB to write
  const std::map<std::string, std::string> old = {{"out.wav", "old audio"}, {"s.bin", "old state"}};
  auto limited = [] {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
  const std::vector<std::string> args = {"render", "in.wav", "out.wav", "--save-state", "s.bin"};

  PutAll(old);
  const int status = Run(args, limited);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(mStderr, "ferromantle: render: cannot write 'out.wav': File too large\n");
  for (const auto& [name, bytes] : old) EXPECT_EQ(Get(Path(name)), bytes) << name;
  EXPECT_EQ(Names(), (std::set<std::string>{"in.wav", "out.wav", "s.bin"}));

  std::string screen;
  const int onTerminal = RunCommandOnTerminal(mDir, args, screen, limited);
  ASSERT_TRUE(WIFEXITED(onTerminal)) << "ended by signal " << WTERMSIG(onTerminal);
  EXPECT_EQ(WEXITSTATUS(onTerminal), 2);
  // The bar was drawn, stopped short of its end, and the error starts a line.
  EXPECT_NE(screen.find("\r[#"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("100%"), std::string::npos) << screen;
  const std::string message = "ferromantle: render: cannot write 'out.wav': File too large\r\n";
  ASSERT_GT(screen.size(), message.size()) << screen;
  EXPECT_EQ(screen.substr(screen.size() - message.size()), message) << screen;
  EXPECT_EQ(screen[screen.size() - message.size() - 1], '\n') << screen;
  for (const auto& [name, bytes] : old) EXPECT_EQ(Get(Path(name)), bytes) << name;
  EXPECT_EQ(Names(), (std::set<std::string>{"in.wav", "out.wav", "s.bin"}));
}

// The child's standard output becomes a pipe that a process of its own
// drains, as `| cat > /dev/null` would.
void StandardOutputToAPipe() {
  int fds[2];
  if (::pipe(fds) != 0) std::_Exit(123);
  if (::fork() == 0) {
    ::close(fds[1]);
    char buffer[65536];
    while (::read(fds[0], buffer, sizeof buffer) > 0) {
    }
    std::_Exit(0);
  }
  ::close(fds[0]);
  ::dup2(fds[1], 1);
  ::close(fds[1]);
}

// A WAV bound for a pipe is made in full in an unnamed file in TMPDIR first
// (its header is completed at the end). When that folder runs out of room,
// or the file reaches the size limit, the error names the folder: the pipe
// took nothing and had no room to lack. A full folder is a small tmpfs
// mounted for the child alone (in a mount namespace of its own, gone with it).
TEST_F(SignalsAndLimits, AFullOrSizeLimitedTemporaryFolderIsNamed) {
  constexpr int kCannotMount = 124;
  WriteTone("in.wav", 48000 * 5);  // about 1.9 MB to write
  const std::string folder = Path("tmp");
  ASSERT_TRUE(fs::create_directory(folder));
  struct Case {
    const char* what;
    std::function<void()> limit;
    const char* reason;
  };
  const Case cases[] = {
      {"a file size limit",
       [] {
         std::signal(SIGXFSZ, SIG_DFL);
         rlimit limit{};
         limit.rlim_cur = limit.rlim_max = 1 << 20;
         ::setrlimit(RLIMIT_FSIZE, &limit);
       },
       "File too large"},
      {"a full file system",
       [folder] {
         if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
           std::_Exit(kCannotMount);
       },
       "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::function<void()> limit = c.limit;
    const int status = Run({"render", "in.wav", "/dev/stdout"},
                           [limit] {
                             StandardOutputToAPipe();
                             limit();
                           },
                           {"TMPDIR=" + folder});
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // The last case: a skip there leaves the others' checks standing.
    if (WEXITSTATUS(status) == kCannotMount && mStderr.empty())
      GTEST_SKIP() << "this process may not mount a file system in a namespace of its own (CAP_SYS_ADMIN)";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(mStderr, "ferromantle: render: cannot write '/dev/stdout': temporary file in '" + folder + "': " +
                           c.reason + "\n");
    EXPECT_TRUE(fs::is_empty(folder));
  }
}

// demo writes three files, all or none, as render and editor do. A signal
// that comes while they take their places waits until all three have; a
// file size limit fails the first and keeps every old one.
TEST_F(SignalsAndLimits, TheDemosFilesAreAllWrittenOrNone) {
  const std::map<std::string, std::string> old = {
      {"demo-input.wav", "old input"}, {"demo-default.wav", "old default"}, {"demo-adaptive.wav", "old adaptive"}};
  const std::set<std::string> names = {"demo-input.wav", "demo-default.wav", "demo-adaptive.wav"};

  PutAll(old);
  const int signalled = Run({"demo"}, [] { std::signal(SIGTERM, SIG_DFL); },
                            {"LD_PRELOAD=" SIGNAL_AT_FIRST_RENAME, "FERRO_SIGNAL_AT_RENAME=" + std::to_string(SIGTERM),
                             "ASAN_OPTIONS=verify_asan_link_order=0"});
  ASSERT_TRUE(WIFSIGNALED(signalled)) << "exited with " << WEXITSTATUS(signalled) << ": " << mStderr;
  EXPECT_EQ(WTERMSIG(signalled), SIGTERM);
  for (const auto& [name, bytes] : old) {
    const std::string now = Get(Path(name));
    EXPECT_TRUE(now != bytes && now.size() > 1000000) << name << " is " << now.size() << " bytes";
  }
  EXPECT_EQ(Names(), names);

  PutAll(old);
  const int limited = Run({"demo"}, [] {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 1 << 20;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  ASSERT_TRUE(WIFEXITED(limited)) << "ended by signal " << WTERMSIG(limited);
  EXPECT_EQ(WEXITSTATUS(limited), 2);
  EXPECT_EQ(mStderr, "ferromantle: demo: cannot write './demo-input.wav': File too large\n");
  for (const auto& [name, bytes] : old)
    EXPECT_TRUE(Get(Path(name)) == bytes) << name << " is " << Get(Path(name)).size() << " bytes";
  EXPECT_EQ(Names(), names);
}

// On a disk with room for two of the three files (a 5 MiB tmpfs, mounted in
// a mount namespace of the child's own so that the machine's mounts never
// see it), the third fails and the first two stay unplaced.
TEST_F(SignalsAndLimits, TheDemoOnAFullDiskKeepsEveryOldFile) {
  const std::map<std::string, std::string> old = {
      {"demo-input.wav", "old input"}, {"demo-default.wav", "old default"}, {"demo-adaptive.wav", "old adaptive"}};
  const std::string disk = Path("disk"), after = Path("after"), skip = Path("skip");
  fs::create_directory(disk);
  const pid_t child = ::fork();
  if (child == 0) {
    auto refuse = [&](const char* what) {
      std::ofstream(skip) << what << ": " << std::strerror(errno);
      std::_Exit(0);
    };
    if (::unshare(CLONE_NEWNS) != 0) refuse("no mount namespace of its own");
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) refuse("mounts not made private");
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=5m") != 0) refuse("no tmpfs");
    for (const auto& [name, bytes] : old) std::ofstream(disk + "/" + name, std::ios::binary) << bytes;
    const int status = RunCommand(disk, {"demo"}, mDir + ".out", mDir + ".err");
    // What the disk holds, copied out before the namespace ends with it.
    std::error_code ec;
    fs::copy(disk, after, ec);
    std::_Exit(ec ? 124 : WIFEXITED(status) ? WEXITSTATUS(status) : 125);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (fs::exists(skip)) GTEST_SKIP() << "cannot mount a small disk here (" << Get(skip) << ")";
  mStderr = Get(mDir + ".err");
  fs::remove(mDir + ".out");
  fs::remove(mDir + ".err");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2) << mStderr;
  EXPECT_EQ(mStderr, "ferromantle: demo: cannot write './demo-adaptive.wav': No space left on device\n");
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(after)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"demo-input.wav", "demo-default.wav", "demo-adaptive.wav"}));
  for (const auto& [name, bytes] : old)
    EXPECT_TRUE(Get(after + "/" + name) == bytes) << name << " is " << Get(after + "/" + name).size() << " bytes";
}

}  // namespace

#include "framework/plug/ReplacingFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "framework/plug/DescriptorName.h"
#include "framework/plug/TemporaryFiles.h"

#include "tests/framework/plug/PipeReader.h"
#include "tests/framework/plug/ScopedEnvironment.h"
#include "tests/framework/plug/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/ferro-replace-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    mDir = tmpl;
  }
  void TearDown() override { fs::remove_all(mDir); }

  std::string Path(const std::string& name) const { return (mDir / name).string(); }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static bool Save(const std::string& path, const std::string& bytes, std::string* error = nullptr) {
    return WriteFileReplacing(path, bytes.data(), bytes.size(), error);
  }
  // Every name in the folder (and its sub-folders), so that a temporary file
  // left anywhere shows.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(mDir))
      names.insert(fs::relative(e.path(), mDir).string());
    return names;
  }

  fs::path mDir;
};

// A link stays a link and the file it leads to takes the bytes, however the
// link is written and wherever it leads.
TEST_F(ReplacingFileTest, WritesThroughLinks) {
  struct Case {
    const char* what;
    const char* link;    // the name written
    const char* target;  // what the link holds; D/ stands for the folder
    const char* lands;   // where the bytes must end up
    bool targetExists;
  };
  const Case cases[] = {
      {"relative link", "a.fxp", "real.fxp", "real.fxp", true},
      {"absolute link", "a.fxp", "D/real.fxp", "real.fxp", true},
      {"link into another folder", "a.fxp", "sub/real.fxp", "sub/real.fxp", true},
      {"link to a link", "a.fxp", "b.fxp", "real.fxp", true},
      {"link to a file not made yet", "a.fxp", "new.fxp", "new.fxp", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(mDir);
    fs::create_directories(mDir / "sub");
    std::string target = c.target;
    if (target.rfind("D/", 0) == 0) target = Path(target.substr(2));
    if (std::string(c.what) == "link to a link") fs::create_symlink("real.fxp", Path("b.fxp"));
    if (c.targetExists) Put(Path(c.lands), "old");
    fs::create_symlink(target, Path(c.link));

    std::string error;
    ASSERT_TRUE(Save(Path(c.link), "new", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(Path(c.link)));
    EXPECT_EQ(fs::read_symlink(Path(c.link)).string(), target);
    EXPECT_EQ(Get(Path(c.lands)), "new");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path(c.lands))));
  }
}

TEST_F(ReplacingFileTest, KeepsTheReplacedFilesModeAndOwner) {
  for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755), fs::perms(0604)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Put(Path("p.fxp"), "old");
    fs::permissions(Path("p.fxp"), mode);
    ASSERT_TRUE(Save(Path("p.fxp"), "new"));
    EXPECT_EQ(fs::status(Path("p.fxp")).permissions(), mode);
    EXPECT_EQ(Get(Path("p.fxp")), "new");
  }
  if (::geteuid() == 0) {
    // Only a privileged process may give a file away, so only it can keep
    // another user's file theirs.
    Put(Path("theirs.fxp"), "old");
    ASSERT_EQ(::chown(Path("theirs.fxp").c_str(), 4321, 8765), 0);
    ASSERT_TRUE(Save(Path("theirs.fxp"), "new"));
    struct stat st {};
    ASSERT_EQ(::stat(Path("theirs.fxp").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
  }
  // A new file gets the mode a plain create gives.
  const mode_t old = ::umask(027);
  const bool saved = Save(Path("fresh.fxp"), "new");
  ::umask(old);
  ASSERT_TRUE(saved);
  EXPECT_EQ(fs::status(Path("fresh.fxp")).permissions(), fs::perms(0640));
}

// A named pipe or a device takes the bytes as they are written; the node
// itself stays what it was.
TEST_F(ReplacingFileTest, WritesPipesAndDevicesDirectly) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  std::string error;
  const std::string copy = mDir.string() + ".pipe";
  const std::string received = ReadPipeWhile(Path("pipe"), copy, [&] {
    EXPECT_TRUE(Save(Path("pipe"), "through the pipe", &error)) << error;
  });
  fs::remove(copy);
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));

  // A null device of our own, where the system lets us make one; the
  // system's /dev/null is not put at risk.
  std::set<std::string> expected{"pipe"};
  if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    expected.insert("null");
    EXPECT_TRUE(Save(Path("null"), std::string(100000, 'x'), &error)) << error;
    struct stat st {};
    ASSERT_EQ(::stat(Path("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
  }
  EXPECT_EQ(Names(), expected);
}

TEST_F(ReplacingFileTest, TakesNamesUpToTheFileSystemsLimit) {
  const std::string longest(NAME_MAX, 'n');
  for (const bool exists : {false, true}) {
    if (exists) Put(Path(longest), "old");
    std::string error;
    EXPECT_TRUE(Save(Path(longest), "new", &error)) << error;
    EXPECT_EQ(Get(Path(longest)), "new");
    EXPECT_EQ(Names(), std::set<std::string>{longest});
  }
}

TEST_F(ReplacingFileTest, RefusalsNameTheFileAndTheReason) {
  fs::create_directory(mDir / "folder");
  struct Case {
    std::string path, reason;
  };
  const Case cases[] = {
      {Path("folder"), "it is a folder"},
      {Path("no/such/folder.fxp"), "No such file or directory"},
      {"", "no file name given"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Save(c.path, "new", &error)) << c.path;
    EXPECT_EQ(error, "cannot write '" + c.path + "': " + c.reason);
  }
  EXPECT_TRUE(fs::is_directory(mDir / "folder"));
  EXPECT_EQ(Names(), std::set<std::string>{"folder"});
}

// A file the user may not write, or one in a folder the user may not write,
// is refused, naming the file and the reason, and stays as it was: its bytes,
// its mode, nothing beside it. The saves run as a user to whom permissions
// apply; as root every one of them would be allowed.
TEST_F(ReplacingFileTest, WhatTheUserMayNotWriteIsRefusedAndKept) {
  struct Case {
    const char* what;
    fs::perms fileMode, folderMode;  // of sub/p.fxp and of sub/
    bool refused;
  };
  const Case cases[] = {
      {"write-protected file", fs::perms(0444), fs::perms(0755), true},
      {"file in a write-protected folder", fs::perms(0644), fs::perms(0555), true},
      {"file and folder the user may write", fs::perms(0640), fs::perms(0755), false},
  };
  ASSERT_EQ(GiveToUnprivilegedUser(mDir), "");
  const std::string path = Path("sub/p.fxp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directory(mDir / "sub");
    Put(path, "old");
    ASSERT_EQ(GiveToUnprivilegedUser(Path("sub")), "");
    ASSERT_EQ(GiveToUnprivilegedUser(path), "");
    fs::permissions(path, c.fileMode);
    fs::permissions(mDir / "sub", c.folderMode);

    const UnprivilegedRun run = RunUnprivileged(mDir, [&path] {
      std::string error;
      return Save(path, "new", &error) ? std::string("saved") : error;
    });
    ASSERT_TRUE(run.ran) << run.answer;
    EXPECT_EQ(run.answer, c.refused ? "cannot write '" + path + "': Permission denied" : "saved");
    EXPECT_EQ(Get(path), c.refused ? "old" : "new");
    EXPECT_EQ(fs::status(path).permissions(), c.fileMode);
    EXPECT_EQ(Names(), (std::set<std::string>{"sub", "sub/p.fxp"}));

    fs::permissions(mDir / "sub", fs::perms::owner_all);
    fs::remove_all(mDir / "sub");
  }
}

// Until Commit the target is as it was; abandoning, or dropping the object,
// leaves nothing behind.
TEST_F(ReplacingFileTest, NothingChangesBeforeCommitAndNothingIsLeftAfterAnAbandon) {
  Put(Path("t.txt"), "old");
  std::string error;
  {
    ReplacingFile file;
    ASSERT_TRUE(file.Open(Path("t.txt"), error)) << error;
    ASSERT_TRUE(file.Write("new", 3, error)) << error;
    ASSERT_TRUE(file.Finish(error)) << error;
    EXPECT_EQ(Get(Path("t.txt")), "old");
    EXPECT_EQ(Names().size(), 2u);  // the target and its temporary file
  }
  EXPECT_EQ(Get(Path("t.txt")), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"t.txt"});

  ReplacingFile file;
  ASSERT_TRUE(file.Open(Path("t.txt"), error)) << error;
  ASSERT_TRUE(file.Write("new", 3, error)) << error;
  file.Abandon();
  EXPECT_EQ(Names(), std::set<std::string>{"t.txt"});
  ASSERT_TRUE(file.Open(Path("t.txt"), error)) << error;
  ASSERT_TRUE(file.Write("newer", 5, error)) << error;
  ASSERT_TRUE(file.Commit(error)) << error;
  EXPECT_EQ(Get(Path("t.txt")), "newer");
  EXPECT_EQ(Names(), std::set<std::string>{"t.txt"});
}

// A write that fails (the file size limit stands in for a full disk) keeps
// the old file and removes the temporary one.
TEST_F(ReplacingFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  Put(Path("big.fxb"), "old");
  const std::string path = Path("big.fxb");
  auto saveOverTheLimit = [&path] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 4096;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool saved = Save(path, std::string(100000, 'x'), &error);
    std::_Exit(!saved && error == "cannot write '" + path + "': File too large" ? 0 : 1);
  };
  EXPECT_EXIT(saveOverTheLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Get(path), "old");
  EXPECT_EQ(Names(), std::set<std::string>{"big.fxb"});
}

// A terminating signal in the middle of a write removes the temporary file
// and still ends the process by that signal.
TEST_F(ReplacingFileTest, ATerminatingSignalRemovesTheTemporaryFile) {
  Put(Path("out.wav"), "old");
  const std::string path = Path("out.wav");
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    auto interrupted = [&path, sig] {
      RemoveTemporaryFilesOnSignals();
      ReplacingFile file;
      std::string error;
      if (!file.Open(path, error) || !file.Write("half", 4, error)) std::_Exit(3);
      std::raise(sig);
      std::_Exit(4);
    };
    EXPECT_EXIT(interrupted(), ::testing::KilledBySignal(sig), "");
    EXPECT_EQ(Get(path), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"out.wav"});
  }
}

// The names the system gives a process's own descriptors, and names that
// only look like them.
TEST(DescriptorName, NamesTheProcesssOwnDescriptors) {
  struct Case {
    const char* path;
    int descriptor;
  };
  const Case cases[] = {
      {"/dev/stdin", 0},          {"/dev/stdout", 1},         {"/dev/stderr", 2},
      {"/dev/fd/0", 0},           {"/dev/fd/17", 17},         {"/proc/self/fd/3", 3},
      {"/proc/thread-self/fd/4", 4},
      {"/dev/fd/", -1},           {"/dev/fd/1x", -1},         {"/dev/fd/-1", -1},
      {"/dev/fd/12345678901", -1}, {"/proc/1/fd/1", -1},      {"dev/stdout", -1},
      {"/dev/stdout/", -1},       {"/dev/null", -1},          {"", -1},
      // Other spellings the system takes for the same names.
      {"/dev/fd//1", 1},          {"//dev/fd/1", 1},          {"/dev/./fd/1", 1},
      {"/proc//self/fd/1", 1},    {"/proc/self/fd//1", 1},    {"/dev//stdout", 1},
      {"/proc/self/./fd/./7", 7}, {"/dev/stdout/.", -1},      {"/dev/fd/3/", -1},
      // Names the system does not give: a descriptor has one decimal name.
      {"/dev/fd/01", -1},         {"/proc/self/fd/00", -1},   {"/dev/fd/+1", -1},
      // ".." as the system resolves it: /dev/fd/.. is /proc/self, not /dev.
      {"/dev/fd/../fd/5", 5},     {"/proc/self/fd/../fd/2", 2}, {"/dev/fd/../stdout", -1},
      {"/dev/fd/../../dev/fd/1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DescriptorNamed(c.path), c.descriptor) << c.path;
}

// A link to the folder of descriptors, or a name relative to it, leads to
// the descriptor as the system resolves it; a folder of the same shape
// elsewhere does not.
TEST_F(ReplacingFileTest, DescriptorsAreNamedThroughALinkToTheirFolder) {
  ASSERT_EQ(::symlink("/dev/fd", Path("fds").c_str()), 0);
  ASSERT_EQ(::symlink("/proc/self", Path("me").c_str()), 0);
  fs::create_directories(Path("dev/fd"));
  EXPECT_EQ(DescriptorNamed(Path("fds/4")), 4);
  EXPECT_EQ(DescriptorNamed(Path("fds//4")), 4);
  EXPECT_EQ(DescriptorNamed(Path("me/fd/2")), 2);
  EXPECT_EQ(DescriptorNamed(Path("fds/04")), -1);
  EXPECT_EQ(DescriptorNamed(Path("dev/fd/4")), -1);
}

// A descriptor's name writes through the descriptor as it was opened: one
// appending to a file appends after what is there, one at an offset goes on
// from it, and the file stays the same file (never replaced by a new one).
TEST_F(ReplacingFileTest, WritesADescriptorAsItWasOpened) {
  struct Case {
    int flags;
    off_t start;
    std::string expected;
  };
  const Case cases[] = {
      {O_WRONLY | O_APPEND, 0, "old text|new"},
      {O_WRONLY, 4, "old |new"},
      {O_RDWR, 0, "|newtext"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Put(Path("log"), "old text");
    struct stat before {};
    ASSERT_EQ(::stat(Path("log").c_str(), &before), 0);
    const int fd = ::open(Path("log").c_str(), c.flags);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, c.start, SEEK_SET), c.start);
    for (const std::string& name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
      SCOPED_TRACE(name);
      std::string error;
      ASSERT_TRUE(Save(name, name == "/dev/fd/" + std::to_string(fd) ? "|ne" : "w", &error)) << error;
    }
    ::close(fd);
    EXPECT_EQ(Get(Path("log")), c.expected);
    struct stat after {};
    ASSERT_EQ(::stat(Path("log").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(Names(), std::set<std::string>{"log"});
  }
  // Open only for reading, or not open at all: refused, the file untouched.
  Put(Path("in"), "input");
  const int in = ::open(Path("in").c_str(), O_RDONLY);
  ASSERT_GE(in, 0);
  const std::string name = "/dev/fd/" + std::to_string(in);
  std::string error;
  EXPECT_FALSE(Save(name, "new", &error));
  EXPECT_EQ(error, "cannot write '" + name + "': descriptor " + std::to_string(in) + " is open only for reading");
  ::close(in);
  EXPECT_FALSE(Save(name, "new", &error));
  EXPECT_EQ(error, "cannot write '" + name + "': descriptor " + std::to_string(in) + " is not open");
  EXPECT_EQ(Get(Path("in")), "input");
}

// A spooled target takes the bytes only at Commit, in order, with whatever
// was written over them on the way (as a header completed at the end is);
// nothing is left in TMPDIR, and an abandoned spool sends nothing.
TEST_F(ReplacingFileTest, ASpoolIsCopiedThroughAtCommit) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_directory(mDir / "tmp");
  const ScopedEnvironment tmpdir("TMPDIR", Path("tmp"));
  std::string error;
  const std::string copy = mDir.string() + ".pipe";
  const std::string received = ReadPipeWhile(Path("pipe"), copy, [&] {
    ReplacingFile file;
    ASSERT_TRUE(file.Open(Path("pipe"), error)) << error;
    ASSERT_TRUE(file.WritesDirectly());
    ASSERT_TRUE(file.Spool(error)) << error;
    ASSERT_TRUE(file.Write("LEN=????|", 9, error)) << error;
    const std::string body(600000, 'b');
    ASSERT_TRUE(file.Write(body.data(), body.size(), error)) << error;
    ASSERT_EQ(::pwrite(file.Descriptor(), "0042", 4, 4), 4);
    EXPECT_TRUE(fs::is_empty(Path("tmp")));
    ASSERT_TRUE(file.Finish(error)) << error;
    ASSERT_TRUE(file.Commit(error)) << error;
  });
  fs::remove(copy);
  EXPECT_EQ(received.size(), 9u + 600000u);
  EXPECT_EQ(received.substr(0, 10), "LEN=0042|b");
  EXPECT_TRUE(fs::is_empty(Path("tmp")));

  // The reader of a pipe whose writers have all gone finds its end at
  // once, after whatever was sent.
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
  {
    ReplacingFile file;
    ASSERT_TRUE(file.Open("/dev/fd/" + std::to_string(ends[1]), error)) << error;
    ASSERT_TRUE(file.Spool(error)) << error;
    ASSERT_TRUE(file.Write("x", 1, error));
  }
  ::close(ends[1]);
  char sent = 0;
  const ssize_t n = ::read(ends[0], &sent, 1);
  ::close(ends[0]);
  EXPECT_EQ(n, 0) << (n > 0 ? "the abandoned spool sent bytes" : "the pipe is still open for writing");
  // A regular file is renamed into place, not spooled.
  ReplacingFile file;
  ASSERT_TRUE(file.Open(Path("plain"), error)) << error;
  EXPECT_FALSE(file.Spool(error));
}

}  // namespace

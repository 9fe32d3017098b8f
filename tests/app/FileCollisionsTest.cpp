// Two names of one run that lead to one file: refused before anything is
// read or written, naming both, with every file as it was; a render's OUT
// over its IN, a setting saved back over the file it was read from, and
// outputs to a character device, go through.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"

namespace {

namespace fs = std::filesystem;

class FileCollisions : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    WriteToneFile(Path("in.wav"), 4800);
  }
  // Runs the command in the folder (args for sh, names relative to it);
  // answers the exit status and keeps stderr.
  int Run(const std::string& args) { return Finished(std::system(CommandLine(args).c_str())); }
  std::string CommandLine(const std::string& args) const {
    // A writer that opened the named pipe would wait for a reader forever.
    return InFolder("timeout 20 " + Quote(FERROMANTLE_BIN) + " " + args, mDir + ".out", mDir + ".err");
  }
  // Keeps the stderr of the command that ended with this wait status and
  // answers its exit status.
  int Finished(int status) {
    mStderr = Get(mDir + ".err");
    fs::remove(mDir + ".out");
    fs::remove(mDir + ".err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Runs the command as Run does, in a mount namespace of its own where
  // folder `to` is a bind mount of folder `from`, so that nothing reaches
  // the machine's mount table. Where the system refuses the namespace or the
  // mount, answers -1 with the reason in refused.
  int RunWithBindMount(const std::string& from, const std::string& to, const std::string& args,
                       std::string& refused) {
    int report[2];
    if (::pipe(report) != 0) {
      ADD_FAILURE() << "pipe: " << std::strerror(errno);
      return -1;
    }
    const std::string cmd = CommandLine(args);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(report[0]);
      const char* step = nullptr;
      if (::unshare(CLONE_NEWNS) != 0) step = "unshare(CLONE_NEWNS)";
      else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) step = "making / private";
      else if (::mount(Path(from).c_str(), Path(to).c_str(), nullptr, MS_BIND, nullptr) != 0) step = "bind mount";
      if (step) {
        const std::string why = std::string(step) + ": " + std::strerror(errno);
        (void)!::write(report[1], why.data(), why.size());
        ::_exit(0);
      }
      ::close(report[1]);
      const int rc = std::system(cmd.c_str());
      ::_exit(WIFEXITED(rc) ? WEXITSTATUS(rc) : 255);
    }
    ::close(report[1]);
    char why[256];
    ssize_t n = 0;
    if (child > 0) n = ::read(report[0], why, sizeof why);
    ::close(report[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
      ADD_FAILURE() << "fork or wait: " << std::strerror(errno);
      return -1;
    }
    if (n > 0) {
      refused.assign(why, size_t(n));
      Finished(status);
      return -1;
    }
    return Finished(status);
  }
  static std::string Get(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // Every name in the folder and what each holds, short enough to read in a
  // failure: a link by where it leads, a file by its size and a digest.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> contents;
    for (const auto& e : fs::recursive_directory_iterator(mDir)) {
      const std::string name = fs::relative(e.path(), mDir).string();
      if (e.is_symlink()) {
        contents[name] = "-> " + fs::read_symlink(e.path()).string();
      } else if (e.is_regular_file()) {
        const std::string bytes = Get(e.path().string());
        contents[name] = std::to_string(bytes.size()) + " bytes, " +
                         std::to_string(std::hash<std::string>{}(bytes));
      } else {
        contents[name] = "(not a file)";
      }
    }
    return contents;
  }

  std::string mStderr;
};

TEST_F(FileCollisions, NamesOfOneFileAreRefusedBeforeAnythingIsReadOrWritten) {
  const std::string audio = Get(Path("in.wav"));
  // Setting files the run would take, so that only the check stops it.
  ASSERT_EQ(Run("render in.wav out.wav --set kMix=50 --save-state s.bin --save-fxp p.fxp --save-text t.txt"), 0)
      << mStderr;
  const std::string state = Get(Path("s.bin")), program = Get(Path("p.fxp")), text = Get(Path("t.txt"));
  // Each case starts from these files, so that one that fails shows alone.
  auto makeFiles = [&] {
    for (const auto& e : fs::directory_iterator(mDir)) fs::remove_all(e.path());
    std::ofstream(Path("in.wav"), std::ios::binary) << audio;
    std::ofstream(Path("out.wav")) << "old audio";
    std::ofstream(Path("s.bin"), std::ios::binary) << state;
    std::ofstream(Path("p.fxp"), std::ios::binary) << program;
    std::ofstream(Path("t.txt"), std::ios::binary) << text;
    std::ofstream(Path("pic.png")) << "old picture";
    fs::create_directory(Path("sub"));
    fs::create_symlink("in.wav", Path("link.wav"));
    fs::create_symlink("s.bin", Path("link.bin"));
    fs::create_hard_link(Path("in.wav"), Path("hard.wav"));
    fs::create_hard_link(Path("p.fxp"), Path("hard.fxp"));
    fs::create_symlink("made.bin", Path("dangling"));  // leads to a file not made yet
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  };
  struct Case {
    const char* args;
    const char* message;  // after "ferromantle: "
  };
  const Case cases[] = {
      {"render in.wav out.wav --save-state in.wav", "render: IN 'in.wav' and --save-state 'in.wav' are one file"},
      // The clash is found before the setting's files are read.
      {"render in.wav out.wav --save-fxp out.wav --state missing.bin",
       "render: OUT 'out.wav' and --save-fxp 'out.wav' are one file"},
      {"render in.wav out.wav --save-state s.bin --save-text s.bin",
       "render: --save-state 's.bin' and --save-text 's.bin' are one file"},
      {"render in.wav out.wav --save-text link.wav", "render: IN 'in.wav' and --save-text 'link.wav' are one file"},
      {"render in.wav out.wav --save-fxp hard.wav", "render: IN 'in.wav' and --save-fxp 'hard.wav' are one file"},
      {"render in.wav new.wav --save-state ./sub/../new.wav",
       "render: OUT 'new.wav' and --save-state './sub/../new.wav' are one file"},
      {"render in.wav dangling --save-fxp made.bin", "render: OUT 'dangling' and --save-fxp 'made.bin' are one file"},
      // A named pipe's reader would get both outputs run together.
      {"render in.wav out.wav --save-state pipe --save-text pipe",
       "render: --save-state 'pipe' and --save-text 'pipe' are one file"},
      {"editor pic.png --save-fxp pic.png", "editor: OUT.png 'pic.png' and --save-fxp 'pic.png' are one file"},
      {"editor pic.png --input in.wav --save-state link.wav",
       "editor: --input 'in.wav' and --save-state 'link.wav' are one file"},
      {"editor in.wav --input in.wav", "editor: --input 'in.wav' and OUT.png 'in.wav' are one file"},
      // A file a setting is read from is never replaced by another kind of
      // file, by any name of it; OUT over IN is no exception for it.
      {"render in.wav s.bin --state s.bin", "render: --state 's.bin' and OUT 's.bin' are one file"},
      {"render in.wav out.wav --text t.txt --save-state t.txt",
       "render: --text 't.txt' and --save-state 't.txt' are one file"},
      {"render in.wav out.wav --fxp p.fxp --save-text p.fxp",
       "render: --fxp 'p.fxp' and --save-text 'p.fxp' are one file"},
      {"editor t.txt --text t.txt", "editor: --text 't.txt' and OUT.png 't.txt' are one file"},
      {"render in.wav out.wav --state link.bin --save-fxp s.bin",
       "render: --state 'link.bin' and --save-fxp 's.bin' are one file"},
      {"render in.wav out.wav --fxp hard.fxp --save-state p.fxp",
       "render: --fxp 'hard.fxp' and --save-state 'p.fxp' are one file"},
      {"render in.wav ./sub/../t.txt --text t.txt", "render: --text 't.txt' and OUT './sub/../t.txt' are one file"},
      {"render in.wav in.wav --state link.wav", "render: --state 'link.wav' and OUT 'in.wav' are one file"},
      {"editor pic.png --state s.bin --save-text link.bin",
       "editor: --state 's.bin' and --save-text 'link.bin' are one file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    makeFiles();
    const auto before = Contents();
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_EQ(mStderr, std::string("ferromantle: ") + c.message + "\n");
    EXPECT_EQ(Contents(), before);
  }
}

// OUT over IN, by any name of it, replaces IN with its render; a character
// device takes any number of outputs. The device is a null device of our
// own where the system lets us make one, so that the system's is not put at
// risk; else a link to the system's: a process that may not make a device
// node may not, as a rule, replace one in /dev either.
TEST_F(FileCollisions, OutOverInAndOutputsToADeviceGoThrough) {
  fs::create_hard_link(Path("in.wav"), Path("hard.wav"));
  for (const char* args : {"render in.wav in.wav --set kInGain=3", "render in.wav ./in.wav --set kInGain=3",
                           "render hard.wav in.wav --set kInGain=3"}) {
    SCOPED_TRACE(args);
    const std::string old = Get(Path("in.wav"));
    ASSERT_EQ(Run(args), 0) << mStderr;
    EXPECT_NE(Get(Path("in.wav")), old);
    EXPECT_EQ(Get(Path("in.wav")).size(), old.size());
  }

  if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    fs::create_symlink("/dev/null", Path("null"));
  for (const char* args : {"render in.wav null --save-state null --save-fxp null --save-text null",
                           "editor null --save-state null --save-text null"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 0) << mStderr;
    struct stat st {};
    ASSERT_EQ(::stat(Path("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}

// A setting saved back to the file it was read from, as its own kind, is
// what a save of that setting elsewhere holds (the file is read whole
// first); files that are only read may be one file; and a FIFO the setting
// is read from holds nothing that a save of another kind to it could
// destroy.
TEST_F(FileCollisions, SettingFilesSavedBackOrOnlyReadGoThrough) {
  ASSERT_EQ(Run("render in.wav out.wav --set kMix=50 --set kOver=4X --save-state ref.bin --save-fxp ref.fxp "
                "--save-text ref.txt"),
            0)
      << mStderr;
  fs::create_directory(Path("sub"));
  struct Case {
    const char* option;
    const char* file;  // starts as a copy of ref.EXT
    const char* save;  // the same file by another name, or ""
  };
  for (const Case c : {Case{"state", "s.bin", ""}, Case{"fxp", "p.fxp", ""}, Case{"text", "t.txt", ""},
                       Case{"text", "t.txt", "./sub/../t.txt"}}) {
    SCOPED_TRACE(std::string(c.option) + " " + c.file + " " + c.save);
    const std::string ext = fs::path(c.file).extension().string();
    const std::string load = std::string("render in.wav out.wav --") + c.option + " ";
    ASSERT_EQ(Run(load + "ref" + ext + " --save-" + c.option + " expected" + ext), 0) << mStderr;
    fs::copy_file(Path("ref" + ext), Path(c.file), fs::copy_options::overwrite_existing);
    ASSERT_EQ(Run(load + c.file + " --save-" + c.option + " " + (*c.save ? c.save : c.file)), 0) << mStderr;
    EXPECT_EQ(Get(Path(c.file)), Get(Path("expected" + ext)));
  }

  // Read as IN and as a program: refused for what it holds, not as a clash.
  EXPECT_EQ(Run("render in.wav out.wav --fxp in.wav"), 2);
  EXPECT_EQ(mStderr, "ferromantle: render: cannot load the program file 'in.wav' (not a program of this plug-in)\n");

  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(Run("render in.wav out.wav --text ref.txt --save-state expected.bin"), 0) << mStderr;
  const std::string feedThenDrain =
      "cd '" + mDir + "' && { timeout 20 sh -c 'cat ref.txt >fifo && cat fifo >got.bin' & } && " +
      CommandLine("render in.wav out.wav --text fifo --save-state fifo") + "; rc=$?; wait; exit $rc";
  EXPECT_EQ(Finished(std::system(feedThenDrain.c_str())), 0) << mStderr;
  EXPECT_EQ(Get(Path("got.bin")), Get(Path("expected.bin")));
}

// Two spellings of one folder, through a bind mount of it, name one place
// for a file not made yet as for one that exists.
TEST_F(FileCollisions, ABindMountOfAFolderIsTheSamePlace) {
  struct Case {
    const char* args;
    const char* message;  // after "ferromantle: "
  };
  const Case cases[] = {
      {"render in.wav out.wav --save-state a/n.bin --save-text b/n.bin",
       "render: --save-state 'a/n.bin' and --save-text 'b/n.bin' are one file"},
      {"render in.wav b/new.wav --save-fxp a/new.wav", "render: OUT 'b/new.wav' and --save-fxp 'a/new.wav' are one file"},
      {"render in.wav out.wav --text a/t.txt --save-state b/t.txt",
       "render: --text 'a/t.txt' and --save-state 'b/t.txt' are one file"},
  };
  fs::create_directory(Path("a"));
  fs::create_directory(Path("b"));
  ASSERT_EQ(Run("render in.wav out.wav --set kMix=50 --save-text a/t.txt"), 0) << mStderr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const auto before = Contents();
    std::string refused;
    const int status = RunWithBindMount("a", "b", c.args, refused);
    if (!refused.empty()) GTEST_SKIP() << "no bind mount here: " << refused;
    EXPECT_EQ(status, 2);
    EXPECT_EQ(mStderr, std::string("ferromantle: ") + c.message + "\n");
    EXPECT_EQ(Contents(), before);
  }
  // The namespace went with the command: the folder is empty out here.
  EXPECT_TRUE(fs::is_empty(Path("b")));
}

}  // namespace

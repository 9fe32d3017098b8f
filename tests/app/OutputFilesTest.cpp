// What the command does to the files it writes: links written through,
// modes and owners kept, devices and pipes written directly, any legal name,
// all outputs of a run or none, nothing left behind by a failure or a
// signal, and the editor's images found where the command is.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"
#include "tests/framework/plug/PipeReader.h"

namespace {

namespace fs = std::filesystem;

class OutputFiles : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    WriteTone(Path("in.wav"), 4800);
  }
  static void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  static void WriteTone(const std::string& path, long frames) { WriteToneFile(path, frames); }
  // Runs the command in the folder (args are for sh, names relative to it)
  // with the given binary, after the shell commands in before; answers the
  // exit status and keeps stderr. Its own output goes beside the folder.
  int Run(const std::string& args, const std::string& binary = FERROMANTLE_BIN,
          const std::string& before = "") {
    const int rc = RunInFolder(before + " " + Quote(binary) + " " + args, mDir + ".out", mDir + ".err");
    mStderr = Get(mDir + ".err");
    fs::remove(mDir + ".err");
    fs::remove(mDir + ".out");
    return rc;
  }
  // Every name in the folder, sub-folders included.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(mDir))
      names.insert(fs::relative(e.path(), mDir).string());
    return names;
  }

  std::string mStderr;
};

// Each output option of both commands, as a name to fill in.
struct Output {
  const char* what;
  std::string args;  // with @ for the output's path
};
const Output kOutputs[] = {
    {"render OUT", "render in.wav @"},
    {"--save-state", "render in.wav out.wav --save-state @"},
    {"--save-fxp", "render in.wav out.wav --save-fxp @"},
    {"--save-text", "render in.wav out.wav --save-text @"},
    {"editor PNG", "editor @"},
    {"editor --save-fxp", "editor pic.png --save-fxp @"},
};

std::string Fill(std::string args, const std::string& path) {
  return args.replace(args.find('@'), 1, "'" + path + "'");
}

TEST_F(OutputFiles, LinksAreWrittenThroughAndModesKept) {
  for (const Output& o : kOutputs) {
    SCOPED_TRACE(o.what);
    fs::create_directories(Path("kept"));
    Put(Path("kept/real"), "old");
    fs::permissions(Path("kept/real"), fs::perms(0600));
    fs::remove(Path("link"));
    fs::create_symlink("kept/real", Path("link"));
    ASSERT_EQ(Run(Fill(o.args, "link")), 0) << mStderr;
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_NE(Get(Path("kept/real")), "old");
    EXPECT_GT(Get(Path("kept/real")).size(), 100u);
    EXPECT_EQ(fs::status(Path("kept/real")).permissions(), fs::perms(0600));
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("kept")), fs::directory_iterator()), 1);
  }
}

TEST_F(OutputFiles, NamesUpToTheFileSystemsLimitWork) {
  const std::string longest(NAME_MAX, 'n');
  for (const Output& o : kOutputs) {
    SCOPED_TRACE(o.what);
    fs::remove(Path(longest));
    ASSERT_EQ(Run(Fill(o.args, longest)), 0) << mStderr;
    EXPECT_GT(fs::file_size(Path(longest)), 100u);
  }
}

// A pipe gets the bytes and stays a pipe; a device node is written, never
// replaced by a file (a null device of our own, where the system lets us make
// one: the system's /dev/null is not put at risk).
TEST_F(OutputFiles, PipesAndDevicesAreWrittenNotReplaced) {
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  const std::string received = ReadPipeWhile(Path("pipe"), mDir + ".pipe", [&] {
    EXPECT_EQ(Run("render in.wav out.wav --save-state pipe"), 0) << mStderr;
  });
  fs::remove(mDir + ".pipe");
  EXPECT_EQ(received.size(), 428u);
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));

  if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return;
  for (const char* args : {"render in.wav null", "editor null"}) {
    EXPECT_EQ(Run(args), 0) << args << ": " << mStderr;
    struct stat st {};
    ASSERT_EQ(::stat(Path("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << args;
    EXPECT_EQ(st.st_rdev, makedev(1, 3)) << args;
  }
}

// One output that cannot be written (its folder is missing) fails the run
// before any other takes its place: every existing file stays as it was and
// nothing is left beside them.
TEST_F(OutputFiles, ARunKeepsAllItsOutputsOrNone) {
  const std::map<std::string, std::string> files = {
      {"out.wav", "old audio"}, {"s.bin", "old state"}, {"p.fxp", "old program"},
      {"t.txt", "old text"},    {"pic.png", "old picture"}};
  struct Case {
    const char* command;  // its outputs, all existing; @ the one that fails
    const char* failing;
  };
  const Case cases[] = {
      {"render in.wav out.wav --save-state @ --save-fxp p.fxp --save-text t.txt", "s.bin"},
      {"render in.wav out.wav --save-state s.bin --save-fxp @ --save-text t.txt", "p.fxp"},
      {"render in.wav out.wav --save-state s.bin --save-fxp p.fxp --save-text @", "t.txt"},
      {"render in.wav @ --save-state s.bin --save-fxp p.fxp --save-text t.txt", "out.wav"},
      {"editor pic.png --save-state s.bin --save-fxp @", "p.fxp"},
      {"editor @ --save-state s.bin --save-fxp p.fxp", "pic.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    for (const auto& [name, content] : files) Put(Path(name), content);
    const std::string missing = std::string("gone/") + c.failing;
    EXPECT_EQ(Run(Fill(c.command, missing)), 2);
    EXPECT_EQ(mStderr, "ferromantle: " + std::string(c.command).substr(0, 6) + ": cannot write '" +
                           missing + "': No such file or directory\n");
    for (const auto& [name, content] : files) EXPECT_EQ(Get(Path(name)), content) << name;
    std::set<std::string> expected{"in.wav"};
    for (const auto& f : files) expected.insert(f.first);
    EXPECT_EQ(Names(), expected);
  }
  // And with every output writable, all of them are replaced.
  ASSERT_EQ(Run("render in.wav out.wav --save-state s.bin --save-fxp p.fxp --save-text t.txt"), 0)
      << mStderr;
  for (const char* name : {"out.wav", "s.bin", "p.fxp", "t.txt"}) EXPECT_NE(Get(Path(name)), files.at(name));
}

// A full disk (the file size limit stands in for it) fails the editor with
// the reason and exit 2, and the old picture stays; a render likewise. The
// command meets the limit as a shell starts it, with SIGXFSZ at its default.
TEST_F(OutputFiles, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  std::signal(SIGXFSZ, SIG_DFL);  // inherited by the shell and the command
  for (const char* args : {"editor pic.png --save-fxp p.fxp", "render in.wav out.wav --save-state s.bin"}) {
    SCOPED_TRACE(args);
    Put(Path("pic.png"), "old picture");
    Put(Path("out.wav"), "old audio");
    Put(Path("p.fxp"), "old program");
    Put(Path("s.bin"), "old state");
    const bool editor = std::string(args).find("editor") == 0;
    const std::string target = editor ? "pic.png" : "out.wav";
    EXPECT_EQ(Run(args, FERROMANTLE_BIN, "ulimit -f 4;"), 2);
    EXPECT_EQ(mStderr, std::string("ferromantle: ") + (editor ? "editor" : "render") + ": cannot write '" +
                           target + "': File too large\n");
    EXPECT_EQ(Get(Path("pic.png")), "old picture");
    EXPECT_EQ(Get(Path("out.wav")), "old audio");
    EXPECT_EQ(Get(Path("p.fxp")), "old program");
    EXPECT_EQ(Get(Path("s.bin")), "old state");
    EXPECT_EQ(Names(), (std::set<std::string>{"in.wav", "out.wav", "pic.png", "p.fxp", "s.bin"}));
  }
}

// SIGINT or SIGTERM in the middle of a render ends it by that signal, with
// OUT as it was and no temporary file left.
TEST_F(OutputFiles, AnInterruptedRenderLeavesNothingBehind) {
  WriteTone(Path("long.wav"), 48000 * 30);
  for (const int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    Put(Path("out.wav"), "old audio");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(mDir.c_str()) != 0) std::_Exit(120);
      std::freopen("/dev/null", "w", stdout);
      std::freopen("/dev/null", "w", stderr);
      // A shell would start it with SIGINT at its default: make sure of it.
      std::signal(SIGINT, SIG_DFL);
      ::execl(FERROMANTLE_BIN, FERROMANTLE_BIN, "render", "long.wav", "out.wav", "--set", "kOver=8X",
              static_cast<char*>(nullptr));
      std::_Exit(121);
    }
    // Wait for the temporary file, then signal while the render runs.
    bool writing = false;
    for (int i = 0; i < 2000 && !writing; ++i) {
      writing = Names().size() > 3;
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(writing) << "no temporary file appeared";
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(Get(Path("out.wav")), "old audio");
    EXPECT_EQ(Names(), (std::set<std::string>{"in.wav", "long.wav", "out.wav"}));
  }
}

TEST_F(OutputFiles, ErrorsNameWhatFailedAndWhy) {
  Put(Path("garbage.wav"), "not audio");
  fs::create_directory(Path("folder"));
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"render garbage.wav out.wav",
       "render: cannot read 'garbage.wav': not an audio file in a format that can be read"},
      {"render missing.wav out.wav", "render: cannot read 'missing.wav': No such file or directory"},
      {"render in.wav out.wav --state missing.bin", "render: cannot read 'missing.bin': No such file or directory"},
      {"render in.wav out.wav --state folder", "render: cannot read 'folder': it is a folder"},
      {"render in.wav out.wav --fxp garbage.wav",
       "render: cannot load the program file 'garbage.wav' (not a program of this plug-in)"},
      {"render in.wav out.wav --text missing.txt", "render: cannot read 'missing.txt': No such file or directory"},
      {"render in.wav folder", "render: cannot write 'folder': it is a folder"},
      {"editor folder", "editor: cannot write 'folder': it is a folder"},
      {"editor pic.png --state missing.bin", "editor: cannot read 'missing.bin': No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args;
    EXPECT_EQ(mStderr.rfind(std::string("ferromantle: ") + c.message, 0), 0u) << c.args << ": " << mStderr;
    EXPECT_EQ(std::count(mStderr.begin(), mStderr.end(), '\n'), 1) << c.args << ": " << mStderr;
  }
  EXPECT_FALSE(fs::exists(Path("out.wav")));
  EXPECT_FALSE(fs::exists(Path("pic.png")));
}

// "--" ends the options: what follows is a file, whatever it starts with.
TEST_F(OutputFiles, DoubleDashEndsTheOptions) {
  fs::copy_file(Path("in.wav"), Path("-in.wav"));
  EXPECT_EQ(Run("render -- -in.wav -out.wav"), 0) << mStderr;
  EXPECT_GT(fs::file_size(Path("-out.wav")), 1000u);
  EXPECT_EQ(Run("render --set kMix=50 -- -in.wav --set"), 0) << mStderr;
  EXPECT_GT(fs::file_size(Path("--set")), 1000u);
  EXPECT_EQ(Run("editor -- --about"), 0) << mStderr;
  EXPECT_GT(fs::file_size(Path("--about")), 1000u);
  EXPECT_EQ(Run("demo -- -demo"), 0) << mStderr;
  EXPECT_TRUE(fs::exists(Path("-demo/demo-input.wav")));

  EXPECT_EQ(Run("render -in.wav -out2.wav"), 2);
  EXPECT_NE(mStderr.find("unknown option '-in.wav'"), std::string::npos) << mStderr;
  EXPECT_EQ(Run("render in.wav out.wav -- extra.wav"), 2);
  EXPECT_NE(mStderr.find("needs an input and an output file"), std::string::npos) << mStderr;
}

// A copy of the command without its images refuses to draw, naming an image,
// where it used to write an almost black picture and exit 0; an installed
// command finds its own images and draws what the build tree's does.
TEST_F(OutputFiles, TheEditorsImagesGoWhereTheCommandIs) {
  fs::create_directories(Path("copy/bin"));
  fs::copy_file(FERROMANTLE_BIN, Path("copy/bin/ferromantle"));
  EXPECT_EQ(Run("editor pic.png", Path("copy/bin/ferromantle")), 2);
  EXPECT_NE(mStderr.find(".png' is missing; looked in: " + Path("copy/bin/resources/img")), std::string::npos)
      << mStderr;
  EXPECT_FALSE(fs::exists(Path("pic.png")));

  const std::string install = std::string("'") + FERRO_CMAKE + "' --install '" + FERRO_BUILD_TREE +
                              "' --prefix '" + Path("prefix") + "' >/dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  const std::string installed = Path("prefix/bin/ferromantle");
  ASSERT_TRUE(fs::exists(installed));
  ASSERT_EQ(Run("editor installed.png --panel eq", installed), 0) << mStderr;
  ASSERT_EQ(Run("editor built.png --panel eq"), 0) << mStderr;
  EXPECT_EQ(Get(Path("installed.png")), Get(Path("built.png")));

  // An installed image that is not a PNG is named, with the reason.
  const std::string about = Path("prefix/share/ferromantle/resources/img/about.png");
  Put(about, "not a picture");
  EXPECT_EQ(Run("editor broken.png", installed), 2);
  EXPECT_EQ(mStderr, "ferromantle: editor: the image '" + about + "' cannot be read: not a PNG file\n");
  EXPECT_FALSE(fs::exists(Path("broken.png")));
}

}  // namespace

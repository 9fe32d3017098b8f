// Two names of one run that lead to one file: refused before anything is
// read or written, naming both, with every file as it was; a render's OUT
// over its IN, and outputs to a character device, go through.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/app/TempFolderTest.h"

namespace {

namespace fs = std::filesystem;

class FileCollisions : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = 48000;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    std::vector<float> s(2 * 4800);
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(0.9 * std::sin(0.01 * double(i / 2)));
    SNDFILE* f = sf_open(Path("in.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    sf_writef_float(f, s.data(), 4800);
    sf_close(f);
  }
  // Runs the command in the folder (args for sh, names relative to it);
  // answers the exit status and keeps stderr.
  int Run(const std::string& args) {
    // A writer that opened the named pipe would wait for a reader forever.
    const std::string cmd = "cd '" + mDir + "' && timeout 20 '" + FERROMANTLE_BIN + "' " + args + " >'" + mDir +
                            ".out' 2>'" + mDir + ".err'";
    const int rc = std::system(cmd.c_str());
    mStderr = Get(mDir + ".err");
    fs::remove(mDir + ".out");
    fs::remove(mDir + ".err");
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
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
  // Each case starts from these files, so that one that fails shows alone.
  auto makeFiles = [&] {
    for (const auto& e : fs::directory_iterator(mDir)) fs::remove_all(e.path());
    std::ofstream(Path("in.wav"), std::ios::binary) << audio;
    std::ofstream(Path("out.wav")) << "old audio";
    std::ofstream(Path("s.bin")) << "old state";
    std::ofstream(Path("pic.png")) << "old picture";
    fs::create_directory(Path("sub"));
    fs::create_symlink("in.wav", Path("link.wav"));
    fs::create_hard_link(Path("in.wav"), Path("hard.wav"));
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
// device takes any number of outputs (a null device of our own, where the
// system lets us make one).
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

  if (::mknod(Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return;
  for (const char* args : {"render in.wav null --save-state null --save-fxp null --save-text null",
                           "editor null --save-state null --save-text null"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 0) << mStderr;
    struct stat st {};
    ASSERT_EQ(::stat(Path("null").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}

}  // namespace

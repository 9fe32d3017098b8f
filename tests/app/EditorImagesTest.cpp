// The editor's images are the editor's alone: a missing or spoiled one is
// an error of `editor`, named, and never of `render`, which does not draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"
#include "tests/framework/graphics/DamagedPNG.h"

namespace {

namespace fs = std::filesystem;

// A copy of the command with a copy of the build's images beside it.
class EditorImages : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    fs::create_directories(Path("bin"));
    fs::copy_file(FERROMANTLE_BIN, Path("bin/ferromantle"));
    fs::copy(std::string(FERRO_BUILD_TREE) + "/resources", Path("bin/resources"), fs::copy_options::recursive);
    WriteToneFile(Path("in.wav"), 4800);
  }
  int RunCopy(const std::string& args) {
    return RunWith("'" + Path("bin/ferromantle") + "' " + args);
  }
  int RunWith(const std::string& command) {
    const int rc = RunInFolder(command, Path("stdout"), Path("stderr"));
    mStderr = Slurp(Path("stderr"));
    return rc;
  }
};

TEST_F(EditorImages, ASpoiledImageStopsTheEditorNamingItButNotARender) {
  enum Spoil { kMissing, kNotAPNG, kDamagedBody };
  struct Case {
    const char* image;  // back_EQ is on a panel the default picture does not show
    Spoil spoil;
    const char* says;
  } cases[] = {
      {"back_EQ.png", kMissing, "' is missing; looked in: "},
      {"about.png", kNotAPNG, "' cannot be read: not a PNG file"},
      {"back_EQ.png", kDamagedBody, "' cannot be read: "},
      {"back_ADV.png", kDamagedBody, "' cannot be read: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.image) + " spoiled as case " + std::to_string(c.spoil));
    const std::string image = Path("bin/resources/img/") + c.image;
    const std::string kept = Path(std::string("kept-") + c.image);
    fs::copy_file(image, kept, fs::copy_options::overwrite_existing);
    if (c.spoil == kMissing) fs::remove(image);
    if (c.spoil == kNotAPNG) std::ofstream(image, std::ios::binary) << "not a picture";
    if (c.spoil == kDamagedBody) {
      ASSERT_TRUE(DamagePNGBody(image));
    }

    EXPECT_EQ(RunCopy("editor pic.png"), 2);
    const std::string named = c.spoil == kMissing ? std::string(c.image) : image;
    EXPECT_EQ(mStderr.rfind("ferromantle: editor: the image '" + named + c.says, 0), 0u) << mStderr;
    EXPECT_EQ(mStderr.find('\n'), mStderr.size() - 1) << "one line: " << mStderr;
    EXPECT_FALSE(fs::exists(Path("pic.png")));

    EXPECT_EQ(RunCopy("render in.wav out.wav"), 0) << mStderr;
    EXPECT_GT(fs::file_size(Path("out.wav")), 1000u);
    fs::remove(Path("out.wav"));
    fs::copy_file(kept, image, fs::copy_options::overwrite_existing);
  }
  // Whole again, the copy draws what the build does.
  ASSERT_EQ(RunCopy("editor copy.png --panel eq"), 0) << mStderr;
  ASSERT_EQ(RunWith("'" + std::string(FERROMANTLE_BIN) + "' editor built.png --panel eq"), 0) << mStderr;
  EXPECT_EQ(Slurp(Path("copy.png")), Slurp(Path("built.png")));
}

}  // namespace

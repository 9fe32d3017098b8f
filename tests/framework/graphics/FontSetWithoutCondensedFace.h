#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

// A machine whose fonts lack the condensed sans (no fonts-dejavu-extra):
// a fontconfig set-up of the test's own that knows one font folder holding
// only DejaVu Sans (from fonts-dejavu-core). Fontconfig reads
// FONTCONFIG_FILE once, when it first initialises, so a test program makes
// one of these before anything draws text, as a global, and keeps it for
// its whole run.
class FontSetWithoutCondensedFace {
 public:
  FontSetWithoutCondensedFace() {
    namespace fs = std::filesystem;
    std::error_code ec;
    mFolder = fs::temp_directory_path(ec) / ("ferro-fonts-" + std::to_string(::getpid()));
    const fs::path fonts = mFolder / "fonts";
    fs::create_directories(fonts, ec);
    fs::copy_file(FERRO_TEST_DEJAVU_SANS, fonts / "DejaVuSans.ttf",
                  fs::copy_options::overwrite_existing, ec);
    mReady = !ec;
    const fs::path config = mFolder / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                             "<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig>\n"
                             "  <dir>" << fonts.string() << "</dir>\n"
                             "  <cachedir>" << (mFolder / "cache").string() << "</cachedir>\n"
                             "</fontconfig>\n";
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }
  ~FontSetWithoutCondensedFace() {
    std::error_code ec;
    std::filesystem::remove_all(mFolder, ec);
  }
  FontSetWithoutCondensedFace(const FontSetWithoutCondensedFace&) = delete;
  FontSetWithoutCondensedFace& operator=(const FontSetWithoutCondensedFace&) = delete;

  // Whether the font was copied into the set.
  bool Ready() const { return mReady; }

 private:
  std::filesystem::path mFolder;
  bool mReady = false;
};

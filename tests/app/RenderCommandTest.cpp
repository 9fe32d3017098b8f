#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/graphics/IGraphics.h"
#include "framework/host/PluginHost.h"
#include "framework/platform/HeadlessPlatform.h"
#include "plugin/Ferromantle.h"
#include "presets/QEX_IPresetControl.h"
#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"

namespace {

class RenderCommand : public CommandTest {
 protected:
  void WriteFile(const std::string& path, int channels, int format, const std::vector<float>& s,
                 int rate = 48000) {
    ASSERT_TRUE(WriteSoundFile(path, channels, format, s, rate)) << path;
  }
  static std::vector<float> ReadFile(const std::string& path, SF_INFO& info) {
    info = {};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> s(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    return s;
  }
  // The lag (in frames) at which b best matches a, searched over +-range.
  static int BestLag(const std::vector<float>& a, const std::vector<float>& b, int channels,
                     int range) {
    int best = 0;
    double bestScore = -1e300;
    const long frames = long(a.size()) / channels;
    for (int lag = -range; lag <= range; ++lag) {
      double score = 0.0;
      for (long i = range; i < frames - range; ++i)
        score += double(a[size_t(i * channels)]) * double(b[size_t((i + lag) * channels)]);
      if (score > bestScore) {
        bestScore = score;
        best = lag;
      }
    }
    return best;
  }

};

// A peak of 0.5 is 20*log10(0.5) = -6.02 dB, hence the -6.0 printed for both input and output. The
// sample tolerance of 1e-7 is about three float steps just below 0.5, so a pass through 16 bits
// would not meet it.
TEST_F(RenderCommand, DefaultSettingReturnsTheInputAndSummarises) {
  const auto in = Tone(20000, 2, 0.5);
  WriteFile(Path("in.wav"), 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, in);
  ASSERT_EQ(Run("render '" + Path("in.wav") + "' '" + Path("out.wav") + "'"), 0) << mStderr;
  SF_INFO info;
  const auto out = ReadFile(Path("out.wav"), info);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  ASSERT_EQ(out.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[i], in[i], 1e-7) << i;
  EXPECT_NE(mStdout.find("input peak -6.0 dBFS, output peak -6.0 dBFS, largest gain reduction 0.0 dB"),
            std::string::npos)
      << mStdout;
}

TEST_F(RenderCommand, LatencyCompensationLinesTheOutputUp) {
  struct Case {
    const char* format;
    int channels;
    int sfFormat;
  };
  for (const Case c : {Case{"wav16 mono", 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                       Case{"flac stereo", 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                       Case{"aiff stereo", 2, SF_FORMAT_AIFF | SF_FORMAT_PCM_24}}) {
    const auto in = Tone(30000, c.channels, 0.9);
    // The file names carry no extension, so the format checked on the output can only have come
    // from the input's contents.
    WriteFile(Path("in"), c.channels, c.sfFormat, in);
    const std::string common = "render '" + Path("in") + "' '" + Path("out") +
                               "' --set kOver=8X --set 'Input Gain=6' --block 300";
    ASSERT_EQ(Run(common), 0) << c.format << mStderr;
    SF_INFO info;
    const auto aligned = ReadFile(Path("out"), info);
    EXPECT_EQ(info.format, c.sfFormat) << c.format;
    EXPECT_EQ(info.channels, c.channels) << c.format;
    ASSERT_EQ(aligned.size(), in.size()) << c.format;
    // The plug-in reports 47 samples, and every path through it is 47 late.
    EXPECT_EQ(BestLag(in, aligned, c.channels, 60), 0) << c.format;
    // Without compensation the file still has the input's length: it starts with the latency, and
    // the last 47 frames of processed audio are cut off. The search range of 60 leaves room to
    // find a lag of 47.
    ASSERT_EQ(Run(common + " --no-compensate"), 0) << c.format << mStderr;
    const auto raw = ReadFile(Path("out"), info);
    ASSERT_EQ(raw.size(), in.size()) << c.format;
    EXPECT_EQ(BestLag(in, raw, c.channels, 60), 47) << c.format;
  }
}

// Each row must fail with status 2, print exactly one line holding the message, and keep the
// existing output file. "D/" in a row stands for the test's folder, in the arguments and in the
// expected message alike.
TEST_F(RenderCommand, ErrorsExitWith2AndLeaveTheOutputAlone) {
  WriteFile(Path("in.wav"), 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(1000, 2, 0.5));
  WriteFile(Path("three.wav"), 3, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(1000, 3, 0.5));
  std::ofstream(Path("garbage.wav")) << "not audio";
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      {"render D/missing.wav D/out.wav", "cannot read 'D/missing.wav'"},
      {"render D/garbage.wav D/out.wav", "cannot read 'D/garbage.wav'"},
      {"render D/three.wav D/out.wav", "3 channels"},
      {"render D/in.wav D/nofolder/out.wav", "cannot write 'D/nofolder/out.wav'"},
      {"render D/in.wav D/out.wav --set kInGian=3", "nearest: 'kInGain'"},
      {"render D/in.wav D/out.wav --set 'Oversample=16X'", "one of: OFF, 2X, 4X, 8X"},
      {"render D/in.wav D/out.wav --set kMix=loud", "cannot read 'loud'"},
      {"render D/in.wav D/out.wav --set kMix", "NAME=VALUE"},
      {"render D/in.wav D/out.wav --block 0", "--block"},
      {"render D/in.wav", "needs an input and an output"},
      {"render D/in.wav D/out.wav --frobnicate", "unknown option"},
      {"render D/in.wav D/out.wav --state D/garbage.wav", "cannot restore the state in 'D/garbage.wav'"},
      {"render D/in.wav D/out.wav --state D/missing.bin", "cannot read 'D/missing.bin': No such file or directory"},
      {"render D/in.wav D/out.wav --fxp D/garbage.wav", "cannot load the program file 'D/garbage.wav'"},
      {"render D/in.wav D/out.wav --text D/garbage.wav", "cannot load the text preset 'D/garbage.wav'"},
      {"render D/in.wav D/out.wav --preset 'Bass Grid'", "no preset named 'Bass Grid'"},
      {"render D/in.wav D/out.wav --state", "--state needs a value"},
      {"render D/in.wav D/out.wav --save-fxp D/nofolder/p.fxp", "cannot write 'D/nofolder/p.fxp'"},
  };
  for (const auto& c : cases) {
    // Written afresh for each row, so a row that damages the file cannot make the following rows
    // fail.
    std::ofstream(Path("out.wav")) << "precious";
    std::string args = c.args, message = c.message;
    for (std::string* s : {&args, &message})
      // The folder's own name may end in "D", so the search moves past each replacement.
      for (size_t p = 0; (p = s->find("D/", p)) != std::string::npos; p += mDir.size() + 1)
        s->replace(p, 2, mDir + "/");
    EXPECT_EQ(Run(args), 2) << c.args;
    EXPECT_NE(mStderr.find(message), std::string::npos) << c.args << ": " << mStderr;
    EXPECT_EQ(std::count(mStderr.begin(), mStderr.end(), '\n'), 1) << c.args << ": " << mStderr;
    std::ifstream kept(Path("out.wav"));
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "precious") << c.args;
  }
  // Nothing half-written is left beside the output.
  EXPECT_EQ(Run("render '" + Path("in.wav") + "' '" + Path("out.wav") + "' --set kMix=150"), 0);
  // A value out of range is no error: 150 is brought to the limit of 100, the render succeeds and
  // only a warning goes to stderr.
  EXPECT_NE(mStderr.find("warning: 'Mix' 150 is outside 0..100; using 100"), std::string::npos);
  // Lists hidden files too, drops the names the test expects and counts the rest, which must be 0.
  // The std names are the captured output of the runs. grep itself exits with 1 when it counts
  // nothing, but only the outer test's status reaches the assertion.
  EXPECT_EQ(std::system(("test $(ls -A '" + mDir + "' | grep -vcE '^(in|three|garbage|out)\\.wav$|^std(out|err)$') -eq 0").c_str()), 0);
}

TEST_F(RenderCommand, DemoWritesThreeFilesAndTwoSummaries) {
  ASSERT_EQ(Run("demo '" + mDir + "'"), 0) << mStderr;
  for (const char* name : {"demo-input.wav", "demo-default.wav", "demo-adaptive.wav"}) {
    SF_INFO info;
    const auto s = ReadFile(Path(name), info);
    EXPECT_EQ(info.channels, 2) << name;
    // More than five seconds at 44.1 kHz, that is over 220500 frames.
    EXPECT_GT(info.frames, 44100 * 5) << name;
  }
  SF_INFO info;
  const auto in = ReadFile(Path("demo-input.wav"), info);
  double peak = 0.0;
  for (float v : in) peak = std::max(peak, double(std::fabs(v)));
  EXPECT_GT(peak, 1.2) << "the material drives the clipper";
  EXPECT_EQ(std::count(mStdout.begin(), mStdout.end(), '\n'), 3) << mStdout;
  // The adaptive setting clips: its output stays below full scale and its
  // threshold glides below the default's, so it reduces more.
  double inDb = 0, outDb = 0, grDb = 0, defaultGrDb = 0, ignored = 0;
  // Searching for the name together with its first figure finds the summary line even if the name
  // is also printed elsewhere.
  const size_t adaptive = mStdout.find("demo-adaptive.wav: input peak");
  const size_t plain = mStdout.find("demo-default.wav: input peak");
  ASSERT_NE(adaptive, std::string::npos) << mStdout;
  ASSERT_NE(plain, std::string::npos) << mStdout;
  const char* kLine = ": input peak %lf dBFS, output peak %lf dBFS, largest gain reduction %lf dB";
  // The scan starts at the colon after the file name, where the pattern begins. A result of 3
  // means that all the figures were read.
  ASSERT_EQ(std::sscanf(mStdout.c_str() + mStdout.find(':', adaptive), kLine, &inDb, &outDb, &grDb), 3);
  ASSERT_EQ(std::sscanf(mStdout.c_str() + mStdout.find(':', plain), kLine, &ignored, &ignored, &defaultGrDb), 3);
  EXPECT_LT(outDb, 0.0);
  EXPECT_GT(inDb, outDb + 4.0);
  EXPECT_GT(grDb, defaultGrDb);
}

// A setting chosen by preset name, kept in all three file kinds and read back
// from each, renders the same samples; the files have their sizes.
TEST_F(RenderCommand, SavedSettingsRenderLikeThePresetTheyCameFrom) {
  // The peak of 1.5 lies above full scale, which a float WAV can hold. The bypass check at the end
  // relies on that, as it expects these samples back exactly.
  WriteFile(Path("in.wav"), 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, Tone(20000, 2, 1.5));
  const std::string io = "render '" + Path("in.wav") + "' '" + Path("out.wav") + "' ";
  ASSERT_EQ(Run(io + "--preset 'Master2-MS-FREQ' --save-state '" + Path("s.bin") + "' --save-fxp '" +
                Path("p.fxp") + "' --save-text '" + Path("t.txt") + "'"),
            0)
      << mStderr;
  SF_INFO info;
  const auto byPreset = ReadFile(Path("out.wav"), info);
  struct Case {
    const char* option;
    const char* file;
    // Zero means the size is not checked, as for the text file.
    std::streamoff size;
  };
  for (const Case c : {Case{"--state", "s.bin", 428}, Case{"--fxp", "p.fxp", 496}, Case{"--text", "t.txt", 0}}) {
    SCOPED_TRACE(c.option);
    // Opened at its end, so the read position is the file's size.
    std::ifstream f(Path(c.file), std::ios::binary | std::ios::ate);
    ASSERT_TRUE(f.good());
    if (c.size) {
      EXPECT_EQ(f.tellg(), c.size);
    }
    // Without this, a run that wrote nothing would pass on the samples left by the run before.
    std::remove(Path("out.wav").c_str());
    ASSERT_EQ(Run(io + c.option + " '" + Path(c.file) + "'"), 0) << mStderr;
    EXPECT_EQ(ReadFile(Path("out.wav"), info), byPreset);
  }
  // The default setting is another sound; --set applies over a loaded setting.
  ASSERT_EQ(Run(io), 0);
  // If the preset sounded like the default, the comparisons above would pass even with the setting
  // files ignored.
  EXPECT_NE(ReadFile(Path("out.wav"), info), byPreset);
  ASSERT_EQ(Run(io + "--state '" + Path("s.bin") + "' --set Bypass=on"), 0);
  EXPECT_EQ(ReadFile(Path("out.wav"), info), Tone(20000, 2, 1.5));
}

// The command keeps a text preset as the editor's preset menu saves it to a
// text file, byte for byte: for the default setting and each factory preset,
// chosen by its host name in both.
TEST_F(RenderCommand, SavedTextIsWhatThePresetMenuWrites) {
  WriteFile(Path("in.wav"), 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, Tone(480, 2, 0.5));
  std::vector<std::string> settings = {""};  // the default
  {
    PluginHost host(MakePlug);
    ASSERT_TRUE(host.Open());
    for (int i = 0; i < host.Plug()->NPresets(); ++i) settings.push_back(host.Plug()->GetPresetName(i));
  }
  ASSERT_EQ(settings.size(), 16u);
  for (const std::string& preset : settings) {
    SCOPED_TRACE(preset.empty() ? "default" : preset);
    HeadlessPlatform platform;  // outlives the editor that uses it
    PluginHost host(MakePlug);
    ASSERT_TRUE(host.Open());
    host.Initialize();
    if (!preset.empty()) {
      ASSERT_TRUE(host.ChoosePreset(preset));
    }
    IGraphics* gui = host.Plug()->GetGUI();
    gui->SetPlatform(&platform);
    platform.QueueMenuChoice({QEX_IPresetControl::kSaveTextFile});
    platform.QueueFilePath(Path("menu.txt"));
    IMouseMod click(true);
    gui->OnMouseDown(5, 495, &click);  // the preset menu's button
    gui->OnMouseUp(5, 495, &click);
    const std::string menuText = Slurp(Path("menu.txt"));
    ASSERT_FALSE(menuText.empty());

    const std::string presetOption = preset.empty() ? "" : " --preset '" + preset + "'";
    ASSERT_EQ(Run("render '" + Path("in.wav") + "' '" + Path("out.wav") + "'" + presetOption +
                  " --save-text '" + Path("command.txt") + "'"),
              0)
        << mStderr;
    EXPECT_EQ(Slurp(Path("command.txt")), menuText);
  }
}

// The host's HPF and LPF settings decide the bands: a 6 kHz tone is mostly
// in the high band under a 4 kHz LPF, so the mid band alone (soloed and
// processed) loses most of it; with the LPF open the mid band is all of it.
TEST_F(RenderCommand, BandSettingsSplitTheSignal) {
  std::vector<float> tone(2 * 24000);
  // At 48 kHz a 6 kHz sine has 8 samples a cycle and one falls on its crest, so the sampled peak
  // is the full 0.5, or -6.02 dBFS. The integer i / 2 gives both channels of a frame the same
  // value.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = float(0.5 * std::sin(2.0 * M_PI * 6000.0 * double(i / 2) / 48000.0));
  WriteFile(Path("in.wav"), 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, tone);
  struct Case {
    const char* lpf;
    double lo, hi;  // the output peak's range, dBFS
  };
  // The open filter must leave the peak within about half a dB of the input's. The 4 kHz one must
  // take off about 6 dB or more, while the floor of -40 shows that the band is not simply silent.
  for (const Case c : {Case{"20000", -6.5, -5.5}, Case{"4000", -40.0, -12.0}}) {
    SCOPED_TRACE(c.lpf);
    ASSERT_EQ(Run("render '" + Path("in.wav") + "' '" + Path("out.wav") + "' --set kMidSolo=on --set kMidProcess=on --set kFilterHigh=" + c.lpf), 0) << mStderr;
    double out = 0.0;
    // The starred field is read but not stored, so one conversion counts as success.
    ASSERT_EQ(std::sscanf(mStdout.c_str(), "input peak %*f dBFS, output peak %lf", &out), 1) << mStdout;
    EXPECT_GT(out, c.lo);
    EXPECT_LT(out, c.hi);
  }
}

// Bytes that are not audio are said to be so in one line, whatever format
// libsndfile took them for by their first bytes; the MP3 decoder it tried on
// them keeps its own notes ("[src/libmpg123/parse.c:do_readahead():1140]
// warning: ...") to itself.
TEST_F(RenderCommand, BytesThatAreNotAudioAreSaidToBeInOneLine) {
  struct Case {
    const char* what;
    unsigned seed;
    bool beginsAsMp3;  // with an MPEG frame's sync and header bits
  };
  const Case cases[] = {
      {"noise", 1, false},
      {"noise that begins as an MP3 frame does", 23, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::mt19937 random(c.seed);
    std::string noise(5000, '\0');
    for (char& b : noise) b = char(random() & 0xff);
    if (c.beginsAsMp3) noise.replace(0, 2, "\xff\xfb");
    std::ofstream(Path("noise.bin"), std::ios::binary) << noise;
    EXPECT_EQ(Run("render '" + Path("noise.bin") + "' '" + Path("out.wav") + "'"), 2);
    EXPECT_EQ(mStderr, "ferromantle: render: cannot read '" + Path("noise.bin") +
                           "': not an audio file in a format that can be read (WAV, AIFF, FLAC, Ogg and "
                           "others)\n");
    EXPECT_FALSE(std::ifstream(Path("out.wav")).good());
  }
}

// An MP3 with a damaged stretch renders all that decodes; the decoder's
// notes on the frames it skipped ("Note: Trying to resync...") stay off the
// command's stderr, which holds nothing for a render that succeeds.
TEST_F(RenderCommand, TheDecodersOwnNotesStayOffStderr) {
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = 44100;
  info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  if (!sf_format_check(&info)) GTEST_SKIP() << "this libsndfile writes no MP3, so none can be damaged";
  WriteFile(Path("whole.mp3"), 2, info.format, Tone(10 * 44100, 2, 0.5), 44100);
  std::ifstream whole(Path("whole.mp3"), std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(whole), {});
  ASSERT_GT(bytes.size(), 40000u);
  // Frame syncs scattered over a stretch in the middle: false starts the
  // decoder steps over.
  for (size_t at = bytes.size() / 2; at < bytes.size() / 2 + 10000; at += 7) bytes.replace(at, 2, "\xff\xfb");
  std::ofstream(Path("damaged.mp3"), std::ios::binary) << bytes;
  ASSERT_EQ(Run("render '" + Path("damaged.mp3") + "' '" + Path("out.mp3") + "'"), 0) << mStderr;
  EXPECT_EQ(mStderr, "");
  EXPECT_EQ(mStdout.rfind("input peak ", 0), 0u) << mStdout;
}

// The editor takes the same setting options, and --input runs a file through
// the plug-in first, which the meters and the history then show.
TEST_F(RenderCommand, EditorTakesTheSettingOptionsAndAnInput) {
  WriteFile(Path("in.wav"), 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, Tone(48000, 2, 1.5));
  // Gives the file's bytes, or an empty string where there is no file; the loop over bad options
  // uses this to show that no picture was written.
  auto picture = [&](const std::string& name) {
    std::ifstream f(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  ASSERT_EQ(Run("editor '" + Path("quiet.png") + "' --preset Vocals"), 0) << mStderr;
  ASSERT_EQ(Run("editor '" + Path("loud.png") + "' --preset Vocals --input '" + Path("in.wav") + "'"), 0)
      << mStderr;
  EXPECT_FALSE(picture("quiet.png").empty());
  EXPECT_NE(picture("quiet.png"), picture("loud.png"));
  ASSERT_EQ(Run("editor '" + Path("other.png") + "' --preset Vocals --save-fxp '" + Path("v.fxp") + "'"), 0);
  ASSERT_EQ(Run("editor '" + Path("again.png") + "' --fxp '" + Path("v.fxp") + "'"), 0) << mStderr;
  // Compares the files byte for byte, so drawing the same setting twice must give identical
  // pictures; anything that varies between runs, such as a clock, would break this.
  EXPECT_EQ(picture("other.png"), picture("again.png"));
  for (const char* bad : {"--preset Nope", "--input /no/such.wav", "--text /no/such.txt"}) {
    EXPECT_EQ(Run("editor '" + Path("bad.png") + "' " + bad), 2) << bad;
    EXPECT_EQ(std::count(mStderr.begin(), mStderr.end(), '\n'), 1) << bad << ": " << mStderr;
    EXPECT_TRUE(picture("bad.png").empty()) << bad;
  }
}

}  // namespace

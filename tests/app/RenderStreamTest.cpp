// The render streams its file: what it writes and prints matches a render
// of the whole file held in memory, whatever the block size; a file of any
// length needs the same memory; a stream with no length in its header
// renders what it holds; 64-bit files keep their precision; sample rates
// the plug-in does not run at are refused before anything is written.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sndfile.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/AudioReader.h"
#include "app/ParamLookup.h"
#include "app/Renderer.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

#include "tests/app/ChildPeakMemory.h"
#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"

namespace {

class RenderStream : public CommandTest {
 protected:
  template <typename Sample>
  static void WriteFile(const std::string& path, int channels, int format,
                        const std::vector<Sample>& s, int rate = 48000) {
    ASSERT_TRUE(WriteSoundFile(path, channels, format, s, rate)) << path << ": " << sf_strerror(nullptr);
  }
  template <typename Sample = float>
  static std::vector<Sample> ReadFile(const std::string& path, SF_INFO& info) {
    info = {};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<Sample> s(size_t(info.frames) * size_t(info.channels));
    if constexpr (std::is_same_v<Sample, double>)
      sf_readf_double(f, s.data(), info.frames);
    else
      sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    return s;
  }
  std::string Render(const std::string& in, const std::string& out, const std::string& more = "") {
    return "render '" + Path(in) + "' '" + Path(out) + "' " + more;
  }
  // Nothing but the named files in the folder (no temporary left behind).
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    FILE* p = popen(("ls '" + mDir + "'").c_str(), "r");
    char line[512];
    while (p && std::fgets(line, sizeof line, p)) {
      std::string name = line;
      name.pop_back();
      if (name != "stdout" && name != "stderr") names.push_back(name);
    }
    if (p) pclose(p);
    return names;
  }

};

// The render as it was done with the whole file in memory: the input read at
// once, rendered in blocks from frame 0 and followed by the latency's length
// of silence, the output and its aligned copy kept whole and the summary
// read from them at the end.
struct WholeFileRender {
  std::vector<float> out;
  std::string summary;
};

WholeFileRender RenderWholeFile(const std::vector<float>& in, int nch, int rate,
                                const RenderOptions& options) {
  PluginHost host(MakePlug);
  std::string error;
  EXPECT_TRUE(OpenRenderHost(host, rate, options, error)) << error;
  const int block = options.blockSize;
  std::vector<float> bufIn[2], bufOut[2];
  for (auto* b : {bufIn, bufOut})
    for (int c = 0; c < 2; ++c) b[c].assign(size_t(block), 0.0f);
  const float* ins[2] = {bufIn[0].data(), bufIn[1].data()};
  float* outs[2] = {bufOut[0].data(), bufOut[1].data()};
  host.Settle();
  const long latency = host.GetLatency();
  const long frames = long(in.size()) / nch, total = frames + latency;
  std::vector<float> raw(in.size()), aligned(in.size());
  for (long pos = 0; pos < total; pos += block) {
    const int n = int(std::min<long>(block, total - pos));
    for (int c = 0; c < nch; ++c)
      for (int i = 0; i < n; ++i)
        bufIn[c][size_t(i)] = pos + i < frames ? in[size_t((pos + i) * nch + c)] : 0.0f;
    host.Render(ins, outs, nch, n);
    for (int c = 0; c < nch; ++c)
      for (int i = 0; i < n; ++i) {
        const long r = pos + i, s = r - latency;
        if (r < frames) raw[size_t(r * nch + c)] = bufOut[c][size_t(i)];
        if (s >= 0 && s < frames) aligned[size_t(s * nch + c)] = bufOut[c][size_t(i)];
      }
  }
  WholeFileRender result;
  result.out = options.compensate ? aligned : raw;
  RenderSummary summary;
  for (float v : in) summary.inputPeak = std::max(summary.inputPeak, double(std::fabs(v)));
  for (float v : result.out) summary.outputPeak = std::max(summary.outputPeak, double(std::fabs(v)));
  for (long start = 0; start < frames; start += 1024) {
    double pin = 0.0, pout = 0.0;
    for (long i = start * nch; i < std::min(frames, start + 1024) * nch; ++i) {
      pin = std::max(pin, double(std::fabs(in[size_t(i)])));
      pout = std::max(pout, double(std::fabs(aligned[size_t(i)])));
    }
    if (pin > 1e-3)
      summary.largestGainReductionDb = std::max(
          summary.largestGainReductionDb, 20.0 * std::log10(pin) - 20.0 * std::log10(std::max(pout, 1e-12)));
  }
  result.summary = SummaryLine(summary);
  return result;
}

// Sample for sample and figure for figure the same as the whole-file render,
// at block sizes that divide the streamed passes and ones that do not (one
// longer than a pass), with the latency removed and kept, at the host's rate
// and oversampled, on a length that ends inside a gain-reduction window.
TEST_F(RenderStream, MatchesTheWholeFileRender) {
  const std::vector<std::vector<std::string>> settings = {{}, {"kOver=8X", "Input Gain=6"}};
  for (const int channels : {2, 1}) {
    const auto in = Tone(20011, channels, 0.9);
    WriteFile(Path("in.wav"), channels, SF_FORMAT_WAV | SF_FORMAT_FLOAT, in);
    for (const auto& setting : settings)
      for (const int block : {1, 300, 512, 10000})
        for (const bool compensate : {true, false}) {
          if (block == 1 && channels == 1) continue;  // the slowest case once is enough
          RenderOptions options;
          options.blockSize = block;
          options.compensate = compensate;
          std::string args = "--block " + std::to_string(block) + (compensate ? "" : " --no-compensate");
          std::unique_ptr<IPlugBase> plug(MakePlug());
          for (const auto& assignment : setting) {
            ParamSetting parsed;
            std::string error;
            std::vector<std::string> warnings;
            ASSERT_TRUE(ParseParamSetting(*plug, assignment, parsed, error, warnings)) << error;
            options.settings.push_back(parsed);
            args += " --set '" + assignment + "'";
          }
          SCOPED_TRACE(std::to_string(channels) + " channels, " + args);
          const WholeFileRender expected = RenderWholeFile(in, channels, 48000, options);
          ASSERT_EQ(Run(Render("in.wav", "out.wav", args)), 0) << mStderr;
          SF_INFO info;
          const auto out = ReadFile(Path("out.wav"), info);
          EXPECT_EQ(info.channels, channels);
          ASSERT_EQ(out.size(), expected.out.size());
          EXPECT_TRUE(out == expected.out) << "first difference at sample "
                                           << std::mismatch(out.begin(), out.end(), expected.out.begin()).first - out.begin();
          EXPECT_EQ(mStdout, expected.summary + "\n");
        }
  }
}

// A FLAC stream written where the encoder cannot go back to its header (sox
// or flac from a pipe) leaves the length open; the render takes what the
// file holds, as it does from the same file with its length filled in.
TEST_F(RenderStream, AFileOfUnknownLengthRendersWhatItHolds) {
  const auto in = Tone(30001, 2, 0.9);
  WriteFile(Path("known.flac"), 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, in);
  std::string bytes = Slurp(Path("known.flac"));
  // "fLaC", the stream info block's header, then at byte 21 the low 4 of
  // the total's 36 bits and at 22..25 the rest: zero means unknown.
  ASSERT_EQ(bytes.substr(0, 4), "fLaC");
  ASSERT_EQ(bytes[4] & 0x7f, 0);
  bytes[21] = char(bytes[21] & 0xf0);
  for (int i = 22; i < 26; ++i) bytes[size_t(i)] = 0;
  std::ofstream(Path("open.flac"), std::ios::binary) << bytes;
  {
    SF_INFO info{};
    SNDFILE* f = sf_open(Path("open.flac").c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr);
    sf_close(f);
    ASSERT_EQ(info.frames, SF_COUNT_MAX) << "libsndfile reports the open length as the largest count";
  }
  for (const char* more : {"", "--set kOver=4X --block 256", "--set kOver=4X --no-compensate"}) {
    SCOPED_TRACE(more);
    ASSERT_EQ(Run(Render("known.flac", "from-known.flac", more)), 0) << mStderr;
    const std::string known = mStdout;
    ASSERT_EQ(Run(Render("open.flac", "from-open.flac", more)), 0) << mStderr;
    EXPECT_EQ(mStdout, known);
    SF_INFO a, b;
    const auto fromKnown = ReadFile(Path("from-known.flac"), a);
    const auto fromOpen = ReadFile(Path("from-open.flac"), b);
    EXPECT_EQ(b.frames, 30001);
    EXPECT_EQ(b.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
    EXPECT_TRUE(fromOpen == fromKnown);
  }
  // The editor reads it to its end too.
  EXPECT_EQ(Run("editor '" + Path("e.png") + "' --input '" + Path("open.flac") + "'"), 0) << mStderr;
}

// A file cut short (it ends before the length its header gives, in the
// middle of a frame) is an error that names it, and the output already
// streamed is dropped: OUT stays as it was.
TEST_F(RenderStream, AFileThatEndsEarlyLeavesTheOutputAlone) {
  WriteFile(Path("whole.flac"), 2, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, Tone(100000, 2, 0.9));
  const std::string bytes = Slurp(Path("whole.flac"));
  std::ofstream(Path("cut.flac"), std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
  std::ofstream(Path("out.flac")) << "precious";
  EXPECT_EQ(Run(Render("cut.flac", "out.flac")), 2);
  EXPECT_NE(mStderr.find("'" + Path("cut.flac") + "'"), std::string::npos) << mStderr;
  EXPECT_EQ(std::count(mStderr.begin(), mStderr.end(), '\n'), 1) << mStderr;
  EXPECT_EQ(Slurp(Path("out.flac")), "precious");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"cut.flac", "out.flac", "whole.flac"}));
}

// Files that hold more than 32-bit float go through in 64 bits: a bypassed
// render gives back every bit of a 64-bit float or 32-bit integer file,
// where a float path would round them to 24 significant bits.
TEST_F(RenderStream, SixtyFourBitFilesKeepTheirPrecision) {
  std::vector<double> in(2 * 5000);
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.7 * std::sin(0.001 * double(i)) + 1e-9 * double(i % 7);
  struct Case {
    const char* name;
    int format;
  };
  for (const Case c : {Case{"double.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE},
                       Case{"int32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32},
                       Case{"int32.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_32}}) {
    SCOPED_TRACE(c.name);
    WriteFile(Path(c.name), 2, c.format, in);
    SF_INFO info;
    const auto stored = ReadFile<double>(Path(c.name), info);
    ASSERT_EQ(stored.size(), in.size());
    ASSERT_TRUE(std::any_of(stored.begin(), stored.end(), [](double v) { return double(float(v)) != v; }))
        << "the file holds figures that float rounds";
    const std::string out = std::string("out-") + c.name;
    ASSERT_EQ(Run(Render(c.name, out, "--set Bypass=on")), 0) << mStderr;
    const auto rendered = ReadFile<double>(Path(out), info);
    EXPECT_EQ(info.format, c.format);
    EXPECT_TRUE(rendered == stored)
        << "first difference at sample "
        << std::mismatch(rendered.begin(), rendered.end(), stored.begin()).first - rendered.begin();
  }
}

// Rates from 8 to 768 kHz render; a header claiming another rate (a few
// kilobytes at 2147483647 Hz would take minutes of pre-roll) is refused with
// one line and status 2 before OUT is opened.
TEST_F(RenderStream, SampleRatesOutsideTheRangeAreRefused) {
  for (const int rate : {8000, 768000}) {
    WriteFile(Path("in.wav"), 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(4000, 1, 0.5), rate);
    EXPECT_EQ(Run(Render("in.wav", "out.wav", "--set kOver=8X")), 0) << rate << ": " << mStderr;
    SF_INFO info;
    EXPECT_EQ(ReadFile(Path("out.wav"), info).size(), 4000u) << rate;
    EXPECT_EQ(info.samplerate, rate);
  }
  std::remove(Path("out.wav").c_str());
  for (const int rate : {7999, 768001, 2147483647}) {
    SCOPED_TRACE(rate);
    WriteFile(Path("in.wav"), 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, Tone(4000, 1, 0.5), rate);
    std::ofstream(Path("out.wav")) << "precious";
    EXPECT_EQ(Run(Render("in.wav", "out.wav")), 2);
    EXPECT_EQ(mStderr, "ferromantle: render: the sample rate " + std::to_string(rate) +
                           " Hz is outside the 8000 to 768000 Hz that the plug-in renders at\n");
    EXPECT_EQ(Slurp(Path("out.wav")), "precious");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.wav", "out.wav"}));
    EXPECT_EQ(Run("editor '" + Path("e.png") + "' --input '" + Path("in.wav") + "'"), 2);
    EXPECT_NE(mStderr.find("the sample rate " + std::to_string(rate) + " Hz is outside"),
              std::string::npos)
        << mStderr;
    EXPECT_EQ(Listing(), (std::vector<std::string>{"in.wav", "out.wav"}));
  }
}

// The file's first frame is the first the plug-in processes: the setting's
// change of oversampling starts a fade, which the settling before the file
// ends, so the file starts at full level with no pre-roll of silence (nor
// one while bypassed, where a fade would never end).
class CountingPlug : public Ferromantle {
 public:
  CountingPlug() : Ferromantle(IPlugInstanceInfo{"com.Qex-Audio.audiounit.Ferromantle", "Ferromantle_View"}) {}
  void ProcessDoubleReplacing(double** in, double** out, int n) noexcept override {
    mFrames += n;
    Ferromantle::ProcessDoubleReplacing(in, out, n);
  }
  long mFrames = 0;
};

TEST_F(RenderStream, TheFileIsTheFirstAudioAndIsNotFaded) {
  const int rate = 768000, block = 512, fileFrames = 1000;
  WriteFile(Path("in.wav"), 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, Tone(fileFrames, 2, 0.5), rate);
  for (const bool bypassed : {false, true}) {
    SCOPED_TRACE(bypassed ? "bypassed" : "processing");
    PluginHost host([] { return new CountingPlug; });
    RenderOptions options;
    options.blockSize = block;
    options.settings.push_back({kOver, 1.0});  // 2X
    if (bypassed) options.settings.push_back({kBypass, 1.0});
    std::string error;
    ASSERT_TRUE(OpenRenderHost(host, rate, options, error)) << error;
    auto* plug = static_cast<CountingPlug*>(host.Plug());
    ASSERT_TRUE(plug->mFadeIn) << "the change of oversampling starts a fade";
    AudioReader reader;
    ASSERT_TRUE(reader.Open(Path("in.wav"), error)) << error;
    RenderSummary summary;
    ASSERT_TRUE(RenderFile(host, reader, nullptr, options, summary, error)) << error;
    EXPECT_EQ(plug->mFrames, fileFrames + summary.latency);
    EXPECT_EQ(summary.latency, bypassed ? 0 : 47);
    // Still fading, the file's thousand frames would come out at most
    // 1000 / 192000 of their level.
    EXPECT_GT(summary.outputPeak, 0.95 * summary.inputPeak) << "the file's start is not faded";
  }
}

// The memory a render takes does not grow with the file's length. Each
// render runs in a child forked after this process has handed its free heap
// back, so that its peak is its own.
long PeakKiB(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  malloc_trim(0);
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return PeakKiBOfCleanExit(pid);
}

TEST_F(RenderStream, MemoryDoesNotGrowWithTheFilesLength) {
  const int rate = 48000;
  for (const int seconds : {1, 40}) {
    std::vector<float> in(size_t(2 * rate * seconds));
    for (size_t i = 0; i < in.size(); ++i) in[i] = float(0.5 * std::sin(0.01 * double(i)));
    WriteFile(Path(std::to_string(seconds) + ".wav"), 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24, in, rate);
  }
  const long shortPeak = PeakKiB({FERROMANTLE_BIN, "render", Path("1.wav"), Path("out.wav")});
  const long longPeak = PeakKiB({FERROMANTLE_BIN, "render", Path("40.wav"), Path("out.wav")});
  ASSERT_GT(shortPeak, 0);
  ASSERT_GT(longPeak, 0);
  // Held whole, the 40 s would take 15 MiB for each copy of its samples.
  EXPECT_LT(longPeak - shortPeak, 4 * 1024) << shortPeak << " KiB for 1 s, " << longPeak << " KiB for 40 s";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  EXPECT_LT(longPeak, 64 * 1024);
#endif
}

}  // namespace

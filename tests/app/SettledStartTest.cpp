// Every file meets a settled plug-in: from its first frame the thresholds
// clip where they are set, as seconds into the file and as in a host that
// has been running, whatever the release time, the oversampling and the
// sample rate; render, demo and editor --input all start so.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/AudioFile.h"
#include "app/DemoMaterial.h"
#include "app/Renderer.h"
#include "controls/IMeter.h"
#include "framework/graphics/IControl.h"
#include "framework/graphics/PngImage.h"
#include "plugin/Ferromantle.h"

#include "tests/app/TempFolderTest.h"

namespace {

// Period-exact test tones: a whole number of samples to a period, so that
// every period of the output is the same once the plug-in has settled.
constexpr long kPeriod = 100;

std::vector<float> Sine(long frames, double amp) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (long i = 0; i < frames; ++i)
    s[size_t(i)] = float(amp * std::sin(2.0 * M_PI * double(i % kPeriod) / kPeriod));
  return s;
}

std::vector<float> Square(long frames, double amp) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (long i = 0; i < frames; ++i) s[size_t(i)] = float(i % kPeriod < kPeriod / 2 ? amp : -amp);
  return s;
}

// Through the command's render path (in memory, latency removed).
Audio Render(const Audio& in, const std::vector<ParamSetting>& settings) {
  RenderOptions options;
  options.settings = settings;
  Audio out;
  RenderSummary summary;
  std::string error;
  EXPECT_TRUE(RenderThroughPlugin(in, out, options, summary, error)) << error;
  return out;
}

// The peak in dBFS of frames [from, to) seconds.
double PeakDb(const Audio& a, double from, double to) {
  const long first = long(from * a.sampleRate) * a.channels;
  const long last = std::min(long(to * a.sampleRate) * a.channels, long(a.samples.size()));
  float peak = 0.0f;
  for (long i = first; i < last; ++i) peak = std::max(peak, std::fabs(a.samples[size_t(i)]));
  return 20.0 * std::log10(double(peak));
}

// Both thresholds at -6 dB: the first 10 ms clip as seconds 3 to 4 do, and
// as a threshold linked to its start does from its first sample; at the
// host's rate the clipped tones peak at -6 dB exactly. Unsettled, the
// thresholds would start at full scale and glide down at the release time,
// and a square at 0.9, never quiet, would hold them at full scale for good.
TEST(SettledStart, TheFirstMillisecondsClipAsTheFileGoesOn) {
  struct Signal {
    const char* name;
    std::vector<float> (*make)(long, double);
  };
  const Signal signals[] = {{"sine", Sine}, {"square", Square}};
  for (const Signal& sig : signals)
    for (const double over : {0.0, 3.0})  // OFF, 8X
      for (const int rate : {44100, 192000})
        for (const double releaseMs : {10.0, 1000.0, 5000.0}) {
          SCOPED_TRACE(std::string(sig.name) + (over == 0.0 ? " OFF " : " 8X ") + std::to_string(rate) +
                       " Hz, release " + std::to_string(int(releaseMs)) + " ms");
          const std::vector<ParamSetting> setting = {
              {kThreshStart, -6.0}, {kThreshStop, -6.0}, {kReleaseTime, releaseMs}, {kOver, over}};
          const Audio out = Render(Audio{1, rate, SF_FORMAT_WAV | SF_FORMAT_FLOAT, sig.make(4L * rate, 0.9)},
                                   setting);
          std::vector<ParamSetting> linked = setting;
          linked.push_back({kLink, 1.0});
          const Audio reference =
              Render(Audio{1, rate, SF_FORMAT_WAV | SF_FORMAT_FLOAT, sig.make(rate / 50, 0.9)}, linked);
          const double first = PeakDb(out, 0.0, 0.01), later = PeakDb(out, 3.0, 4.0);
          EXPECT_NEAR(first, later, 0.001);
          EXPECT_NEAR(first, PeakDb(reference, 0.0, 0.01), 0.001);
          if (over == 0.0) {
            EXPECT_NEAR(later, -6.0, 0.001);
          }
        }
}

// "Threshold-Initial" -3 dB gliding to -9 dB under clipping, 9 dB of input
// gain, at the host's rate: the output never rises above the start, from the
// first kick of a drum pattern on, nor on a square that never falls quiet.
TEST(SettledStart, NothingRisesAboveTheInitialThreshold) {
  const Audio drums = SynthesiseDemoMaterial(44100, 1.0);
  const Audio square{1, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT, Square(44100, 0.9)};
  for (const Audio* in : {&drums, &square}) {
    SCOPED_TRACE(in == &drums ? "drums" : "square");
    const Audio out = Render(*in, {{kThreshStart, -3.0}, {kThreshStop, -9.0}, {kInGain, 9.0}});
    EXPECT_LE(PeakDb(out, 0.0, 0.1), -3.0 + 1e-4);
    EXPECT_LE(PeakDb(out, 0.0, 1.0), -3.0 + 1e-4);
  }
}

class SettledCommand : public CommandTest {
 protected:
  Audio Read(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    Audio a{info.channels, info.samplerate, info.format, {}};
    if (!f) return a;
    a.samples.resize(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(f, a.samples.data(), info.frames);
    sf_close(f);
    return a;
  }
};

// The demo's adaptive setting starts at -1 dB and clips the bands' sum a
// second time at the threshold in force: nothing of its output, the first
// beat included, rises above -1 dBFS.
TEST_F(SettledCommand, TheDemoStartsAtItsInitialThreshold) {
  ASSERT_EQ(Run("demo '" + mDir + "'"), 0) << mStderr;
  const Audio adaptive = Read(Path("demo-adaptive.wav"));
  ASSERT_GT(adaptive.Frames(), 0);
  EXPECT_LE(PeakDb(adaptive, 0.0, 0.5), -1.0 + 1e-4);
  EXPECT_LE(PeakDb(adaptive, 0.0, 6.0), -1.0 + 1e-4);
}

// The editor shows the file as it sounds from a settled start: a square at
// 0.9 against thresholds at -6 dB lights the gain-reduction meters just as
// it does with the threshold linked to its start.
TEST_F(SettledCommand, TheEditorsInputStartsSettled) {
  std::vector<float> stereo;
  for (float v : Square(44100, 0.9)) stereo.insert(stereo.end(), {v, v});
  std::string error;
  ASSERT_TRUE(WriteAudio(Path("square.wav"), Audio{2, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT, stereo}, error))
      << error;
  const std::string setting = " --set kThreshStart=-6 --set kThreshStop=-6 --set kReleaseTime=5000";
  ASSERT_EQ(Run("editor '" + Path("none.png") + "'" + setting), 0) << mStderr;
  ASSERT_EQ(Run("editor '" + Path("free.png") + "' --input '" + Path("square.wav") + "'" + setting), 0)
      << mStderr;
  ASSERT_EQ(Run("editor '" + Path("linked.png") + "' --input '" + Path("square.wav") + "'" + setting +
                " --set kLink=on"),
            0)
      << mStderr;
  // Where the two gain-reduction meters are drawn.
  std::vector<IRECT> meters;
  {
    std::unique_ptr<IPlugBase> plug(MakePlug());
    for (IMeter* m : static_cast<Ferromantle*>(plug.get())->mGrMeter)
    {
      IControl* control = m;
      meters.push_back(*control->GetRECT());
    }
  }
  auto pixels = [&](const std::string& name) {
    std::vector<uint32_t> p;
    cairo_surface_t* s = LoadPNGSurface(Path(name));
    if (!s) return p;
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (const IRECT& r : meters)
      for (int y = r.T; y < r.B; ++y)
        for (int x = r.L; x < r.R; ++x)
          p.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x));
    cairo_surface_destroy(s);
    return p;
  };
  const auto none = pixels("none.png"), free = pixels("free.png"), linked = pixels("linked.png");
  ASSERT_FALSE(none.empty());
  EXPECT_NE(linked, none) << "the linked threshold clips the square";
  EXPECT_TRUE(free == linked) << "the gliding threshold clips it as the linked one does";
}

}  // namespace

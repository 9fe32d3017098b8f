// The render command against the engine alone, in one run. Each iteration
// times the engine in-process on the setting and blocks of engine_bench's
// Default (60 s of audio), then `ferromantle render` as a child process on
// 10 and 1 minutes of 48 kHz stereo 24-bit WAV at the default setting, and,
// where lv2file and x42-dpl are installed, the x42 peak limiter on the same
// 10 minutes through lv2file as a yardstick. Figures are the medians over
// the iterations, each ratio taken iteration by iteration so that a busy
// machine's drift cancels:
//   engine_rtf, render_rtf  seconds of audio per CPU second (user + system)
//   of_engine               render_rtf / engine_rtf
//   rss_1min_MiB, rss_10min_MiB, rss_growth   the render's peak memory and
//                                              the 10-minute one over the 1-minute one
//   dpl_rtf, dpl_rss_MiB, vs_dpl              the yardstick, and its CPU time over ours
// ShortRender, below, times what a run costs besides its audio, against the
// same yardstick. FERRO_RENDER_BIN names another build of the command to
// time instead.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/EngineBlock.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

namespace {

constexpr int kRate = EngineBlock::kRate;
constexpr int kBlock = EngineBlock::kFrames;

double CpuNow() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// CPU seconds the engine takes for this much audio, as engine_bench's Default.
double EngineSeconds(double audioSeconds) {
  PluginHost host(MakePlug);
  host.Open();
  host.Initialize();
  host.SetSampleRate(kRate);
  host.SetMaxBlockSize(kBlock);
  host.SetParameter(kOver, 0);
  host.SetParameter(kGainSelect, 1);
  auto* plug = static_cast<Ferromantle*>(host.Plug());
  EngineBlock block;
  block.Settle(*plug);
  const long blocks = long(audioSeconds * kRate / kBlock);
  const double start = CpuNow();
  for (long b = 0; b < blocks; ++b) block.Process(*plug);
  return CpuNow() - start;
}

struct Usage {
  double cpuSeconds = 0.0, maxRssMiB = 0.0;
  bool ok = false;
};

// Runs a command with its output thrown away; its CPU time and peak memory.
// A child's peak counts the memory it starts with: it is forked (not
// spawned, which would lend it this process's peak) after this process has
// handed its free heap back, so that the figure is the command's own.
Usage Run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  malloc_trim(0);
  Usage u;
  const pid_t pid = fork();
  if (pid < 0) return u;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return u;
  u.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  u.cpuSeconds = double(ru.ru_utime.tv_sec) + 1e-6 * double(ru.ru_utime.tv_usec) +
                 double(ru.ru_stime.tv_sec) + 1e-6 * double(ru.ru_stime.tv_usec);
  u.maxRssMiB = double(ru.ru_maxrss) / 1024.0;
  return u;
}

// Music-like stereo just below full scale, a second at a time.
void WriteInput(const std::string& path, double seconds) {
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = kRate;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) std::abort();
  std::vector<float> second(2 * size_t(kRate));
  const long frames = std::lround(seconds * kRate);
  for (long at = 0; at < frames; at += kRate) {
    const long n = std::min<long>(kRate, frames - at);
    for (long i = 0; i < n; ++i) {
      const double t = double(at + i);
      second[size_t(2 * i)] = float(0.6 * std::sin(0.05 * t) + 0.3 * std::sin(0.9 * t));
      second[size_t(2 * i + 1)] = float(0.55 * std::sin(0.031 * t) - 0.2 * std::sin(1.3 * t));
    }
    sf_writef_float(f, second.data(), n);
  }
  sf_close(f);
}

std::string MakeFolder() {
  char tmpl[] = "/tmp/ferro-render-bench-XXXXXX";
  if (!mkdtemp(tmpl)) std::abort();
  return tmpl;
}

struct Files {
  std::string dir, oneMinute, tenMinutes, out;
  Files() {
    dir = MakeFolder();
    oneMinute = dir + "/1min.wav";
    tenMinutes = dir + "/10min.wav";
    out = dir + "/out.wav";
    WriteInput(oneMinute, 60);
    WriteInput(tenMinutes, 600);
  }
  ~Files() { std::system(("rm -rf '" + dir + "'").c_str()); }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

const char* const kDpl = "http://gareus.org/oss/lv2/dpl#stereo";

std::string CommandUnderTest() {
  const char* other = std::getenv("FERRO_RENDER_BIN");
  return other && *other ? other : FERROMANTLE_BIN;
}

void RenderCommand(benchmark::State& state) {
  static const Files files;
  const std::string command = CommandUnderTest();
  std::vector<double> engineRtf, renderRtf, ofEngine, rss1, rss10, growth, dplRtf, dplRss, vsDpl;
  for (auto _ : state) {
    const double engine = 60.0 / EngineSeconds(60.0);
    const Usage ten = Run({command, "render", files.tenMinutes, files.out});
    const Usage one = Run({command, "render", files.oneMinute, files.out});
    if (!ten.ok || !one.ok) {
      state.SkipWithError("the render failed");
      return;
    }
    state.SetIterationTime(ten.cpuSeconds);
    engineRtf.push_back(engine);
    renderRtf.push_back(600.0 / ten.cpuSeconds);
    ofEngine.push_back(renderRtf.back() / engine);
    rss1.push_back(one.maxRssMiB);
    rss10.push_back(ten.maxRssMiB);
    growth.push_back(ten.maxRssMiB / one.maxRssMiB);
    const Usage yardstick = Run({"lv2file", "-i", files.tenMinutes, "-o", files.out, kDpl});
    if (yardstick.ok) {
      dplRtf.push_back(600.0 / yardstick.cpuSeconds);
      dplRss.push_back(yardstick.maxRssMiB);
      vsDpl.push_back(yardstick.cpuSeconds / ten.cpuSeconds);
    }
  }
  state.counters["engine_rtf"] = Median(engineRtf);
  state.counters["render_rtf"] = Median(renderRtf);
  state.counters["of_engine"] = Median(ofEngine);
  state.counters["rss_1min_MiB"] = Median(rss1);
  state.counters["rss_10min_MiB"] = Median(rss10);
  state.counters["rss_growth"] = Median(growth);
  if (!vsDpl.empty()) {
    state.counters["dpl_rtf"] = Median(dplRtf);
    state.counters["dpl_rss_MiB"] = Median(dplRss);
    state.counters["vs_dpl"] = Median(vsDpl);
  } else {
    state.SetLabel("lv2file with x42-dpl not installed: no yardstick");
  }
}

// What a run costs before and after its audio: a render of a tenth of a
// second is almost all start-up (loading, building the plug-in, opening
// the files) and exit. Each iteration runs ours, then the yardstick, then
// /bin/true, whose peak is the floor this way of measuring puts under
// every figure (the forked child's memory before it runs the command):
//   short_cpu_ms, short_rss_MiB       a 0.1 s render's CPU time and peak memory
//   dpl_cpu_ms, dpl_rss_MiB, cpu_vs_dpl  the yardstick's, and our CPU over its
//   floor_MiB                          the peak of /bin/true, run the same way
void ShortRender(benchmark::State& state) {
  struct ShortFiles {
    std::string dir = MakeFolder(), in = dir + "/tenth.wav", out = dir + "/out.wav";
    ShortFiles() { WriteInput(in, 0.1); }
    ~ShortFiles() { std::system(("rm -rf '" + dir + "'").c_str()); }
  };
  static const ShortFiles files;
  const std::string command = CommandUnderTest();
  std::vector<double> cpu, rss, dplCpu, dplRss, vsDpl, floor;
  for (auto _ : state) {
    const Usage ours = Run({command, "render", files.in, files.out});
    if (!ours.ok) {
      state.SkipWithError("the render failed");
      return;
    }
    state.SetIterationTime(ours.cpuSeconds);
    cpu.push_back(1e3 * ours.cpuSeconds);
    rss.push_back(ours.maxRssMiB);
    const Usage yardstick = Run({"lv2file", "-i", files.in, "-o", files.out, kDpl});
    if (yardstick.ok) {
      dplCpu.push_back(1e3 * yardstick.cpuSeconds);
      dplRss.push_back(yardstick.maxRssMiB);
      vsDpl.push_back(ours.cpuSeconds / std::max(yardstick.cpuSeconds, 1e-6));
    }
    floor.push_back(Run({"true"}).maxRssMiB);
  }
  state.counters["short_cpu_ms"] = Median(cpu);
  state.counters["short_rss_MiB"] = Median(rss);
  state.counters["floor_MiB"] = Median(floor);
  if (!vsDpl.empty()) {
    state.counters["dpl_cpu_ms"] = Median(dplCpu);
    state.counters["dpl_rss_MiB"] = Median(dplRss);
    state.counters["cpu_vs_dpl"] = Median(vsDpl);
  } else {
    state.SetLabel("lv2file with x42-dpl not installed: no yardstick");
  }
}

}  // namespace

BENCHMARK(RenderCommand)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ShortRender)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);

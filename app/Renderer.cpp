#include "app/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/host/PluginHost.h"
#include "framework/plug/NumberText.h"
#include "plugin/Ferromantle.h"

namespace {

// The gain reduction is read from the aligned signals window by window: how
// far the output's peak lies below the input's where the input is not quiet.
constexpr long kGainWindow = 1024;
constexpr double kQuietInput = 1e-3;  // -60 dBFS

double Db(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -INFINITY; }

double LargestGainReductionDb(const Audio& in, const std::vector<float>& aligned) {
  double largest = 0.0;
  const long frames = in.Frames();
  for (long start = 0; start < frames; start += kGainWindow) {
    const long end = std::min(frames, start + kGainWindow);
    double pin = 0.0, pout = 0.0;
    for (long i = start * in.channels; i < end * in.channels; ++i) {
      pin = std::max(pin, double(std::fabs(in.samples[size_t(i)])));
      pout = std::max(pout, double(std::fabs(aligned[size_t(i)])));
    }
    if (pin > kQuietInput) largest = std::max(largest, Db(pin) - Db(std::max(pout, 1e-12)));
  }
  return largest;
}

}  // namespace

bool OpenRenderHost(PluginHost& host, double sampleRate, const RenderOptions& options,
                    std::string& error) {
  if (!host.Open()) {
    error = "the plug-in did not open";
    return false;
  }
  host.Initialize();
  host.SetSampleRate(sampleRate);
  host.SetMaxBlockSize(std::max(1, options.blockSize));
  return ApplySetting(host, options.source, options.settings, error);
}

bool RenderThroughPlugin(const Audio& in, Audio& out, const RenderOptions& options,
                         RenderSummary& summary, std::string& error,
                         const std::function<void(double)>& progress) {
  PluginHost host(MakePlug);
  if (!OpenRenderHost(host, in.sampleRate, options, error)) return false;
  RenderWithHost(host, in, out, options, summary, progress);
  return true;
}

void RenderWithHost(PluginHost& host, const Audio& in, Audio& out, const RenderOptions& options,
                    RenderSummary& summary, const std::function<void(double)>& progress) {
  const int block = std::max(1, options.blockSize);

  const int nch = in.channels;
  std::vector<float> bufIn[2], bufOut[2];
  for (int c = 0; c < 2; ++c) {
    bufIn[c].assign(size_t(block), 0.0f);
    bufOut[c].assign(size_t(block), 0.0f);
  }
  const float* ins[2] = {bufIn[0].data(), bufIn[1].data()};
  float* outs[2] = {bufOut[0].data(), bufOut[1].data()};

  // The initialisation pass starts the fade-in of an oversampling change;
  // let it run out on silence so that the file's first samples are not faded.
  auto* plug = static_cast<Ferromantle*>(host.Plug());
  const long fadeLimit = 2L * in.sampleRate + block;
  for (long done = 0; plug->mFadeIn && done < fadeLimit; done += block)
    host.Render(ins, outs, nch, block);
  const int latency = host.GetLatency();
  summary.latency = latency;

  const long frames = in.Frames();
  const long total = frames + latency;  // the input, then the latency's tail
  std::vector<float> aligned(size_t(frames) * size_t(nch), 0.0f);
  out = Audio{nch, in.sampleRate, in.format, {}};
  out.samples.assign(aligned.size(), 0.0f);
  long lastReport = 0;
  for (long pos = 0; pos < total; pos += block) {
    const int n = int(std::min<long>(block, total - pos));
    for (int c = 0; c < nch; ++c)
      for (int i = 0; i < n; ++i) {
        const long f = pos + i;
        bufIn[c][size_t(i)] = f < frames ? in.samples[size_t(f * nch + c)] : 0.0f;
      }
    host.Render(ins, outs, nch, n);
    for (int c = 0; c < nch; ++c)
      for (int i = 0; i < n; ++i) {
        const long raw = pos + i, shifted = raw - latency;
        if (raw < frames) out.samples[size_t(raw * nch + c)] = bufOut[c][size_t(i)];
        if (shifted >= 0 && shifted < frames) aligned[size_t(shifted * nch + c)] = bufOut[c][size_t(i)];
      }
    if (progress && pos - lastReport >= in.sampleRate) {
      lastReport = pos;
      progress(double(pos) / double(total));
    }
  }
  if (options.compensate) out.samples = aligned;
  if (progress) progress(1.0);

  summary.inputPeak = summary.outputPeak = 0.0;
  for (float v : in.samples) summary.inputPeak = std::max(summary.inputPeak, double(std::fabs(v)));
  for (float v : out.samples) summary.outputPeak = std::max(summary.outputPeak, double(std::fabs(v)));
  summary.largestGainReductionDb = LargestGainReductionDb(in, aligned);
}

std::string SummaryLine(const RenderSummary& s) {
  return "input peak " + FixedText(std::max(Db(s.inputPeak), -999.0), 1) + " dBFS, output peak " +
         FixedText(std::max(Db(s.outputPeak), -999.0), 1) + " dBFS, largest gain reduction " +
         FixedText(s.largestGainReductionDb, 1) + " dB";
}

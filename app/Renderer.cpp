#include "app/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include <emmintrin.h>

#include "framework/host/PluginHost.h"
#include "framework/plug/NumberText.h"
#include "plugin/Ferromantle.h"

namespace {

// The gain reduction is read from the aligned signals window by window: how
// far the output's peak lies below the input's where the input is not quiet.
constexpr long kGainWindow = 1024;
constexpr double kQuietInput = 1e-3;  // -60 dBFS

// Frames read, rendered and written at a time: enough to make the file calls
// cheap, few enough to stay in the cache.
constexpr long kPassFrames = 8192;

double Db(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -INFINITY; }

// The largest magnitude among n samples, four lanes at a time; a NaN never
// wins (the vector maximum answers its second operand for one).
inline __m128 Abs(__m128 v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }
inline __m128d Abs(__m128d v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }

template <typename Sample>
Sample PeakOfTail(const Sample* s, long n, Sample peak) {
  for (long i = 0; i < n; ++i) {
    const Sample v = std::fabs(s[i]);
    peak = peak < v ? v : peak;
  }
  return peak;
}

float PeakOf(const float* s, long n, float peak) {
  __m128 a = _mm_set1_ps(peak), b = a;
  long i = 0;
  for (; i + 8 <= n; i += 8) {
    a = _mm_max_ps(Abs(_mm_loadu_ps(s + i)), a);
    b = _mm_max_ps(Abs(_mm_loadu_ps(s + i + 4)), b);
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, _mm_max_ps(a, b));
  peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
  return PeakOfTail(s + i, n - i, peak);
}

double PeakOf(const double* s, long n, double peak) {
  __m128d a = _mm_set1_pd(peak), b = a;
  long i = 0;
  for (; i + 4 <= n; i += 4) {
    a = _mm_max_pd(Abs(_mm_loadu_pd(s + i)), a);
    b = _mm_max_pd(Abs(_mm_loadu_pd(s + i + 2)), b);
  }
  alignas(16) double lanes[2];
  _mm_store_pd(lanes, _mm_max_pd(a, b));
  return PeakOfTail(s + i, n - i, std::max(lanes[0], lanes[1]));
}

// Between the file's interleaved frames and the host's channels.
template <typename Sample>
void Deinterleave(const Sample* from, long n, size_t channels, std::vector<Sample>* to) {
  if (channels == 1) {
    std::copy(from, from + n, to[0].data());
    return;
  }
  Sample* l = to[0].data();
  Sample* r = to[1].data();
  for (long i = 0; i < n; ++i) {
    l[i] = from[2 * i];
    r[i] = from[2 * i + 1];
  }
}

template <typename Sample>
void Interleave(const Sample* const* from, long n, size_t channels, Sample* to) {
  if (channels == 1) {
    std::copy(from[0], from[0] + n, to);
    return;
  }
  const Sample* l = from[0];
  const Sample* r = from[1];
  for (long i = 0; i < n; ++i) {
    to[2 * i] = l[i];
    to[2 * i + 1] = r[i];
  }
}

// The summary's figures, gathered as the audio passes. The aligned output of
// an input window arrives the latency later, so the input peaks of the
// windows still waiting for it are kept: a handful, whatever the file's length.
template <typename Sample>
class SummaryMeter {
 public:
  void Input(const Sample* const* planar, int channels, long n) {
    Walk(planar, channels, n, mIn, mInFill, [&] {
      mInputPeak = std::max(mInputPeak, mIn);
      mWaiting.push_back(mIn);
    });
  }
  // The output frames lined up with the input's, in order.
  void Aligned(const Sample* const* planar, int channels, long n) {
    Walk(planar, channels, n, mAligned, mAlignedFill, [&] { CloseWindow(); });
  }
  // The output kept is the aligned output.
  void WrittenIsAligned() { mWrittenIsAligned = true; }
  void Written(const Sample* const* planar, int channels, long n) {
    if (mWrittenIsAligned) return;
    for (int c = 0; c < channels; ++c) mOutputPeak = PeakOf(planar[c], n, mOutputPeak);
  }
  void Finish(RenderSummary& summary) {
    if (mInFill > 0) {
      mInputPeak = std::max(mInputPeak, mIn);
      mWaiting.push_back(mIn);
    }
    if (mAlignedFill > 0) CloseWindow();
    summary.inputPeak = double(mInputPeak);
    summary.outputPeak = double(mOutputPeak);
    summary.largestGainReductionDb = mLargest;
  }

 private:
  // Takes n frames into the running window's peak, calling full() at each
  // window's end.
  template <typename Full>
  void Walk(const Sample* const* planar, int channels, long n, Sample& peak, long& fill, Full full) {
    for (long done = 0; done < n;) {
      const long piece = std::min(n - done, kGainWindow - fill);
      for (int c = 0; c < channels; ++c) peak = PeakOf(planar[c] + done, piece, peak);
      done += piece;
      fill += piece;
      if (fill == kGainWindow) {
        full();
        peak = 0;
        fill = 0;
      }
    }
  }
  void CloseWindow() {
    if (mWrittenIsAligned) mOutputPeak = std::max(mOutputPeak, mAligned);
    if (mWaiting.empty()) return;
    const double pin = double(mWaiting.front()), pout = double(mAligned);
    mWaiting.pop_front();
    if (pin > kQuietInput) mLargest = std::max(mLargest, Db(pin) - Db(std::max(pout, 1e-12)));
  }

  std::deque<Sample> mWaiting;  // input peaks of windows whose aligned output is not complete
  Sample mIn = 0, mAligned = 0;  // the running windows' peaks
  long mInFill = 0, mAlignedFill = 0;
  Sample mInputPeak = 0, mOutputPeak = 0;
  double mLargest = 0.0;
  bool mWrittenIsAligned = false;
};

// Audio in memory as a source and a sink.
struct MemorySource {
  const Audio& audio;
  long pos = 0;
  long Read(float* to, long frames, std::string&) {
    const long n = std::min(frames, audio.Frames() - pos);
    const auto* from = audio.samples.data() + size_t(pos) * size_t(audio.channels);
    std::copy(from, from + size_t(n) * size_t(audio.channels), to);
    pos += n;
    return n;
  }
};
struct MemorySink {
  Audio& audio;
  bool Write(const float* from, long frames, std::string&) {
    audio.samples.insert(audio.samples.end(), from, from + size_t(frames) * size_t(audio.channels));
    return true;
  }
};

// Runs the source through the host pass by pass: reads a pass of frames,
// renders it in blocks, takes the summary's figures and hands the sink its
// share. The blocks fall where a render of the whole file in one piece puts
// them (from frame 0, in steps of the block size, the input followed by the
// latency's length of silence), so both give the same samples.
template <typename Sample, typename Source, typename Sink>
bool Stream(PluginHost& host, Source& source, Sink* sink, int channels, double sampleRate,
            long long declaredFrames, const RenderOptions& options, RenderSummary& summary,
            std::string& error, const std::function<void(const RenderProgress&)>& progress) {
  const long block = std::max(1, options.blockSize);
  const long pass = block * std::max(1L, kPassFrames / block);
  const size_t nch = size_t(channels);
  std::vector<Sample> interleaved(size_t(pass) * nch), in[2], out[2];
  for (size_t c = 0; c < nch; ++c) {
    in[c].assign(size_t(pass), Sample(0));
    out[c].assign(size_t(pass), Sample(0));
  }
  const Sample* ins[2] = {in[0].data(), in[nch - 1].data()};
  Sample* outs[2] = {out[0].data(), out[nch - 1].data()};

  // The file's first frame meets the plug-in as one that a host has been
  // running: its thresholds at rest on their start, no fade of the setting's
  // oversampling change pending, its latency handed over.
  host.Settle();
  const long latency = host.GetLatency();
  summary.latency = int(latency);

  SummaryMeter<Sample> meter;
  if (options.compensate) meter.WrittenIsAligned();
  long long frames = -1;  // the input's length, once its end is reached
  long long lastReport = 0;
  // Where the input has got to: the flush after its end renders no more of it.
  auto report = [&](long long pos, bool finished) {
    RenderProgress p;
    p.seconds = double(frames < 0 ? pos : std::min(pos, frames)) / sampleRate;
    if (declaredFrames >= 0)
      p.share = finished ? 1.0 : std::min(1.0, double(pos) / double(declaredFrames + latency));
    p.finished = finished;
    progress(p);
  };
  for (long long pos = 0;;) {
    long got = 0;
    if (frames < 0) {
      got = source.Read(interleaved.data(), pass, error);
      if (got < 0) return false;
      if (got < pass) frames = pos + got;
      Deinterleave(interleaved.data(), got, nch, in);
      meter.Input(ins, channels, got);
    }
    // The input, then the latency's length of silence to flush it.
    const long n = frames < 0 ? pass : long(std::min<long long>(pass, frames + latency - pos));
    if (n <= 0) break;
    for (size_t c = 0; c < nch; ++c) std::fill(in[c].begin() + got, in[c].begin() + n, Sample(0));
    for (long at = 0; at < n; at += block) {
      const Sample* blockIn[2] = {ins[0] + at, ins[1] + at};
      Sample* blockOut[2] = {outs[0] + at, outs[1] + at};
      host.Render(blockIn, blockOut, channels, int(std::min(block, n - at)));
    }

    // Output frame pos + i lines up with input frame pos + i - latency.
    const long alignedFrom = long(std::clamp<long long>(latency - pos, 0, n));
    const Sample* alignedOut[2] = {outs[0] + alignedFrom, outs[1] + alignedFrom};
    meter.Aligned(alignedOut, channels, n - alignedFrom);
    long keepFrom = alignedFrom, keep = n - alignedFrom;
    if (!options.compensate) {
      keepFrom = 0;
      keep = frames < 0 ? n : long(std::clamp<long long>(frames - pos, 0, n));
    }
    const Sample* kept[2] = {outs[0] + keepFrom, outs[1] + keepFrom};
    meter.Written(kept, channels, keep);
    if (sink && keep > 0) {
      Interleave(kept, keep, nch, interleaved.data());
      if (!sink->Write(interleaved.data(), keep, error)) return false;
    }
    pos += n;
    if (progress && pos - lastReport >= sampleRate) {
      lastReport = pos;
      report(pos, false);
    }
  }
  meter.Finish(summary);
  if (progress) report(frames + latency, true);
  return true;
}

}  // namespace

bool OpenRenderHost(PluginHost& host, double sampleRate, const RenderOptions& options,
                    std::string& error) {
  if (!(sampleRate >= kLowestRenderRate && sampleRate <= kHighestRenderRate)) {
    // Whole numbers only: no decimal point for a locale to change.
    char text[160];
    std::snprintf(text, sizeof text,
                  "the sample rate %.0f Hz is outside the %d to %d Hz that the plug-in renders at",
                  sampleRate, kLowestRenderRate, kHighestRenderRate);
    error = text;
    return false;
  }
  if (!host.Open()) {
    error = "the plug-in did not open";
    return false;
  }
  host.Initialize();
  host.SetSampleRate(sampleRate);
  host.SetMaxBlockSize(std::max(1, options.blockSize));
  return ApplySetting(host, options.source, options.settings, error);
}

bool RenderFile(PluginHost& host, AudioReader& in, AudioWriter* out, const RenderOptions& options,
                RenderSummary& summary, std::string& error,
                const std::function<void(const RenderProgress&)>& progress) {
  if (in.HoldsMoreThanFloat())
    return Stream<double>(host, in, out, in.Channels(), in.SampleRate(), in.ExpectedFrames(), options,
                          summary, error, progress);
  return Stream<float>(host, in, out, in.Channels(), in.SampleRate(), in.ExpectedFrames(), options, summary,
                       error, progress);
}

bool RenderThroughPlugin(const Audio& in, Audio& out, const RenderOptions& options,
                         RenderSummary& summary, std::string& error) {
  PluginHost host(MakePlug);
  if (!OpenRenderHost(host, in.sampleRate, options, error)) return false;
  out = Audio{in.channels, in.sampleRate, in.format, {}};
  out.samples.reserve(in.samples.size());
  MemorySource source{in};
  MemorySink sink{out};
  return Stream<float>(host, source, &sink, in.channels, in.sampleRate, in.Frames(), options,
                       summary, error, {});
}

std::string SummaryLine(const RenderSummary& s) {
  return "input peak " + FixedText(std::max(Db(s.inputPeak), -999.0), 1) + " dBFS, output peak " +
         FixedText(std::max(Db(s.outputPeak), -999.0), 1) + " dBFS, largest gain reduction " +
         FixedText(s.largestGainReductionDb, 1) + " dB";
}

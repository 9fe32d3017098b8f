#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/AudioFile.h"
#include "app/AudioReader.h"
#include "app/ParamLookup.h"
#include "app/SettingOptions.h"

class PluginHost;

// The sample rates the plug-in renders at, in Hz: telephone audio to eight
// times the highest studio rate. Its filters, followers and fades are laid
// out for audio rates; a header claiming anything else is refused rather
// than processed for minutes.
inline constexpr int kLowestRenderRate = 8000;
inline constexpr int kHighestRenderRate = 768000;

struct RenderOptions {
  SettingOptions source;                // states, presets and files to start from
  std::vector<ParamSetting> settings;   // then these values
  int blockSize = 512;
  // Drop the reported latency at the start and flush it at the end, so the
  // output lines up with the input and has its length.
  bool compensate = true;
};

// How far a render has come: the input's audio time rendered so far and,
// where the input gives its length, the share of the whole done (0..1;
// negative where the length is not known). The last report is finished.
struct RenderProgress {
  double seconds = 0.0;
  double share = -1.0;
  bool finished = false;
};

struct RenderSummary {
  double inputPeak = 0.0, outputPeak = 0.0;  // linear
  double largestGainReductionDb = 0.0;
  int latency = 0;
};

// Opens the host's instance, initialises it at the sample rate and block
// size and applies the options' setting. Refuses a sample rate outside
// kLowestRenderRate..kHighestRenderRate.
bool OpenRenderHost(PluginHost& host, double sampleRate, const RenderOptions& options,
                    std::string& error);

// Settles the opened host's instance (PluginHost::Settle: the file's first
// frame meets it as a host that has been running would), streams the file
// through it in blocks, as a host would, and hands the output to out as it
// comes (no writer: the output is dropped). Memory grows with the block size, never with the file's length.
// Samples stay in 64-bit float from file to file where 32 bits would round
// them. progress hears how far it has come about once a second of audio,
// and once more at the end; the share is given where the reader expects a
// length (AudioReader::ExpectedFrames). False with a reason when reading or
// writing fails.
bool RenderFile(PluginHost& host, AudioReader& in, AudioWriter* out, const RenderOptions& options,
                RenderSummary& summary, std::string& error,
                const std::function<void(const RenderProgress&)>& progress = {});

// Audio in memory, on a fresh instance, settled as for RenderFile.
bool RenderThroughPlugin(const Audio& in, Audio& out, const RenderOptions& options,
                         RenderSummary& summary, std::string& error);

// "input peak -0.3 dBFS, output peak -1.0 dBFS, largest gain reduction 5.1 dB"
std::string SummaryLine(const RenderSummary& summary);

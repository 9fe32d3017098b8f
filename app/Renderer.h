#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/AudioFile.h"
#include "app/ParamLookup.h"

struct RenderOptions {
  std::vector<ParamSetting> settings;
  int blockSize = 512;
  // Drop the reported latency at the start and flush it at the end, so the
  // output lines up with the input and has its length.
  bool compensate = true;
};

struct RenderSummary {
  double inputPeak = 0.0, outputPeak = 0.0;  // linear
  double largestGainReductionDb = 0.0;
  int latency = 0;
};

// Runs audio through a fresh plug-in instance in blocks, through the host
// layer as a host would. progress gets the share done (0..1) now and then.
void RenderThroughPlugin(const Audio& in, Audio& out, const RenderOptions& options,
                         RenderSummary& summary,
                         const std::function<void(double)>& progress = {});

// "input peak -0.3 dBFS, output peak -1.0 dBFS, largest gain reduction 5.1 dB"
std::string SummaryLine(const RenderSummary& summary);

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/AudioFile.h"
#include "app/ParamLookup.h"
#include "app/SettingOptions.h"

class PluginHost;

struct RenderOptions {
  SettingOptions source;                // states, presets and files to start from
  std::vector<ParamSetting> settings;   // then these values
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

// Opens the host's instance, initialises it at the sample rate and block
// size and applies the options' setting.
bool OpenRenderHost(PluginHost& host, double sampleRate, const RenderOptions& options,
                    std::string& error);

// Runs audio through the opened host's instance in blocks, as a host would.
// progress gets the share done (0..1) now and then.
void RenderWithHost(PluginHost& host, const Audio& in, Audio& out, const RenderOptions& options,
                    RenderSummary& summary, const std::function<void(double)>& progress = {});

// Both, on a fresh instance.
bool RenderThroughPlugin(const Audio& in, Audio& out, const RenderOptions& options,
                         RenderSummary& summary, std::string& error,
                         const std::function<void(double)>& progress = {});

// "input peak -0.3 dBFS, output peak -1.0 dBFS, largest gain reduction 5.1 dB"
std::string SummaryLine(const RenderSummary& summary);

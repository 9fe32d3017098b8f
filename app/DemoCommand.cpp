#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <string>

#include "app/AudioFile.h"
#include "app/Command.h"
#include "app/DemoMaterial.h"
#include "app/ParamLookup.h"
#include "app/Renderer.h"
#include "framework/plug/NumberText.h"
#include "framework/plug/TemporaryFiles.h"
#include "plugin/Ferromantle.h"

const char* const kDemoUsage =
    "usage: ferromantle demo [DIR]\n"
    "\n"
    "Synthesises a few seconds of drums and bass that peak above full scale,\n"
    "renders them with the default setting and with an adaptive threshold over\n"
    "three bands at 4X oversampling with a second clip over the bands' sum,\n"
    "writes demo-input.wav, demo-default.wav and\n"
    "demo-adaptive.wav (32-bit float WAV) to DIR (default: the current folder),\n"
    "all three or none, and prints a summary line for each render. '--' ends\n"
    "the options.\n";

namespace {

// An adaptive threshold that glides from -1 dB to -7 dB under sustained
// clipping, three bands each clipped on its own at four times the sample
// rate, and the second clip over their sum: bands clipped apart can add up
// above their threshold again (three bands at -1 dBFS peak near +8.5 dBFS),
// so without it the output could peak above the input.
const char* const kAdaptiveSetting[] = {
    "kThreshStart=-1", "kThreshStop=-7",  "kThreshTime=40",  "kReleaseTime=400",
    "kLink=off",       "kFilterLow=150",  "kFilterHigh=4000", "kGainSelect=In Gain",
    "kLowProcess=on",  "kMidProcess=on",  "kHighProcess=on", "kOver=4X",
    "kDouble=on",      "kHarm=0.8",
};

}  // namespace

int RunDemo(const std::vector<std::string>& args) {
  std::string dir = ".";
  bool optionsEnded = false, dirGiven = false;
  for (const auto& a : args) {
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && IsHelpFlag(a)) {
      std::fputs(kDemoUsage, stdout);
      return kExitOk;
    }
    if (!optionsEnded && a.size() > 1 && a[0] == '-') return UsageError("demo: unknown option '" + a + "'");
    if (dirGiven) return UsageError("demo: takes at most one folder");
    dir = a;
    dirGiven = true;
  }
  // A folder that does not exist yet is made, as a user naming a new
  // output folder expects; an existing file of that name is refused.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  struct stat st {};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return UsageError("demo: '" + dir + "' is not a folder");

  const Audio input = SynthesiseDemoMaterial(44100, 6.0);
  RenderOptions adaptive;
  {
    std::unique_ptr<IPlugBase> plug(MakePlug());
    for (const char* s : kAdaptiveSetting) {
      ParamSetting setting;
      std::string error;
      std::vector<std::string> warnings;
      if (!ParseParamSetting(*plug, s, setting, error, warnings))
        return UsageError("demo: " + error);
      adaptive.settings.push_back(setting);
    }
  }
  const struct {
    const char* file;
    RenderOptions options;
  } renders[] = {{"demo-default.wav", RenderOptions{}}, {"demo-adaptive.wav", adaptive}};

  // The three files are all written or none: each is made in full before
  // any takes its place, so that a failure on the way (a full disk, a file
  // size limit) leaves every old one as it was.
  std::string error;
  Audio rendered[2];
  RenderSummary summaries[2];
  for (size_t i = 0; i < 2; ++i)
    if (!RenderThroughPlugin(input, rendered[i], renders[i].options, summaries[i], error))
      return UsageError("demo: " + error);
  const std::string paths[] = {dir + "/demo-input.wav", dir + "/" + renders[0].file, dir + "/" + renders[1].file};
  const Audio* audio[] = {&input, &rendered[0], &rendered[1]};
  AudioWriter writers[3];
  for (size_t i = 0; i < 3; ++i) {
    const Audio& a = *audio[i];
    if (!writers[i].Open(paths[i], a.format, a.channels, a.sampleRate, error) ||
        !writers[i].Write(a.samples.data(), a.Frames(), error) || !writers[i].Finish(error))
      return UsageError("demo: " + error);
  }
  // A file written to a pipe or a device (a link to one) cannot be taken
  // back: those go first, with the signals free. The others take their
  // places by renaming with a terminating signal held until every one has.
  for (AudioWriter& w : writers)
    if (w.WritesDirectly() && !w.Commit(error)) return UsageError("demo: " + error);
  {
    TemporaryFileSignalsHeld held;
    for (AudioWriter& w : writers)
      if (!w.WritesDirectly() && !w.Commit(error)) return UsageError("demo: " + error);
  }
  std::printf("%s: drums and bass, %s s\n", paths[0].c_str(),
              FixedText(double(input.Frames()) / input.sampleRate, 1).c_str());
  for (size_t i = 0; i < 2; ++i)
    std::printf("%s: %s\n", paths[i + 1].c_str(), SummaryLine(summaries[i]).c_str());
  return kExitOk;
}

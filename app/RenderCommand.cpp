#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AudioFile.h"
#include "app/Command.h"
#include "app/ParamLookup.h"
#include "app/Renderer.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

const char* const kRenderUsage =
    "usage: ferromantle render IN OUT [--set NAME=VALUE]... [--block N] [--no-compensate]\n"
    "\n"
    "Runs the audio file IN (WAV, AIFF, FLAC; mono or stereo) through the plug-in\n"
    "and writes OUT in IN's format and sample rate, then prints one line: the\n"
    "input peak, the output peak and the largest gain reduction (the largest drop\n"
    "of the output's peak below the input's over windows of 1024 frames).\n"
    "\n"
    "  --set NAME=VALUE  set a parameter first; NAME is an enum name (kInGain) or\n"
    "                    a display name (\"Input Gain\"), VALUE a number in the\n"
    "                    parameter's unit or a display text (on, off, 4X, Max);\n"
    "                    values out of range are clamped with a warning\n"
    "  --block N         frames per block handed to the plug-in (default 512)\n"
    "  --no-compensate   keep the raw output; by default the reported latency is\n"
    "                    removed so that OUT lines up with IN and has its length\n"
    "\n"
    "OUT is written beside itself and renamed at the end; a failed run leaves an\n"
    "existing OUT as it was. Errors exit with status 2.\n";

namespace {

void ShowProgress(double share) {
  const int width = 40, filled = static_cast<int>(share * width + 0.5);
  std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################",
               width - filled, "", static_cast<int>(share * 100.0 + 0.5));
  if (share >= 1.0) std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

int Fail(const std::string& message) { return UsageError(message); }

}  // namespace

int RunRender(const std::vector<std::string>& args) {
  std::vector<std::string> files, sets;
  RenderOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (IsHelpFlag(a)) {
      std::fputs(kRenderUsage, stdout);
      return kExitOk;
    }
    if (a == "--set" || a == "--block") {
      if (i + 1 == args.size()) return Fail("render: " + a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--set") {
        sets.push_back(v);
      } else {
        char* end = nullptr;
        const long n = std::strtol(v.c_str(), &end, 10);
        if (v.empty() || *end != '\0' || n < 1 || n > 1 << 20)
          return Fail("render: --block needs a whole number of frames from 1 to 1048576, not '" +
                      v + "'");
        options.blockSize = static_cast<int>(n);
      }
    } else if (a.rfind("--set=", 0) == 0) {
      sets.push_back(a.substr(6));
    } else if (a == "--no-compensate") {
      options.compensate = false;
    } else if (a.size() > 1 && a[0] == '-') {
      return Fail("render: unknown option '" + a + "' (try --help)");
    } else {
      files.push_back(a);
    }
  }
  if (files.size() != 2) return Fail("render: needs an input and an output file (try --help)");

  {
    // Names and values are checked before any audio is read.
    std::unique_ptr<IPlugBase> plug(MakePlug());
    for (const auto& s : sets) {
      ParamSetting setting;
      std::string error;
      std::vector<std::string> warnings;
      if (!ParseParamSetting(*plug, s, setting, error, warnings)) return Fail("render: " + error);
      for (const auto& w : warnings) std::fprintf(stderr, "ferromantle: warning: %s\n", w.c_str());
      options.settings.push_back(setting);
    }
  }

  Audio in;
  std::string error;
  if (!ReadAudio(files[0], in, error)) return Fail("render: " + error);
  AudioWriter writer;
  if (!writer.Open(files[1], in.format, in.channels, in.sampleRate, error))
    return Fail("render: " + error);

  Audio out;
  RenderSummary summary;
  const bool terminal = isatty(STDERR_FILENO) != 0;
  RenderThroughPlugin(in, out, options, summary,
                      terminal ? std::function<void(double)>(ShowProgress) : nullptr);
  if (!writer.Write(out.samples.data(), out.Frames(), error) || !writer.Commit(error))
    return Fail("render: " + error);
  std::printf("%s\n", SummaryLine(summary).c_str());
  return kExitOk;
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AudioFile.h"
#include "app/CommandArgs.h"
#include "app/Command.h"
#include "app/ParamLookup.h"
#include "app/PendingFiles.h"
#include "app/SettingOptions.h"
#include "app/Renderer.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

const char* const kRenderUsage =
    "usage: ferromantle render IN OUT [OPTION]...\n"
    "\n"
    "Runs the audio file IN (WAV, AIFF, FLAC; mono or stereo) through the plug-in\n"
    "and writes OUT in IN's format and sample rate, then prints one line: the\n"
    "input peak, the output peak and the largest gain reduction (the largest drop\n"
    "of the output's peak below the input's over windows of 1024 frames).\n"
    "A run keeps all its outputs or none: OUT and the --save-* files are written\n"
    "to temporary files beside them and put in place together at the end, so a\n"
    "failed or interrupted run (SIGINT, SIGTERM) leaves every existing file as it\n"
    "was and no temporary file behind. A link is written through (the file it\n"
    "leads to is replaced), a replaced file keeps its mode and owner, and a\n"
    "device or a named pipe is written directly. Errors exit with status 2 and\n"
    "name the file and the reason. '--' ends the options.\n"
    "\n"
    "  --block N         frames per block handed to the plug-in (default 512)\n"
    "  --no-compensate   keep the raw output; by default the reported latency is\n"
    "                    removed so that OUT lines up with IN and has its length\n";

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
  std::vector<std::string> files;
  RenderOptions options;
  const int status = WalkCommandArgs(args, "render", kRenderUsage, options.source, files, [&](size_t& i) {
    const std::string& a = args[i];
    if (a == "--block") {
      if (i + 1 == args.size()) return Fail("render: " + a + " needs a value");
      const std::string& v = args[++i];
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > 1 << 20)
        return Fail("render: --block needs a whole number of frames from 1 to 1048576, not '" +
                    v + "'");
      options.blockSize = static_cast<int>(n);
    } else if (a == "--no-compensate") {
      options.compensate = false;
    } else {
      return Fail("render: unknown option '" + a + "' (try --help)");
    }
    return -1;
  });
  if (status >= 0) return status;
  if (files.size() != 2) return Fail("render: needs an input and an output file (try --help)");

  {
    // The setting is tried before any audio is read or output written.
    std::string error;
    std::vector<std::string> warnings;
    if (!CheckSetting(options.source, options.settings, error, warnings)) return Fail("render: " + error);
    for (const auto& w : warnings) std::fprintf(stderr, "ferromantle: warning: %s\n", w.c_str());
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
  PluginHost host(MakePlug);
  if (!OpenRenderHost(host, in.sampleRate, options, error)) return Fail("render: " + error);
  RenderWithHost(host, in, out, options, summary,
                 terminal ? std::function<void(double)>(ShowProgress) : nullptr);
  // Every output is made ready before any takes its place: a save that
  // fails leaves OUT, and every other file named, as it was.
  if (!writer.Write(out.samples.data(), out.Frames(), error) || !writer.Finish(error))
    return Fail("render: " + error);
  PendingFiles saves;
  if (!PrepareSavedSetting(host, options.source, saves, error)) return Fail("render: " + error);
  if (!writer.Commit(error) || !saves.CommitAll(error)) return Fail("render: " + error);
  std::printf("%s\n", SummaryLine(summary).c_str());
  return kExitOk;
}

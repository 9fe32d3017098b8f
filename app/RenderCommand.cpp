#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AudioFile.h"
#include "app/AudioReader.h"
#include "app/CommandArgs.h"
#include "app/Command.h"
#include "app/FileCollisions.h"
#include "app/ParamLookup.h"
#include "app/PendingFiles.h"
#include "app/SettingOptions.h"
#include "app/Renderer.h"
#include "framework/host/PluginHost.h"
#include "framework/plug/TemporaryFiles.h"
#include "plugin/Ferromantle.h"

const char* const kRenderUsage =
    "usage: ferromantle render IN OUT [OPTION]...\n"
    "\n"
    "Runs the audio file IN (WAV, AIFF, FLAC; mono or stereo; 8 to 768 kHz)\n"
    "through the plug-in and writes OUT in IN's format and sample rate, then\n"
    "prints one line: the input peak, the output peak and the largest gain\n"
    "reduction (the largest drop of the output's peak below the input's over\n"
    "windows of 1024 frames).\n"
    "The file streams through a block at a time: a render of any length takes\n"
    "the same memory. IN may be a pipe, a FIFO or /dev/stdin, read as a file of\n"
    "the same bytes is. A length that a header leaves open (sox's mark in a\n"
    "WAV or AIFF from a pipe, 0, the largest value; an open FLAC stream) is read\n"
    "to the end of the stream. An input that ends a frame or more before the\n"
    "length its header gives, or whose decoding fails, is refused (\"ends early\",\n"
    "\"is damaged\"). A format whose length the audio library estimates (MP3,\n"
    "Ogg) renders all that decodes. Files of 32-bit integers or 64-bit floats\n"
    "are processed in 64-bit precision, the others in 32-bit float.\n"
    "A run keeps all its outputs or none: OUT and the --save-* files are written\n"
    "to temporary files beside them and put in place together at the end, so a\n"
    "failed or interrupted run (SIGINT, SIGTERM) leaves every existing file as it\n"
    "was and no temporary file behind; a signal that comes while they are put in\n"
    "place waits until all of them are. The one exception is an OUT that goes\n"
    "to a pipe, a FIFO or a descriptor: what it took cannot be taken back, so it\n"
    "is delivered first, and a signal after it leaves OUT new and the saves old.\n"
    "A full disk or a file size limit fails\n"
    "the run like any other write (\"cannot write 'OUT': File too large\"). A\n"
    "link is written through (the file it leads to is replaced), a replaced file\n"
    "keeps its mode and owner, and a device or a named pipe is written directly.\n"
    "/dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N write through that\n"
    "descriptor as the caller opened it: an appending one appends, and the file\n"
    "behind it is never replaced. Every format goes to a pipe or a descriptor:\n"
    "FLAC, Ogg and AU stream as they are made; the others, whose header is\n"
    "completed at the end, are made in full in an unnamed temporary file in\n"
    "TMPDIR (else /tmp) and copied through at the end. When an output is the\n"
    "standard output, the summary line goes to stderr.\n"
    "OUT may be IN (IN is read through before OUT replaces it), and a save the\n"
    "file its kind of setting was read from (--save-text over --text), but no\n"
    "two outputs may be one file and no output another file the run reads:\n"
    "names that lead to one file (by links, hard links, different spellings or\n"
    "a bind mount) exit with status 2, naming both, before anything is read or\n"
    "written. Only a character device such as /dev/null may take several\n"
    "outputs. Errors exit with status 2 and name the file and the reason. '--'\n"
    "ends the options.\n"
    "\n"
    "  --block N         frames per block handed to the plug-in (default 512)\n"
    "  --no-compensate   keep the raw output; by default the reported latency is\n"
    "                    removed so that OUT lines up with IN and has its length\n";

namespace {

// The progress is drawn over itself on one line, which is cleared when the
// render is done; an error before that goes on a line of its own. A length
// known ahead shows as a bar; where none is (a header's open mark, a FLAC
// stream without its total, an estimate on a stream) the audio time
// rendered shows.
bool gProgressLineOpen = false;

// "0:07", "2:05", "1:02:05": whole seconds, as a clock shows them.
std::string ClockTime(double seconds) {
  const long long whole = static_cast<long long>(seconds);
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

void ShowProgress(const RenderProgress& progress) {
  if (progress.share >= 0.0) {
    const double share = progress.share;
    const int width = 40, filled = static_cast<int>(share * width + 0.5);
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################",
                 width - filled, "", static_cast<int>(share * 100.0 + 0.5));
  } else {
    std::fprintf(stderr, "\r%s rendered", ClockTime(progress.seconds).c_str());
  }
  gProgressLineOpen = !progress.finished;
  if (progress.finished) std::fputs("\r\033[K", stderr);
  std::fflush(stderr);
}

int Fail(const std::string& message) {
  if (gProgressLineOpen) std::fputc('\n', stderr);
  gProgressLineOpen = false;
  return UsageError(message);
}

// The path leads to the file or pipe the standard output is (/dev/stdout,
// or the same file by name); a terminal or another device is not counted.
bool IsStandardOutput(const std::string& path) {
  struct stat out {}, named {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && ::stat(path.c_str(), &named) == 0 &&
         !S_ISCHR(out.st_mode) && out.st_dev == named.st_dev && out.st_ino == named.st_ino;
}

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
    std::vector<NamedFile> named = {{"IN", files[0], NamedFile::kInput, NamedFile::kAudio}};
    for (NamedFile& input : SettingInputFiles(options.source)) named.push_back(std::move(input));
    named.push_back({"OUT", files[1], NamedFile::kOutput, NamedFile::kAudio});
    for (NamedFile& save : SavedSettingFiles(options.source)) named.push_back(std::move(save));
    if (const std::string clash = FindCollidingFiles(named); !clash.empty()) return Fail("render: " + clash);
  }

  {
    // The setting is tried before any audio is read or output written.
    std::string error;
    std::vector<std::string> warnings;
    if (!CheckSetting(options.source, options.settings, error, warnings)) return Fail("render: " + error);
    for (const auto& w : warnings) std::fprintf(stderr, "ferromantle: warning: %s\n", w.c_str());
  }

  AudioReader in;
  std::string error;
  if (!in.Open(files[0], error)) return Fail("render: " + error);
  // The host refuses a sample rate it cannot render at before OUT is opened.
  PluginHost host(MakePlug);
  if (!OpenRenderHost(host, in.SampleRate(), options, error)) return Fail("render: " + error);
  AudioWriter writer;
  if (!writer.Open(files[1], in.Format(), in.Channels(), in.SampleRate(), error))
    return Fail("render: " + error);

  RenderSummary summary;
  const bool terminal = isatty(STDERR_FILENO) != 0;
  // Every output is made ready before any takes its place: a save that
  // fails leaves OUT, and every other file named, as it was.
  if (!RenderFile(host, in, &writer, options, summary, error,
                  terminal ? std::function<void(const RenderProgress&)>(ShowProgress) : nullptr) ||
      !writer.Finish(error))
    return Fail("render: " + error);
  PendingFiles saves;
  if (!PrepareSavedSetting(host, options.source, saves, error)) return Fail("render: " + error);
  // An OUT written to a pipe or a device cannot be taken back, and its copy
  // may wait on a slow reader: it goes first, with the signals free. The
  // files that take their places by renaming do so with a terminating signal
  // held until every one has, so that it never falls between OUT and the
  // saves and finds nothing left to remove.
  const bool outWrittenDirectly = writer.WritesDirectly();
  if (outWrittenDirectly && !writer.Commit(error)) return Fail("render: " + error);
  {
    TemporaryFileSignalsHeld held;
    if ((!outWrittenDirectly && !writer.Commit(error)) || !saves.CommitAll(error))
      return Fail("render: " + error);
  }
  // The summary never mixes with an output written to the standard output.
  bool outputsToStdout = false;
  for (const std::string* path : {&files[1], &options.source.saveState, &options.source.saveFxp,
                                  &options.source.saveText})
    outputsToStdout = outputsToStdout || (!path->empty() && IsStandardOutput(*path));
  std::fprintf(outputsToStdout ? stderr : stdout, "%s\n", SummaryLine(summary).c_str());
  return kExitOk;
}

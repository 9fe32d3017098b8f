#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AudioReader.h"
#include "app/Command.h"
#include "app/CommandArgs.h"
#include "app/FileCollisions.h"
#include "app/PendingFiles.h"
#include "app/Renderer.h"
#include "app/SettingOptions.h"
#include "controls/qexAboutBox.h"
#include "framework/graphics/IGraphics.h"
#include "framework/host/HostEditor.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

const char* const kEditorUsage =
    "usage: ferromantle editor OUT.png [OPTION]...\n"
    "\n"
    "Opens the plug-in's editor without a screen, lets it draw for one second\n"
    "and writes what it shows as a PNG image.\n"
    "\n"
    "  --panel PANEL     shows a panel: adv (the default), eq, ms or settings.\n"
    "  --about           opens the about card with a click on its corner.\n"
    "  --input FILE      runs the audio file through the plug-in first, so that\n"
    "                    the meters, the history and the trail show it.\n"
    "\n"
    "The editor's images are found beside the command (resources/img) or where\n"
    "an install puts them (../share/ferromantle/resources/img from the command);\n"
    "a missing or unreadable image is an error that names it. OUT.png and the\n"
    "--save-* files are all written or none: they go to temporary files first\n"
    "and take their places together at the end, as for render. OUT.png, the\n"
    "--input file, the --state, --fxp and --text files and the --save-* files\n"
    "must be different files (a character device such as /dev/null excepted,\n"
    "and a save may be the file its kind of setting was read from); names that\n"
    "lead to one file exit with status 2, naming both, before anything is read\n"
    "or written. Errors exit with status 2 and say what failed and why. '--'\n"
    "ends the options.\n";

namespace {
// The switch parameter that shows a panel, or -1 for an unknown name.
int PanelParam(const std::string& name) {
  if (name == "adv") return kAdv;
  if (name == "eq") return kEQ;
  if (name == "ms") return kMS;
  if (name == "settings") return kSettingsShow;
  return -1;
}

// Clicks the about card's opening corner, as a user would.
bool OpenAboutCard(HostEditor& editor) {
  IGraphics* g = editor.Graphics();
  for (int i = g->GetNControls() - 1; i >= 0; --i) {
    if (auto* box = dynamic_cast<qexAboutBox*>(g->GetControl(i))) {
      editor.Tick();  // the card takes its closed hit area when it first draws
      const IRECT area = box->ClosedArea();
      editor.Click((area.L + area.R) / 2, (area.T + area.B) / 2);
      return true;
    }
  }
  return false;
}

}  // namespace

int RunEditor(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  std::string input;
  RenderOptions options;
  int panel = -1;
  bool about = false;
  const int status = WalkCommandArgs(args, "editor", kEditorUsage, options.source, files, [&](size_t& i) {
    const std::string& a = args[i];
    if (a == "--panel") {
      if (i + 1 >= args.size()) return UsageError("editor: --panel needs adv, eq, ms or settings");
      panel = PanelParam(args[++i]);
      if (panel < 0) return UsageError("editor: no panel '" + args[i] + "' (adv, eq, ms or settings)");
    } else if (a == "--about") {
      about = true;
    } else if (a == "--input") {
      if (i + 1 >= args.size()) return UsageError("editor: --input needs an audio file");
      input = args[++i];
    } else {
      return UsageError("editor: unknown option '" + a + "' (try --help)");
    }
    return -1;
  });
  if (status >= 0) return status;
  if (files.empty()) return UsageError("editor: the output file is missing (try --help)");
  if (files.size() > 1) return UsageError("editor: more than one output file");
  const std::string& out = files[0];
  {
    // The picture never replaces the audio it shows or a setting it starts
    // from: each is read in full, but a PNG over it would only be a slip.
    std::vector<NamedFile> named;
    if (!input.empty()) named.push_back({"--input", input, NamedFile::kInput, NamedFile::kAudio});
    for (NamedFile& read : SettingInputFiles(options.source)) named.push_back(std::move(read));
    named.push_back({"OUT.png", out, NamedFile::kOutput, NamedFile::kPicture});
    for (NamedFile& save : SavedSettingFiles(options.source)) named.push_back(std::move(save));
    if (const std::string clash = FindCollidingFiles(named); !clash.empty())
      return UsageError("editor: " + clash);
  }

  std::string error;
  std::vector<std::string> warnings;
  if (!CheckSetting(options.source, options.settings, error, warnings)) return UsageError("editor: " + error);
  for (const auto& w : warnings) std::fprintf(stderr, "ferromantle: warning: %s\n", w.c_str());
  AudioReader in;
  if (!input.empty() && !in.Open(input, error)) return UsageError("editor: " + error);

  PluginHost host(MakePlug);
  if (!OpenRenderHost(host, input.empty() ? 44100.0 : double(in.SampleRate()), options, error))
    return UsageError("editor: " + error);
  // A tab (or the settings button) switched on by the host shows its panel.
  if (panel >= 0) host.SetParameter(panel, 1.0);
  HostEditor editor(host);
  if (!editor.Open()) return UsageError("editor: the plug-in has no editor");
  // Without its images the editor draws an almost black picture: refused,
  // naming the first image that did not load. The images are decoded here,
  // before anything draws, so that a damaged one is found even on a panel
  // the picture does not show.
  editor.Graphics()->DecodeImages();
  const std::vector<std::string>& missing = editor.Graphics()->ImageProblems();
  if (!missing.empty()) {
    const size_t more = missing.size() - 1;
    return UsageError("editor: " + missing.front() +
                      (more ? " (and " + std::to_string(more) + " more images)" : ""));
  }
  if (about && !OpenAboutCard(editor)) return UsageError("editor: the editor has no about card");
  if (!input.empty()) {
    RenderSummary summary;
    if (!RenderFile(host, in, nullptr, options, summary, error)) return UsageError("editor: " + error);
  }
  editor.RunFor(1.0);

  // The picture and the saves are all made ready before any takes its
  // place, so a failure leaves every file named as it was.
  std::vector<unsigned char> png;
  PendingFiles outputs;
  if (!editor.Graphics()->EncodePNG(png, error) || !outputs.Prepare(out, png.data(), png.size(), error) ||
      !PrepareSavedSetting(host, options.source, outputs, error) || !outputs.CommitAll(error))
    return UsageError("editor: " + error);
  return kExitOk;
}

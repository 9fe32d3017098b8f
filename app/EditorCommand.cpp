#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AudioReader.h"
#include "app/Command.h"
#include "app/CommandArgs.h"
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
    "                    the meters, the history and the trail show it.\n";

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
  std::string out, input;
  RenderOptions options;
  int panel = -1;
  bool about = false;
  const int status = WalkCommandArgs(args, "editor", kEditorUsage, options.source, [&](size_t& i) {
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
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("editor: unknown option '" + a + "'");
    } else if (out.empty()) {
      out = a;
    } else {
      return UsageError("editor: more than one output file");
    }
    return -1;
  });
  if (status >= 0) return status;
  if (out.empty()) return UsageError("editor: the output file is missing (try --help)");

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
  if (!editor.Open()) {
    std::fprintf(stderr, "ferromantle: the plug-in has no editor\n");
    return kExitFailure;
  }
  if (about && !OpenAboutCard(editor)) {
    std::fprintf(stderr, "ferromantle: the editor has no about card\n");
    return kExitFailure;
  }
  if (!input.empty()) {
    RenderSummary summary;
    if (!RenderFile(host, in, nullptr, options, summary, error)) return UsageError("editor: " + error);
  }
  editor.RunFor(1.0);
  if (!editor.WritePNG(out)) {
    std::fprintf(stderr, "ferromantle: cannot write '%s'\n", out.c_str());
    return kExitFailure;
  }
  if (!SaveSetting(host, options.source, error)) return UsageError("editor: " + error);
  return kExitOk;
}

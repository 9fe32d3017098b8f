#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Command.h"
#include "controls/qexAboutBox.h"
#include "framework/graphics/IGraphics.h"
#include "framework/host/HostEditor.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

const char* const kEditorUsage =
    "usage: ferromantle editor OUT.png [--set NAME=VALUE]... [--panel PANEL] [--about]\n"
    "\n"
    "Opens the plug-in's editor without a screen, lets it draw for one second\n"
    "and writes what it shows as a PNG image.\n"
    "\n"
    "  --set NAME=VALUE  sets a parameter first, by its name as 'ferromantle\n"
    "                    params' lists it, in its own unit (repeatable).\n"
    "  --panel PANEL     shows a panel: adv (the default), eq, ms or settings.\n"
    "  --about           opens the about card with a click on its corner.\n";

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

int FindParam(PluginHost& host, const std::string& name) {
  for (const HostParamInfo& p : host.ListParameters())
    if (p.name == name) return p.id;
  return -1;
}
}  // namespace

int RunEditor(const std::vector<std::string>& args) {
  std::string out;
  std::vector<std::pair<std::string, std::string>> sets;
  int panel = -1;
  bool about = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (IsHelpFlag(a)) {
      std::fputs(kEditorUsage, stdout);
      return kExitOk;
    }
    if (a == "--set") {
      if (i + 1 >= args.size()) return UsageError("editor: --set needs NAME=VALUE");
      const std::string& kv = args[++i];
      const size_t eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) return UsageError("editor: --set needs NAME=VALUE, not '" + kv + "'");
      sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--panel") {
      if (i + 1 >= args.size()) return UsageError("editor: --panel needs adv, eq, ms or settings");
      panel = PanelParam(args[++i]);
      if (panel < 0) return UsageError("editor: no panel '" + args[i] + "' (adv, eq, ms or settings)");
    } else if (a == "--about") {
      about = true;
    } else if (!a.empty() && a[0] == '-') {
      return UsageError("editor: unknown option '" + a + "'");
    } else if (out.empty()) {
      out = a;
    } else {
      return UsageError("editor: more than one output file");
    }
  }
  if (out.empty()) return UsageError("editor: the output file is missing (try --help)");

  PluginHost host(MakePlug);
  if (!host.Open()) {
    std::fprintf(stderr, "ferromantle: the plug-in did not open\n");
    return kExitFailure;
  }
  host.Initialize();
  for (const auto& [name, text] : sets) {
    const int id = FindParam(host, name);
    if (id < 0) return UsageError("editor: no parameter named '" + name + "'");
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return UsageError("editor: '" + text + "' is not a number");
    if (!host.SetParameter(id, v)) return UsageError("editor: '" + text + "' refused for '" + name + "'");
  }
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
  editor.RunFor(1.0);
  if (!editor.WritePNG(out)) {
    std::fprintf(stderr, "ferromantle: cannot write '%s'\n", out.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

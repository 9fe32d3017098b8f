#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Command.h"
#include "framework/graphics/IGraphics.h"
#include "framework/host/HostEditor.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

const char* const kEditorUsage =
    "usage: ferromantle editor OUT.png [--set NAME=VALUE]...\n"
    "\n"
    "Opens the plug-in's editor without a screen, lets it draw for one second\n"
    "and writes what it shows as a PNG image.\n"
    "\n"
    "  --set NAME=VALUE  sets a parameter first, by its name as 'ferromantle\n"
    "                    params' lists it, in its own unit (repeatable).\n";

namespace {
int FindParam(PluginHost& host, const std::string& name) {
  for (const HostParamInfo& p : host.ListParameters())
    if (p.name == name) return p.id;
  return -1;
}
}  // namespace

int RunEditor(const std::vector<std::string>& args) {
  std::string out;
  std::vector<std::pair<std::string, std::string>> sets;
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
  HostEditor editor(host);
  if (!editor.Open()) {
    std::fprintf(stderr, "ferromantle: the plug-in has no editor\n");
    return kExitFailure;
  }
  editor.RunFor(1.0);
  if (!editor.WritePNG(out)) {
    std::fprintf(stderr, "ferromantle: cannot write '%s'\n", out.c_str());
    return kExitFailure;
  }
  return kExitOk;
}

/*
 * Prints the plug-in's parameters as a tab-separated table. RunParams answers or refuses arguments
 * first, then opens the plug-in in a host of its own, initializes it and writes one row for each
 * parameter the host lists. Most columns come from the host's description; the enum name and the
 * kind are looked up by the parameter's id.
 */
#include <cstdio>
#include <string>

#include "app/Command.h"
#include "framework/host/PluginHost.h"
#include "framework/plug/NumberText.h"
#include "plugin/Ferromantle.h"

const char* const kParamsUsage =
    "usage: ferromantle params\n"
    "\n"
    "Prints the plug-in's 63 parameters as a host sees them, one line each,\n"
    "tab-separated: id, display name, enum name, kind (bool, int, double, none),\n"
    "minimum, maximum, default, unit, display text of the default, and the host\n"
    "flags (W writable, M element meta, G global meta; \"-\" when none).\n";

namespace {
const char* KindName(IParam::EParamType t) {
  switch (t) {
    case IParam::kTypeBool: return "bool";
    case IParam::kTypeInt: return "int";
    case IParam::kTypeEnum: return "enum";
    case IParam::kTypeDouble: return "double";
    case IParam::kTypeNone: break;
  }
  return "none";
}
}  // namespace

int RunParams(const std::vector<std::string>& args) {
  // Both branches return, so the first argument settles the outcome and the table is printed only
  // when args is empty.
  for (const auto& a : args) {
    if (IsHelpFlag(a)) {
      std::fputs(kParamsUsage, stdout);
      return kExitOk;
    }
    return UsageError("params: unknown option '" + a + "'");
  }
  PluginHost host(MakePlug);
  if (!host.Open()) {
    std::fprintf(stderr, "ferromantle: the plug-in did not open\n");
    return kExitFailure;
  }
  host.Initialize();
  for (const HostParamInfo& p : host.ListParameters()) {
    std::string flags;
    if (p.writable) flags += 'W';
    if (p.meta) flags += 'M';
    if (p.globalMeta) flags += 'G';
    if (flags.empty()) flags.push_back('-');
    const std::string unit =
        p.unit == HostParamInfo::Unit::Custom ? p.customUnit : UnitName(p.unit);
    // The temporaries from GeneralText live until this full expression ends, so their c_str()
    // pointers hold for the whole call.
    std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", p.id, p.name.c_str(),
                ParamSourceName(p.id), KindName(host.Plug()->GetParam(p.id)->Type()),
                GeneralText(p.min).c_str(), GeneralText(p.max).c_str(),
                GeneralText(p.defaultValue).c_str(), unit.c_str(), p.displayText.c_str(),
                flags.c_str());
  }
  return kExitOk;
}

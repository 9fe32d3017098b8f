#pragma once
#include <string>
#include <vector>

class IPlugBase;

// One "--set NAME=VALUE" resolved against the plug-in's parameter list.
struct ParamSetting {
  int id = -1;
  double value = 0.0;
};

// NAME is an enum name ("kInGain") or a display name ("Input Gain"), matched
// without regard to case; VALUE is a number in the parameter's own unit or,
// for switches and lists, one of its display texts ("on", "4X"). A value out
// of range is clamped and a warning added. False with a one-line reason
// (naming the nearest parameter names for an unknown one).
bool ParseParamSetting(const IPlugBase& plug, const std::string& assignment,
                       ParamSetting& setting, std::string& error,
                       std::vector<std::string>& warnings);

// The known names closest to name, best first (at most three).
std::vector<std::string> NearestParamNames(const IPlugBase& plug, const std::string& name);

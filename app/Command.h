#pragma once
#include <string>
#include <vector>

// One sub-command of the ferromantle program.
struct Command {
  const char* name;
  const char* summary;
  const char* usage;  // full help text
  int (*run)(const std::vector<std::string>& args);
};

// Exit codes: 0 success, 2 a usage error or a run that failed (render and
// editor answer 2 for every failure, with one line naming what and why), 1
// a failure of the other commands while working.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Prints "ferromantle: <message>" to stderr and answers kExitUsage.
int UsageError(const std::string& message);
bool IsHelpFlag(const std::string& arg);

int RunParams(const std::vector<std::string>& args);
extern const char* const kParamsUsage;
int RunPresets(const std::vector<std::string>& args);
extern const char* const kPresetsUsage;

int RunEditor(const std::vector<std::string>& args);
extern const char* const kEditorUsage;
int RunRender(const std::vector<std::string>& args);
extern const char* const kRenderUsage;
int RunDemo(const std::vector<std::string>& args);
extern const char* const kDemoUsage;

/*
 * Sorts a command's arguments in one left-to-right pass, where the first help flag, refused option
 * or non-negative status from the callback ends the walk at once.
 */
#include "app/CommandArgs.h"

#include <cstdio>

#include "app/Command.h"

int WalkCommandArgs(const std::vector<std::string>& args, const std::string& command,
                    const char* usage, SettingOptions& options,
                    std::vector<std::string>& positional,
                    const std::function<int(size_t& i)>& own) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      // A file whose name starts with '-' follows.
      positional.insert(positional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (args[i].size() < 2 || args[i][0] != '-') {
      positional.push_back(args[i]);
      continue;
    }
    if (IsHelpFlag(args[i])) {
      std::fputs(usage, stdout);
      std::fputs(kSettingOptionsHelp, stdout);
      return kExitOk;
    }
    std::string error;
    // Shared options are tried first, so own sees only what they decline; the break leaves just
    // the switch.
    switch (TakeSettingOption(args, i, options, error)) {
      case OptionTaken::kYes: continue;
      case OptionTaken::kError: return UsageError(command + ": " + error);
      case OptionTaken::kNo: break;
    }
    // own must leave i on the last value it used, as the loop still adds one: with "--panel eq" at
    // 0, it ends on 1 and the walk resumes at 2.
    if (const int status = own(i); status >= 0) return status;
  }
  return -1;
}

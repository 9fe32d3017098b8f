#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/SettingOptions.h"

// Walks a command's arguments: --help prints the command's usage and the
// shared setting options (answers 0); the shared options go into options;
// an argument that does not start with '-' (a lone "-" included), and every
// argument after "--", goes to positional; every other argument goes to
// own, which may move i on past a value and answers -1 to go on or the
// command's exit status. Answers -1 when every argument was taken.
int WalkCommandArgs(const std::vector<std::string>& args, const std::string& command,
                    const char* usage, SettingOptions& options,
                    std::vector<std::string>& positional,
                    const std::function<int(size_t& i)>& own);

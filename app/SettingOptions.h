#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/FileCollisions.h"
#include "app/ParamLookup.h"
#include "app/PendingFiles.h"

class PluginHost;

// The options that choose a setting and keep it, shared by the commands
// that run the plug-in. A setting is built in this order: a saved host
// state, a host preset, a program file, a text preset, then the --set
// assignments over whatever those gave.
struct SettingOptions {
  std::vector<std::string> assignments;  // NAME=VALUE, as given
  std::string state, preset, fxp, text;
  std::string saveState, saveFxp, saveText;
  // The files' bytes, once CheckSetting has read them: each is read once,
  // so that a pipe or a process substitution gives its bytes to every use.
  struct Read {
    std::vector<uint8_t> state, fxp, text;
  };
  std::shared_ptr<const Read> read;
};

enum class OptionTaken { kNo, kYes, kError };

// Takes args[i] (and the value after it, moving i on) when it is one of the
// shared options; kError with a one-line reason when its value is missing.
OptionTaken TakeSettingOption(const std::vector<std::string>& args, size_t& i,
                              SettingOptions& options, std::string& error);

// The option lines of the commands' help texts.
extern const char* const kSettingOptionsHelp;

// Reads the setting's files (a regular file, a pipe or a device, up to the
// size each kind may have), resolves the assignments and tries the whole
// setting on a fresh instance, so that a refused file or an unknown name is
// reported before any audio is read or any output written. Warnings
// (clamped values) are added. The bytes read are kept in options.
bool CheckSetting(SettingOptions& options, std::vector<ParamSetting>& settings,
                  std::string& error, std::vector<std::string>& warnings);

// Applies the setting to an opened and initialised host, from the bytes
// CheckSetting kept or, without them, from the files read now. A file that
// cannot be read answers "cannot read 'FILE': REASON"; one that is read but
// refused says which kind of file it is not.
bool ApplySetting(PluginHost& host, const SettingOptions& options,
                  const std::vector<ParamSetting>& settings, std::string& error);

// The files the --state, --fxp and --text options name, as inputs, and the
// files the --save-* options name, as outputs, each of its kind, for the
// run's check that no two of its files are one (FindCollidingFiles).
std::vector<NamedFile> SettingInputFiles(const SettingOptions& options);
std::vector<NamedFile> SavedSettingFiles(const SettingOptions& options);

// Prepares the files the --save-* options ask for, from the host's setting;
// the run commits them with its other outputs.
bool PrepareSavedSetting(PluginHost& host, const SettingOptions& options, PendingFiles& files,
                         std::string& error);

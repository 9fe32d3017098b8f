/*
 * Turns command-line options into a plug-in setting, and a setting back into files.
 * TakeSettingOption gathers the strings, and CheckSetting reads the files, parses the assignments
 * and tries the result on a host of its own. ApplySetting then builds the same setting on the
 * caller's host from the bytes kept in options.read. PrepareSavedSetting goes the other way, from
 * the host to the pending files. Throughout, an empty string in SettingOptions means that the
 * option was not given.
 */
#include "app/SettingOptions.h"

#include <string_view>

#include "framework/host/PluginHost.h"
#include "framework/plug/FileBytes.h"
#include "plugin/Ferromantle.h"
#include "presets/PresetText.h"

// The size limits and the flags are written out by hand here, so a change to kMaxPresetFileSize,
// kMaxPresetTextBytes or kValueOptions needs one in this text too.
const char* const kSettingOptionsHelp =
    "  --set NAME=VALUE  set a parameter; NAME is an enum name (kInGain) or a\n"
    "                    display name (\"Input Gain\"), VALUE a number in the\n"
    "                    parameter's unit or a display text (on, off, 4X, Max);\n"
    "                    values out of range are clamped with a warning\n"
    "  --state FILE      start from a saved host state (as --save-state writes it)\n"
    "  --preset NAME     start from a factory preset, by the name the host lists\n"
    "                    ('ferromantle presets', second column)\n"
    "  --fxp FILE        start from a program file\n"
    "  --text FILE       start from a text preset file\n"
    "  --save-state FILE, --save-fxp FILE, --save-text FILE\n"
    "                    keep the setting used as a host state, a program file\n"
    "                    or a text preset\n"
    "The setting is built in this order: state, preset, program, text, --set\n"
    "(HPF and LPF first: the band switches exist only once a corner splits).\n"
    "A FILE to start from may be a pipe, a FIFO or a process substitution\n"
    "(--text <(...)), read to its end, up to a file's limit (1 MiB; 64 KiB for\n"
    "a text preset).\n";

namespace {

// Pairs a flag with the member that receives its value, so that one loop can serve all the options
// that keep a single string.
struct ValueOption {
  std::string_view flag;
  std::string SettingOptions::*field;
};
constexpr ValueOption kValueOptions[] = {
    {"--state", &SettingOptions::state},          {"--preset", &SettingOptions::preset},
    {"--fxp", &SettingOptions::fxp},              {"--text", &SettingOptions::text},
    {"--save-state", &SettingOptions::saveState}, {"--save-fxp", &SettingOptions::saveFxp},
    {"--save-text", &SettingOptions::saveText},
};

// Dereferences without a check: the host must have been opened.
IPlugBase& PlugOf(PluginHost& host) { return *host.Plug(); }

// Each file is read before any is applied, so that one that cannot be read
// says why, apart from one that is read but refused.
bool ReadSettingFiles(const SettingOptions& options, SettingOptions::Read& files, std::string& error) {
  // An option not given counts as read and leaves its bytes empty; ApplySetting looks at the path,
  // not at the bytes, to tell whether to use them.
  auto read = [&error](const std::string& path, size_t maxSize, std::vector<uint8_t>& to) {
    if (path.empty()) return true;
    std::string reason;
    auto bytes = ReadFileBytes(path, maxSize, &reason, FileKinds::kStreamsToo);
    if (!bytes) error = "cannot read '" + path + "': " + reason;
    else to = std::move(*bytes);
    return bytes.has_value();
  };
  // The first failure ends the chain, so error names that file and later ones are not opened.
  return read(options.state, kMaxPresetFileSize, files.state) &&
         read(options.fxp, kMaxPresetFileSize, files.fxp) &&
         read(options.text, kMaxPresetTextBytes, files.text);
}

}  // namespace

// On kYes, i rests on the last argument used, so the caller's loop steps on from there as usual.
// On kNo and kError it has not moved. args[i] must exist.
OptionTaken TakeSettingOption(const std::vector<std::string>& args, size_t& i,
                              SettingOptions& options, std::string& error) {
  const std::string& a = args[i];
  // Only --set has the joined form: "--set=kInGain=3" keeps "kInGain=3" from position 6 on, while
  // "--state=x" matches no flag and answers kNo.
  if (a.rfind("--set=", 0) == 0) {
    options.assignments.push_back(a.substr(6));
    return OptionTaken::kYes;
  }
  std::string* field = nullptr;  // none for --set, whose values are collected
  if (a != "--set") {
    for (const ValueOption& o : kValueOptions)
      if (a == o.flag) field = &(options.*o.field);
    if (!field) return OptionTaken::kNo;
  }
  // An empty value is refused like a missing one, since an empty field would later pass for an
  // option that was not given.
  if (i + 1 == args.size() || args[i + 1].empty()) {
    error = a + (field ? " needs a value" : " needs NAME=VALUE");
    return OptionTaken::kError;
  }
  const std::string& value = args[++i];
  // A repeated file or preset option replaces the earlier value, whereas every --set is kept, in
  // order.
  if (field) *field = value;
  else options.assignments.push_back(value);
  return OptionTaken::kYes;
}

// Reads the paths afresh even if options.read is already filled, so a second call would find a
// pipe used up. On failure, settings may hold the assignments parsed so far.
bool CheckSetting(SettingOptions& options, std::vector<ParamSetting>& settings,
                  std::string& error, std::vector<std::string>& warnings) {
  auto files = std::make_shared<SettingOptions::Read>();
  if (!ReadSettingFiles(options, *files, error)) return false;
  // Stored only once all the files are read. Copies of options made after this share the same
  // bytes.
  options.read = std::move(files);

  // A trial instance that ends with this function; the host that will render is not touched.
  PluginHost host(MakePlug);
  if (!host.Open()) {
    error = "the plug-in did not open";
    return false;
  }
  host.Initialize();
  settings.clear();
  for (const std::string& assignment : options.assignments) {
    ParamSetting setting;
    // Names and values are resolved against a live instance, which is why the host is opened
    // before the assignments are parsed.
    if (!ParseParamSetting(*host.Plug(), assignment, setting, error, warnings)) return false;
    settings.push_back(setting);
  }
  return ApplySetting(host, options, settings, error);
}

// Steps run from the broadest to the most particular, each over the result of the one before. A
// failure returns at once and undoes nothing, so the host may be left with part of the setting.
bool ApplySetting(PluginHost& host, const SettingOptions& options,
                  const std::vector<ParamSetting>& settings, std::string& error) {
  IPlugBase& plug = PlugOf(host);
  SettingOptions::Read readNow;
  if (!options.read && !ReadSettingFiles(options, readNow, error)) return false;
  // Refers to whichever bytes are in use; readNow is declared at function level so that it
  // outlives the steps below.
  const SettingOptions::Read& files = options.read ? *options.read : readNow;
  if (!options.state.empty()) {
    // The file holds the bare bytes of one dictionary entry, so the dictionary is rebuilt around
    // them under the key that PrepareSavedSetting takes them from.
    if (!host.RestoreState(HostStateDictionary{{IPlugAU::kDataKey, files.state}})) {
      error = "cannot restore the state in '" + options.state + "' (not a state of this plug-in)";
      return false;
    }
  }
  if (!options.preset.empty() && !host.ChoosePreset(options.preset)) {
    error = "no preset named '" + options.preset + "' (see 'ferromantle presets')";
    return false;
  }
  if (!options.fxp.empty() &&
      !plug.LoadProgramFromFXPBytes(files.fxp.data(), files.fxp.size())) {
    error = "cannot load the program file '" + options.fxp + "' (not a program of this plug-in)";
    return false;
  }
  if (!options.text.empty() && !plug.LoadTextPresetFromBytes(files.text.data(), files.text.size())) {
    error = "cannot load the text preset '" + options.text + "' (not a text preset of this plug-in)";
    return false;
  }
  // The band switches, gains and solos exist only while a corner splits the
  // signal (the band logic resets them otherwise), so the corners go first
  // and the rest follow in the order given.
  auto isCorner = [](const ParamSetting& s) { return s.id == kFilterLow || s.id == kFilterHigh; };
  // Two passes over one list: for a band's gain given before kFilterLow, the corner is still set
  // first. Within each pass the order stays, so of two values for one parameter the later is set
  // last.
  for (const ParamSetting& s : settings)
    if (isCorner(s)) host.SetParameter(s.id, s.value);
  for (const ParamSetting& s : settings)
    if (!isCorner(s)) host.SetParameter(s.id, s.value);
  return true;
}

namespace {

// Drops the options not given, whose empty paths would otherwise all look like the same file.
std::vector<NamedFile> NamedGiven(std::vector<NamedFile> files) {
  std::erase_if(files, [](const NamedFile& f) { return f.path.empty(); });
  return files;
}

}  // namespace

// --preset is absent because it names a preset that the host lists, not a file.
std::vector<NamedFile> SettingInputFiles(const SettingOptions& options) {
  return NamedGiven({{"--state", options.state, NamedFile::kInput, NamedFile::kState},
                     {"--fxp", options.fxp, NamedFile::kInput, NamedFile::kProgram},
                     {"--text", options.text, NamedFile::kInput, NamedFile::kText}});
}

std::vector<NamedFile> SavedSettingFiles(const SettingOptions& options) {
  return NamedGiven({{"--save-state", options.saveState, NamedFile::kOutput, NamedFile::kState},
                     {"--save-fxp", options.saveFxp, NamedFile::kOutput, NamedFile::kProgram},
                     {"--save-text", options.saveText, NamedFile::kOutput, NamedFile::kText}});
}

// Each format is made only if its option was given. A failure stops here, with the files prepared
// before it still in files, so the caller must not commit them after a false.
bool PrepareSavedSetting(PluginHost& host, const SettingOptions& options, PendingFiles& files,
                         std::string& error) {
  IPlugBase& plug = PlugOf(host);
  if (!options.saveState.empty()) {
    HostStateDictionary dict;
    if (!host.SaveState(dict)) {
      error = "cannot write '" + options.saveState + "': the plug-in gave no state";
      return false;
    }
    const std::vector<uint8_t>& state = dict[IPlugAU::kDataKey];
    if (!files.Prepare(options.saveState, state.data(), state.size(), error)) return false;
  }
  if (!options.saveFxp.empty()) {
    std::vector<uint8_t> program;
    if (!plug.MakeProgramFile(program)) {
      error = "cannot write '" + options.saveFxp + "': the plug-in gave no state";
      return false;
    }
    if (!files.Prepare(options.saveFxp, program.data(), program.size(), error)) return false;
  }
  if (!options.saveText.empty()) {
    std::string text;
    if (!plug.MakeTextPresetFile(text)) {
      error = "cannot write '" + options.saveText + "': the plug-in gave no text preset";
      return false;
    }
    if (!files.Prepare(options.saveText, text.data(), text.size(), error)) return false;
  }
  return true;
}

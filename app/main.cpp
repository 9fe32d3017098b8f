#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Command.h"
#include "framework/plug/StandardDescriptors.h"
#include "framework/plug/TemporaryFiles.h"

namespace {
const Command kCommands[] = {
    {"render", "run an audio file through the plug-in", kRenderUsage, RunRender},
    {"demo", "render built-in drums and bass with two settings", kDemoUsage, RunDemo},
    {"params", "print the parameters as a host sees them", kParamsUsage, RunParams},
    {"presets", "list the factory presets", kPresetsUsage, RunPresets},
    {"editor", "draw the editor into a PNG image", kEditorUsage, RunEditor},
};

void PrintHelp() {
  std::puts("usage: ferromantle <command> [options]\n\n"
            "Ferromantle is a clipper with an adaptive threshold. Commands:");
  for (const auto& c : kCommands) std::printf("  %-10s %s\n", c.name, c.summary);
  std::puts("\nRun 'ferromantle <command> --help' for a command's options.");
}
}  // namespace

int UsageError(const std::string& message) {
  std::fprintf(stderr, "ferromantle: %s\n", message.c_str());
  return kExitUsage;
}

bool IsHelpFlag(const std::string& arg) { return arg == "--help" || arg == "-h"; }

int main(int argc, char** argv) {
  // Before anything is opened: a file must not take the number of a closed
  // standard descriptor and receive what is printed there.
  CoverClosedStandardDescriptors();
  // A write past the file size limit fails with EFBIG and is reported like
  // a full disk, naming the file; left at its default, SIGXFSZ would end the
  // run without a word. Ignored before the handlers are installed, which
  // leave an ignored signal ignored.
  std::signal(SIGXFSZ, SIG_IGN);
  // An interrupted save removes its temporary files on the way out.
  RemoveTemporaryFilesOnSignals();
  if (argc < 2) {
    PrintHelp();
    return kExitUsage;
  }
  const std::string name = argv[1];
  if (IsHelpFlag(name) || name == "help") {
    PrintHelp();
    return kExitOk;
  }
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const auto& c : kCommands)
    if (name == c.name) return c.run(args);
  return UsageError("unknown command '" + name + "' (try --help)");
}

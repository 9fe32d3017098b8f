// Writes the fuzzers' seed inputs, each a file the plug-in itself saves:
//   fuzz_corpus DIR   ->  DIR/<target>/<name>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/FuzzPlug.h"
#include "plugin/FactoryPresets.h"
#include "presets/PresetText.h"

namespace fs = std::filesystem;

namespace {
// Creates the parent directories first, since an output stream never makes them and would just
// fail to open. Nothing is reported from here when the open or the write fails.
void Write(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Reads the file to its end. One that cannot be opened gives an empty vector, the same as an empty
// file, and main turns that into exit code 1.
std::vector<uint8_t> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_corpus DIR\n");
    return 2;
  }
  const fs::path dir = argv[1];
  PluginHost& host = FuzzHost();
  Ferromantle& plug = FuzzPlug();
  // The default setting and three factory presets of different kinds.
  const int chosen[] = {-1, 2, 8, 12};
  // The -1 entry must stay first: it chooses no preset, so its seeds hold the state the plug-in
  // starts with, and any earlier ChoosePreset would have replaced that.
  for (int preset : chosen) {
    if (preset >= 0) host.ChoosePreset(preset);
    const std::string name = preset < 0 ? "default" : "preset" + std::to_string(preset);

    ByteChunk state;
    plug.SerializeState(&state);
    // StateFuzzer reads these four bytes as a little-endian integer, takes it modulo the chunk
    // size plus 16 and subtracts 8, so a stored 8 becomes position 0.
    std::vector<uint8_t> seed = {8, 0, 0, 0};  // start position 0
    seed.insert(seed.end(), state.GetBytes(), state.GetBytes() + state.Size());
    Write(dir / "state" / name, seed);

    const fs::path fxp = dir / "program" / (name + ".fxp");
    fs::create_directories(fxp.parent_path());
    plug.SaveProgramAsFXP(fxp.c_str());

    const std::string text = MakePresetText(&plug, ParamEnumNames, name.c_str());
    Write(dir / "text_preset" / name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  const fs::path fxb = dir / "bank" / "factory.fxb";
  fs::create_directories(fxb.parent_path());
  plug.SaveBankAsFXB(fxb.c_str());
  if (plug.mPresetControl) {
    const std::string text = plug.mPresetControl->FactoryPresets().at(9).text;
    Write(dir / "text_preset" / "factory9", std::vector<uint8_t>(text.begin(), text.end()));
  }
  for (int i : {1, 7}) {
    const std::string text = FactoryPresets()[static_cast<size_t>(i)].chunk;
    // The expected size goes first, low byte first: 428 is 1 * 256 + 172, so the bytes are 172 and
    // 1.
    std::vector<uint8_t> seed = {kFactoryChunkSize & 0xff, kFactoryChunkSize >> 8};
    seed.insert(seed.end(), text.begin(), text.end());
    Write(dir / "base64" / ("factory" + std::to_string(i)), seed);
  }
  // Keep the committed seeds readable back (a failed write shows here).
  return ReadAll(dir / "state" / "default").empty() ? 1 : 0;
}

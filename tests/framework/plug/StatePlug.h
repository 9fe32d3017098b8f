#pragma once
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/plug/IPlugAU.h"

// A plug-in whose state has the shape of the effect's: a 52-byte header,
// then the 47 saved values (428 bytes in all), 63 listed parameters and 20
// preset slots. Its reader is strict: a chunk too short from the given
// position, or holding a value that is not finite, is refused (-1) before
// anything changes.
class StatePlug : public IPlugAU {
 public:
  static constexpr int kSaved = 47, kListed = 63, kSlots = 20, kHeaderBytes = 52;
  static constexpr int kStateBytes = kHeaderBytes + 8 * kSaved;  // 428
  static constexpr int kUniqueId = 0x35313476;

  explicit StatePlug(int slots = kSlots)
      : IPlugAU(IPlugInstanceInfo{"com.test.plug", "View"}, kSaved, "1-1 2-2", slots, "Test", "",
                "Maker", 0x00020303, kUniqueId, 0x51657861, 1024, false, true, false, 0) {
    while (NParams() < kListed) AppendParam();
    SetSavedParamCount(kSaved);
    for (int i = 0; i < kListed; ++i) GetParam(i)->InitDouble("p", 0.0, -100.0, 100.0, 0.0);
  }

  bool SerializeState(ByteChunk* chunk) override {
    for (int i = 0; i < kHeaderBytes / 4; ++i) chunk->Put(int32_t{0x11111111 * (i % 8)});
    return SerializeParams(chunk);
  }

  int UnserializeState(const ByteChunk* chunk, int pos) override {
    ++mReads;
    if (pos < 0 || chunk->Size() - pos < kStateBytes) return -1;
    std::vector<double> v(kSaved);
    for (int i = 0; i < kSaved; ++i) chunk->Get(&v[static_cast<size_t>(i)], pos + kHeaderBytes + 8 * i);
    for (double x : v)
      if (!std::isfinite(x)) return -1;
    for (int i = 0; i < kSaved; ++i) GetParam(i)->Set(v[static_cast<size_t>(i)]);
    return pos + kStateBytes;
  }

  void PresetsChangedByHost() override { ++mNotices; }
  void OnParamChange(int idx) override { mChanged.push_back(idx); }

  // Parameter i takes base + i, so every setting is told apart by base.
  void SetAll(double base) {
    for (int i = 0; i < kSaved; ++i) GetParam(i)->Set(base + i);
  }
  std::vector<double> Values() const {
    std::vector<double> v;
    for (int i = 0; i < NParams(); ++i) v.push_back(GetParam(i)->Value());
    return v;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (int i = 0; i < NPresets(); ++i) n.push_back(GetPresetName(i));
    return n;
  }
  // Fills every slot with its name and the setting SetAll(10 * (slot + 1)).
  void FillSlots(const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
      SetAll(10.0 * static_cast<double>(i + 1));
      MakeDefaultPreset(names[i].c_str(), 1);
    }
  }

  int mReads = 0;
  int mNotices = 0;
  std::vector<int> mChanged;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/ferro-presets-XXXXXX";
    mPath = mkdtemp(tmpl);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(mPath, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(mPath, ec);
  }
  std::string File(const std::string& name) const { return mPath + "/" + name; }
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

std::vector<uint8_t> ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes);
uint32_t BigEndianAt(const std::vector<uint8_t>& b, size_t at);
void PutBigEndianAt(std::vector<uint8_t>& b, size_t at, uint32_t v);

// The bank file: every preset slot as a VST 2 fxBank, either as one opaque
// chunk of preset records ("FBCh", what this plug-in writes) or as a row of
// parameter-list programs ("FxBk", read only).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/plug/FileBytes.h"
#include "framework/plug/IPlugBase.h"
#include "framework/plug/PresetFileLayout.h"

using namespace PresetFileLayout;

namespace {
// One "FxCk" program inside a bank, checked as a program file would be.
bool IsParamsProgram(const uint8_t* p, int uniqueId, int nParams) {
  if (ReadU32BE(p) != kFileMagic || ReadU32BE(p + kProgramKindOffset) != kProgramParamsKind ||
      ReadI32BE(p + kProgramIdOffset) != uniqueId || ReadI32BE(p + kProgramCountOffset) != nParams)
    return false;
  for (int i = 0; i < nParams; ++i)
    if (!std::isfinite(ReadF32BE(p + kProgramParamsOffset + 4 * i))) return false;
  return true;
}

std::string ProgramName(const uint8_t* p) {
  const uint8_t* field = p + kProgramNameOffset;
  const auto* end = static_cast<const uint8_t*>(std::memchr(field, 0, kProgramNameSize));
  return std::string(reinterpret_cast<const char*>(field),
                     end ? static_cast<size_t>(end - field) : size_t{kProgramNameSize});
}
}  // namespace

bool IPlugBase::SaveBankAsFXB(const char* path) {
  if (!path || !*path) return false;
  ByteChunk records;
  if (!SerializePresets(&records)) return false;
  const int chunkSize = kChunkHeaderSize + records.Size();

  std::vector<uint8_t> file;
  file.reserve(static_cast<size_t>(kBankHeaderSize + chunkSize));
  PutU32BE(file, kFileMagic);
  PutU32BE(file, static_cast<uint32_t>(kBankHeaderSize + chunkSize));
  PutU32BE(file, kBankChunkKind);
  PutU32BE(file, kBankFormatVersion);
  PutU32BE(file, static_cast<uint32_t>(GetUniqueID()));
  PutU32BE(file, static_cast<uint32_t>(GetEffectVersion(true)));
  PutU32BE(file, static_cast<uint32_t>(NPresets()));
  PutU32BE(file, static_cast<uint32_t>(HasCurrentPreset() ? mCurrentPresetIdx : 0));
  file.insert(file.end(), kBankReservedSize, uint8_t{0});
  PutU32BE(file, static_cast<uint32_t>(chunkSize));
  PutChunkHeader(file);
  file.insert(file.end(), records.GetBytes(), records.GetBytes() + records.Size());
  return WriteFileReplacing(path, file.data(), file.size());
}

bool IPlugBase::LoadBankFromFXB(const char* path) {
  if (!path || !*path) return false;
  const auto read = ReadFileBytes(path);
  return read && LoadBankFromFXBBytes(read->data(), read->size());
}

bool IPlugBase::LoadBankFromFXBBytes(const uint8_t* data, size_t size) {
  if (!data || size < static_cast<size_t>(kBankProgramsOffset) || size > kMaxPresetFileSize) return false;
  const std::vector<uint8_t> file(data, data + size);
  const uint8_t* b = file.data();
  if (ReadU32BE(b) != kFileMagic ||
      ReadI32BE(b + kProgramIdOffset) != GetUniqueID())
    return false;

  WDL_MutexLock lock(&GetMutex());
  switch (ReadU32BE(b + kProgramKindOffset)) {
    case kBankChunkKind: {
      if (file.size() < static_cast<size_t>(kBankHeaderSize)) return false;
      ByteChunk chunk;
      chunk.PutBytes(b, static_cast<int>(file.size()));
      const int pos = HasChunkHeaderAt(file, kBankHeaderSize) ? kBankHeaderSize + kChunkHeaderSize
                                                              : kBankHeaderSize;
      int applied = 0;
      UnserializePresets(&chunk, pos, &applied);
      // A chunk whose first record is already unreadable changed nothing;
      // re-applying the current preset would then replace the setting for
      // no reason, so the file counts as refused.
      if (applied == 0 && NPresets() > 0) return false;
      break;
    }
    case kBankParamsKind: {
      const int count = ReadI32BE(b + kBankCountOffset);
      if (count < 1) return false;
      const int fileCurrent = std::clamp(ReadI32BE(b + kBankCurrentOffset), 0, count - 1);
      const size_t programSize = static_cast<size_t>(kProgramParamsOffset) + 4u * static_cast<size_t>(NParams());
      // With slots, each program fills the slot of its position; without,
      // the file's current program is the setting.
      const int used = std::min(count, NPresets());
      const int needed = NPresets() > 0 ? used : fileCurrent + 1;
      if (static_cast<size_t>(needed) > (file.size() - kBankProgramsOffset) / programSize) return false;
      const uint8_t* programs = b + kBankProgramsOffset;
      for (int i = 0; i < needed; ++i)
        if (!IsParamsProgram(programs + programSize * static_cast<size_t>(i), GetUniqueID(), NParams()))
          return false;
      if (NPresets() == 0) {
        SetNormalizedFromFloats(programs + programSize * static_cast<size_t>(fileCurrent) + kProgramParamsOffset);
        break;
      }
      for (int i = 0; i < used; ++i) {
        const uint8_t* p = programs + programSize * static_cast<size_t>(i);
        mCurrentPresetIdx = i;
        SetNormalizedFromFloats(p + kProgramParamsOffset);
        ModifyCurrentPreset(ProgramName(p).c_str());
      }
      mCurrentPresetIdx = std::min(fileCurrent, used - 1);
      break;
    }
    default:
      return false;
  }
  if (HasCurrentPreset()) {
    RestorePreset(mCurrentPresetIdx);
  } else {
    PresetsChangedByHost();
    RedrawParamControls();
  }
  InformHostOfProgramChange();
  return true;
}

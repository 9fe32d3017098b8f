// The program file: one setting as a VST 2 fxProgram, either as the
// plug-in's opaque state chunk ("FPCh", what this plug-in writes) or as a
// list of normalised parameter values ("FxCk", read only).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/plug/FileBytes.h"
#include "framework/plug/IPlugBase.h"
#include "framework/plug/PresetFileLayout.h"

using namespace PresetFileLayout;

namespace {
// The name field holds at most 27 characters and always a terminating zero.
void PutProgramName(std::vector<uint8_t>& out, const char* name) {
  uint8_t field[kProgramNameSize] = {};
  // The array starts zeroed and the copy stops one byte short of its end, so a 40-character name
  // keeps its first 27 bytes and a null name leaves 28 zeros.
  if (name) std::memcpy(field, name, std::min(std::strlen(name), sizeof field - 1));
  out.insert(out.end(), field, field + sizeof field);
}

std::string ReadProgramName(const uint8_t* field) {
  // The search is bounded by the field: a name that fills all 28 bytes without a zero is taken
  // whole instead of running on into the next header field.
  const auto* end = static_cast<const uint8_t*>(std::memchr(field, 0, kProgramNameSize));
  return std::string(reinterpret_cast<const char*>(field),
                     end ? static_cast<size_t>(end - field) : size_t{kProgramNameSize});
}

// Run over the whole list before the first parameter is set, so one NaN or infinity rejects the
// file with no parameter changed.
bool FloatsAreFinite(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(ReadF32BE(bytes + 4 * i))) return false;
  return true;
}
}  // namespace

bool IPlugBase::SaveProgramAsFXP(const char* path) {
  if (!path || !*path) return false;
  std::vector<uint8_t> file;
  // The bytes are complete in memory before the path is touched, so a state that fails to
  // serialize leaves an existing file alone.
  return MakeProgramFile(file) && WriteFileReplacing(path, file.data(), file.size());
}

bool IPlugBase::MakeProgramFile(std::vector<uint8_t>& file) {
  ByteChunk state;
  if (!SerializeState(&state)) return false;
  // Counts the chunk header as well as the state, because both follow the size field written from
  // it below.
  const int chunkSize = kChunkHeaderSize + state.Size();

  file.clear();
  file.reserve(static_cast<size_t>(kProgramHeaderSize + chunkSize));
  PutU32BE(file, kFileMagic);
  PutU32BE(file, static_cast<uint32_t>(kProgramHeaderSize + chunkSize));
  PutU32BE(file, kProgramChunkKind);
  PutU32BE(file, kProgramFormatVersion);
  PutU32BE(file, static_cast<uint32_t>(GetUniqueID()));
  PutU32BE(file, static_cast<uint32_t>(GetEffectVersion(true)));
  PutU32BE(file, static_cast<uint32_t>(NParams()));
  PutProgramName(file, HasCurrentPreset() ? GetPresetName(mCurrentPresetIdx) : nullptr);
  PutU32BE(file, static_cast<uint32_t>(chunkSize));
  PutChunkHeader(file);
  file.insert(file.end(), state.GetBytes(), state.GetBytes() + state.Size());
  return true;
}

bool IPlugBase::LoadProgramFromFXP(const char* path) {
  if (!path || !*path) return false;
  const auto read = ReadFileBytes(path);
  return read && LoadProgramFromFXPBytes(read->data(), read->size());
}

bool IPlugBase::LoadProgramFromFXPBytes(const uint8_t* data, size_t size) {
  // The lower bound keeps the fixed-offset header reads below inside the buffer; the upper one is
  // checked before the input is copied.
  if (!data || size < static_cast<size_t>(kProgramHeaderSize) || size > kMaxPresetFileSize) return false;
  const std::vector<uint8_t> file(data, data + size);
  const uint8_t* b = file.data();
  if (ReadU32BE(b) != kFileMagic || ReadI32BE(b + kProgramFormatOffset) != kProgramFormatVersion ||
      ReadI32BE(b + kProgramIdOffset) != GetUniqueID() ||
      ReadI32BE(b + kProgramCountOffset) != NParams())
    return false;
  const std::string name = ReadProgramName(b + kProgramNameOffset);

  // Held until return, so the new state, the preset update and the host notice happen under one
  // lock. The mutex is recursive, so calls below may take it again on this thread.
  WDL_MutexLock lock(&GetMutex());
  switch (ReadU32BE(b + kProgramKindOffset)) {
    case kProgramChunkKind: {
      ByteChunk chunk;
      chunk.PutBytes(b, static_cast<int>(file.size()));
      // The chunk holds the file from its first byte, so this position counts from there too. A
      // state without the chunk header is accepted and starts right after the program header.
      const int statePos = HasChunkHeaderAt(file, kProgramHeaderSize)
                               ? kProgramHeaderSize + kChunkHeaderSize
                               : kProgramHeaderSize;
      // The state reader changes nothing when it refuses a chunk.
      if (UnserializeState(&chunk, statePos) < 1) return false;
      break;
    }
    case kProgramParamsKind: {
      // Ten parameters need 40 bytes past the offset; extra bytes after them are ignored. The size
      // test must come first, since the finite check reads those bytes.
      const size_t need = static_cast<size_t>(kProgramParamsOffset) + 4u * static_cast<size_t>(NParams());
      if (file.size() < need || !FloatsAreFinite(b + kProgramParamsOffset, NParams())) return false;
      SetNormalizedFromFloats(b + kProgramParamsOffset);
      break;
    }
    default:
      return false;
  }
  AdoptLoadedState(name.c_str());
  InformHostOfProgramChange();
  return true;
}

// Checks nothing itself: the caller must have made sure of four readable bytes per parameter, all
// finite values.
void IPlugBase::SetNormalizedFromFloats(const uint8_t* bytes) {
  for (int i = 0; i < NParams(); ++i)
    mParams[static_cast<size_t>(i)]->SetNormalized(ReadF32BE(bytes + 4 * i));
}

void IPlugBase::AdoptLoadedState(const char* name) {
  if (HasCurrentPreset()) {
    ModifyCurrentPreset(name);
    RestorePreset(mCurrentPresetIdx);
  } else {
    // With no current preset the loaded name is not used.
    PresetsChangedByHost();
    RedrawParamControls();
  }
}

#pragma once
#include <string>

#include "framework/plug/ByteChunk.h"

// One preset slot: a name and the state chunk it restores.
struct IPreset {
  static constexpr size_t kMaxNameLength = 255;

  bool mInitialized = false;
  std::string mName = "empty";
  ByteChunk mChunk;
};

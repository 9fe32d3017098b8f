// The state reader at any start position, inside the chunk or not.
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzPlug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t raw;
  std::memcpy(&raw, data, 4);
  ByteChunk chunk;
  chunk.PutBytes(data + 4, static_cast<int>(size - 4));
  // Mostly positions within the chunk, now and then far outside it.
  const int span = chunk.Size() + 16;
  const int start = (raw & 0x40000000) ? raw : static_cast<int>(static_cast<uint32_t>(raw) % span) - 8;
  const int end = FuzzPlug().UnserializeState(&chunk, start);
  if (end > chunk.Size()) __builtin_trap();  // never past what it was given
  return 0;
}

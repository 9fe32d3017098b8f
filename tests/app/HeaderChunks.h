#pragma once
#include <cstdint>
#include <string>

// The chunks of a WAV's (RIFF or RIFX) or an AIFF's header among a file's
// bytes, for tests that write a header's sizes as a stream's writer leaves
// them, or make a header by hand.
namespace header_chunks {

// RIFX and FORM (AIFF) are big-endian, RIFF little.
inline bool BigEndian(const std::string& bytes) { return bytes.compare(0, 4, "RIFF") != 0; }

inline uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t byte = uint8_t(bytes[at + size_t(i)]);
    v |= BigEndian(bytes) ? byte << (24 - 8 * i) : byte << (8 * i);
  }
  return v;
}

inline void PutU32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + size_t(i)] = char(BigEndian(bytes) ? value >> (24 - 8 * i) : value >> (8 * i));
}

// The offset of the chunk's id: 0 for the container's own ("RIFF",
// "FORM"); npos where there is no such chunk.
inline size_t ChunkAt(const std::string& bytes, const std::string& id) {
  if (bytes.compare(0, 4, id) == 0) return 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    if (bytes.compare(at, 4, id) == 0) return at;
    const uint32_t size = U32At(bytes, at + 4);
    at += 8 + size_t(size) + (size & 1);
  }
  return std::string::npos;
}

// A 32-bit field of a chunk, at so many bytes from its id: 4 is its size,
// 10 an AIFF COMM chunk's frame count.
struct Field {
  const char* chunk;
  size_t at;
  uint32_t value;
};

// False where the header has no such chunk.
inline bool Put(std::string& bytes, const Field& f) {
  const size_t chunk = ChunkAt(bytes, f.chunk);
  if (chunk == std::string::npos || chunk + f.at + 4 > bytes.size()) return false;
  PutU32(bytes, chunk + f.at, f.value);
  return true;
}

}  // namespace header_chunks

#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// Fields shared by the program and bank files: four-character codes and
// 32-bit integers most significant byte first, and the framework's header
// in front of an opaque chunk (little-endian, as the chunk itself).
namespace PresetFileLayout {

constexpr uint32_t FourCC(const char (&s)[5]) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(s[0])) << 24) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[1])) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(s[2])) << 8) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[3]));
}

constexpr uint32_t kFileMagic = FourCC("CcnK");
constexpr uint32_t kProgramChunkKind = FourCC("FPCh");
constexpr uint32_t kProgramParamsKind = FourCC("FxCk");
constexpr uint32_t kBankChunkKind = FourCC("FBCh");
constexpr uint32_t kBankParamsKind = FourCC("FxBk");
constexpr int kProgramFormatVersion = 1;
constexpr int kBankFormatVersion = 2;
constexpr int kListedParamCount = 63;

constexpr uint32_t kChunkHeaderMagic = 0x70666674;
constexpr uint32_t kChunkHeaderVersion = 0x00010000;
constexpr int kChunkHeaderSize = 8;

// Program file: header fields up to the name, the 28-byte name, then either
// the chunk size and chunk or the parameter floats.
constexpr int kProgramKindOffset = 8;
constexpr int kProgramFormatOffset = 12;
constexpr int kProgramIdOffset = 16;
constexpr int kProgramVersionOffset = 20;
constexpr int kProgramCountOffset = 24;
constexpr int kProgramNameOffset = 28;
constexpr int kProgramNameSize = 28;
constexpr int kProgramParamsOffset = 56;
constexpr int kProgramHeaderSize = 60;  // through the chunk size field

// Bank file: header fields, the current program, 124 reserved bytes, then
// the chunk size and chunk, or the programs themselves.
constexpr int kBankCountOffset = 24;
constexpr int kBankCurrentOffset = 28;
constexpr int kBankReservedSize = 124;
constexpr int kBankProgramsOffset = 156;
constexpr int kBankHeaderSize = 160;  // through the chunk size field

inline uint32_t ReadU32BE(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
inline int32_t ReadI32BE(const uint8_t* p) { return static_cast<int32_t>(ReadU32BE(p)); }
inline uint32_t ReadU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline float ReadF32BE(const uint8_t* p) {
  const uint32_t bits = ReadU32BE(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

inline void PutU32BE(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
inline void PutU32LE(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift <= 24; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
inline void PutChunkHeader(std::vector<uint8_t>& out) {
  PutU32LE(out, kChunkHeaderMagic);
  PutU32LE(out, kChunkHeaderVersion);
}
// Whether the framework's chunk header starts at bytes[at] (4 bytes needed).
inline bool HasChunkHeaderAt(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes.size() >= at + 4 && ReadU32LE(bytes.data() + at) == kChunkHeaderMagic;
}

}  // namespace PresetFileLayout

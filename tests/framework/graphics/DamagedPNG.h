#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Spoils the pixel data of a PNG file in place: a byte in the middle of its
// first IDAT chunk is changed, so that the header still reads (size and
// all) and only decoding the body finds the fault (the chunk's checksum no
// longer matches). Answers false when the file holds no image data.
inline bool DamagePNGBody(const std::filesystem::path& png) {
  std::string bytes;
  {
    std::ifstream in(png, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t type = bytes.find("IDAT");
  if (type == std::string::npos || type < 4) return false;
  const auto u8 = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const size_t length = (size_t(u8(type - 4)) << 24) | (size_t(u8(type - 3)) << 16) |
                        (size_t(u8(type - 2)) << 8) | size_t(u8(type - 1));
  if (length == 0 || type + 4 + length > bytes.size()) return false;
  bytes[type + 4 + length / 2] = static_cast<char>(bytes[type + 4 + length / 2] ^ 0x5a);
  std::ofstream(png, std::ios::binary | std::ios::trunc) << bytes;
  return true;
}

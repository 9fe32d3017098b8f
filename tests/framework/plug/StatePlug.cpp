/*
 * Loads and stores whole files as byte vectors and reads or overwrites big-endian 32-bit words
 * inside them, so a caller can patch one field and write the file back.
 */
#include "tests/framework/plug/StatePlug.h"

#include <fstream>
#include <iterator>

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t BigEndianAt(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b.at(at)} << 24) | (uint32_t{b.at(at + 1)} << 16) | (uint32_t{b.at(at + 2)} << 8) |
         uint32_t{b.at(at + 3)};
}

// Storing 0x01020304 shifts by 24, 16, 8 and 0, giving bytes 01 02 03 04.
void PutBigEndianAt(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.at(at + static_cast<size_t>(k)) = static_cast<uint8_t>(v >> (24 - 8 * k));
}

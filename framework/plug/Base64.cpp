#include "framework/plug/Base64.h"

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

int DecodeBase64(const char* text, uint8_t* out, int size) {
  if (!text || !out || size <= 0) return 0;
  int written = 0;
  // Bits are gathered six at a time; a byte is emitted whenever eight are
  // ready, so a trailing group of two or three characters yields one or two
  // bytes and a lone trailing character none.
  uint32_t acc = 0;
  int bits = 0;
  for (const char* p = text; *p && written < size; ++p) {
    const int s = SextetOf(*p);
    if (s < 0) break;
    acc = ((acc << 6) | static_cast<uint32_t>(s)) & 0xffffff;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[written++] = static_cast<uint8_t>((acc >> bits) & 0xff);
    }
  }
  return written;
}

std::string EncodeBase64(const uint8_t* data, int size) {
  std::string out;
  if (!data || size <= 0) return out;
  out.reserve(static_cast<size_t>((size + 2) / 3 * 4));
  for (int i = 0; i < size; i += 3) {
    const int n = size - i < 3 ? size - i : 3;
    uint32_t v = static_cast<uint32_t>(data[i]) << 16;
    if (n > 1) v |= static_cast<uint32_t>(data[i + 1]) << 8;
    if (n > 2) v |= data[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += n > 1 ? kAlphabet[(v >> 6) & 63] : '=';
    out += n > 2 ? kAlphabet[v & 63] : '=';
  }
  return out;
}

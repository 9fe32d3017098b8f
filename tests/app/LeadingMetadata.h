#pragma once
#include <cstdint>
#include <string>

// An audio file's bytes with about `size` bytes of metadata put before its
// audio, where taggers and editors put it: a LIST chunk before a WAV's data
// chunk, an application chunk before an AIFF's sound data, an ID3v2 tag
// with a cover picture in front of an MP3, a picture block after a FLAC's
// stream info. The audio and everything else stay as they were; an empty
// string where the bytes are not the container expected.
namespace leading_metadata {

inline void PutLittle(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char(v >> (8 * i));
}
inline std::string Big(uint32_t v, int bytes = 4) {
  std::string s;
  for (int i = bytes - 1; i >= 0; --i) s += char(v >> (8 * i));
  return s;
}
inline uint32_t ReadWord(const std::string& s, size_t at, bool big) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    const uint32_t b = uint8_t(s[at + size_t(i)]);
    v |= big ? b << (24 - 8 * i) : b << (8 * i);
  }
  return v;
}
// ID3v2's sizes: seven bits to a byte.
inline std::string SyncSafe(uint32_t v) {
  return {char((v >> 21) & 0x7f), char((v >> 14) & 0x7f), char((v >> 7) & 0x7f), char(v & 0x7f)};
}

// RIFF and IFF: the chunk inserted before the one named audio, the
// container's size mended.
inline std::string BeforeChunk(std::string bytes, bool big, const char* audio, const std::string& chunk) {
  for (size_t at = 12; at + 8 <= bytes.size();) {
    if (bytes.compare(at, 4, audio) == 0) {
      bytes.insert(at, chunk);
      const uint32_t size = uint32_t(bytes.size() - 8);
      if (big) bytes.replace(4, 4, Big(size));
      else PutLittle(bytes, 4, size);
      return bytes;
    }
    const uint32_t size = ReadWord(bytes, at + 4, big);
    at += 8 + size + (size & 1);
  }
  return {};
}

}  // namespace leading_metadata

enum class Metadata { kWavList, kAiffChunk, kMp3Id3Picture, kFlacPicture };

inline std::string WithLeadingMetadata(const std::string& bytes, Metadata kind, uint32_t size) {
  using namespace leading_metadata;
  switch (kind) {
    case Metadata::kWavList: {
      std::string chunk = "LIST    INFO" + std::string(size - 4, '\0');
      PutLittle(chunk, 4, size);
      return bytes.compare(0, 4, "RIFF") == 0 ? BeforeChunk(bytes, false, "data", chunk) : std::string();
    }
    case Metadata::kAiffChunk: {
      const std::string chunk = "APPL" + Big(size) + "ferr" + std::string(size - 4, '\0');
      return bytes.compare(0, 4, "FORM") == 0 ? BeforeChunk(bytes, true, "SSND", chunk) : std::string();
    }
    case Metadata::kMp3Id3Picture: {
      const std::string picture = std::string("\0image/jpeg\0\x03\0", 14) + "\xff\xd8" + std::string(size, 'p');
      const std::string frame = "APIC" + SyncSafe(uint32_t(picture.size())) + std::string(2, '\0') + picture;
      return std::string("ID3\x04\0\0", 6) + SyncSafe(uint32_t(frame.size())) + frame + bytes;
    }
    case Metadata::kFlacPicture: {
      // After STREAMINFO, which is the first block; the last-block flag
      // moves to the picture where STREAMINFO had it.
      if (bytes.compare(0, 4, "fLaC") != 0 || (bytes[4] & 0x7f) != 0) return {};
      const bool streamInfoLast = (bytes[4] & 0x80) != 0;
      const std::string mime = "image/png";
      const std::string body = Big(3) + Big(uint32_t(mime.size())) + mime + Big(0) + Big(640) + Big(640) +
                               Big(24) + Big(0) + Big(size) + std::string(size, 'p');
      const std::string block = char(6 | (streamInfoLast ? 0x80 : 0)) + Big(uint32_t(body.size()), 3) + body;
      std::string out = bytes;
      out[4] = char(out[4] & 0x7f);
      out.insert(4 + 4 + 34, block);
      return out;
    }
  }
  return {};
}

/*
 * Finds where the samples of a RIFF or FORM file begin by stepping from chunk to chunk, and judges
 * whether the length given there can be believed. ReadSampleDataHeader picks the byte order and
 * the walker from the first 12 bytes. ReadWav and ReadAiff pick up the frame size from the format
 * chunk on their way and return at the sample chunk, where IsMark weighs the sizes. HeaderBytes
 * seeks to an absolute offset for each read, so the walkers carry their own position.
 */
#include "app/SampleDataHeader.h"

#include <cstring>

namespace {

constexpr uint32_t kLargest = 0xffffffffu;
// Chunks looked at before the samples; a header has a handful.
constexpr int kMostChunks = 256;

class HeaderBytes {
 public:
  HeaderBytes(SF_VIRTUAL_IO* io, void* user, bool bigEndian) : mIO(io), mUser(user), mBig(bigEndian) {}
  // A short read counts as a failure, so a walk that leaves the end of the input gives "not found"
  // instead of parsing half a field.
  bool Read(sf_count_t at, unsigned char* to, sf_count_t n) const {
    return mIO->seek(at, SEEK_SET, mUser) == at && mIO->read(to, n, mUser) == n;
  }
  static uint32_t U32(const unsigned char* b, bool big) {
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would not
    // fit after moving 24 bits.
    return big ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
               : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
  }
  static uint16_t U16(const unsigned char* b, bool big) {
    return big ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
  }
  uint32_t U32(const unsigned char* b) const { return U32(b, mBig); }
  uint16_t U16(const unsigned char* b) const { return U16(b, mBig); }

 private:
  SF_VIRTUAL_IO* mIO;
  void* mUser;
  bool mBig;
};

// A byte count that is a mark: the largest value, or one of the largest
// counts cut down to whole frames of frameBytes.
bool IsMark(uint64_t bytes, uint64_t frameBytes, const OpenLengthMarks& marks) {
  if (bytes == kLargest) return true;
  // With no format chunk before the samples the frame size is unknown. Taking 1 demands an exact
  // match; 0 would make the test below fail even for the mark itself.
  if (frameBytes == 0) frameBytes = 1;
  // For frames of 6 bytes, 0x7ffff000 (2147479552) cut to whole frames is 2147479548: 4 short of
  // the mark, so it matches. A count 6 short does not.
  for (const uint32_t m : marks.largest)
    if (bytes <= m && m - bytes < frameBytes) return true;
  return false;
}

bool IsContainerMark(uint32_t size) { return size == 0 || size == kLargest; }

SampleDataHeader ReadWav(const HeaderBytes& h, uint32_t riffSize, const OpenLengthMarks& marks) {
  SampleDataHeader found;
  uint64_t frameBytes = 0;
  sf_count_t at = 12;
  for (int chunk = 0; chunk < kMostChunks; ++chunk) {
    unsigned char head[8];
    if (!h.Read(at, head, 8)) return {};
    const uint32_t size = h.U32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      if (size < 16 || !h.Read(at + 8, fmt, 16)) return {};
      frameBytes = h.U16(fmt + 12);  // the block alignment
    } else if (std::memcmp(head, "data", 4) == 0) {
      found.found = true;
      found.start = at + 8;
      found.bytes = size;
      // The RIFF size counts from byte 8, hence the 8 added to get a file offset. In 64 bits the
      // largest size does not wrap.
      const uint64_t start = uint64_t(found.start), riffEnd = uint64_t(riffSize) + 8;
      const bool riffMark = IsContainerMark(riffSize) ||
                            (riffEnd > start && IsMark(riffEnd - start, frameBytes, marks));
      // With samples at 44, a data size of 0 and a RIFF size of 36 end the file at 44, so the
      // length is open. A RIFF size of 60 leaves 24 bytes for other chunks, and the data is simply
      // empty.
      found.lengthOpen = IsMark(size, frameBytes, marks) ||
                         (size == 0 && (riffEnd <= start || riffMark)) ||
                         (start + size > riffEnd && riffMark);
      return found;
    }
    // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by 8 +
    // 5 + 1 = 14.
    at += 8 + sf_count_t(size) + sf_count_t(size & 1);
  }
  return {};
}

SampleDataHeader ReadAiff(const HeaderBytes& h, uint32_t formSize, const OpenLengthMarks& marks) {
  SampleDataHeader found;
  found.endian = SF_ENDIAN_BIG;
  uint64_t frameBytes = 0;
  uint32_t frames = 0;
  bool haveFrames = false;
  sf_count_t at = 12;
  for (int chunk = 0; chunk < kMostChunks; ++chunk) {
    unsigned char head[8];
    if (!h.Read(at, head, 8)) return {};
    const uint32_t size = h.U32(head + 4);
    if (std::memcmp(head, "COMM", 4) == 0) {
      // channels, frames, bits per sample, rate; an AIFC's compression after
      unsigned char comm[22];
      // 18 bytes hold the fields of a plain AIFF; the four after them exist only where a
      // compression type follows.
      if (size < 18 || !h.Read(at + 8, comm, size >= 22 ? 22 : 18)) return {};
      frames = h.U32(comm + 2);
      haveFrames = true;
      // Bits are rounded up to whole bytes for each channel: stereo at 20 bits gives 2 * 3 = 6.
      frameBytes = uint64_t(h.U16(comm)) * ((uint64_t(h.U16(comm + 6)) + 7) / 8);
      if (size >= 22 && std::memcmp(comm + 18, "sowt", 4) == 0) found.endian = SF_ENDIAN_LITTLE;
    } else if (std::memcmp(head, "SSND", 4) == 0) {
      unsigned char ssnd[8];
      if (!h.Read(at + 8, ssnd, 8)) return {};
      const uint32_t offset = h.U32(ssnd);
      found.found = true;
      // Two 4-byte fields, the offset and a block size, stand between the chunk's head and the
      // samples, so 8 + 8 bytes are passed before the offset is added.
      found.start = at + 16 + sf_count_t(offset);
      // A size too small for those fields and the offset gives 0 bytes rather than wrapping round
      // to a huge count.
      const uint64_t bytes = size >= 8 + uint64_t(offset) ? size - 8 - uint64_t(offset) : 0;
      found.bytes = sf_count_t(bytes);
      const uint64_t end = uint64_t(found.start) + bytes, formEnd = uint64_t(formSize) + 8;
      found.lengthOpen = IsContainerMark(size) || IsMark(bytes, frameBytes, marks) ||
                         (haveFrames && (frames == kLargest ||
                                         (frames > 0 && IsMark(uint64_t(frames) * frameBytes, frameBytes, marks)))) ||
                         (end > formEnd && IsContainerMark(formSize));
      return found;
    }
    at += 8 + sf_count_t(size) + sf_count_t(size & 1);
  }
  return {};
}

}  // namespace

SampleDataHeader ReadSampleDataHeader(SF_VIRTUAL_IO* io, void* user, const OpenLengthMarks& marks) {
  SampleDataHeader found;
  unsigned char head[12];
  const HeaderBytes any(io, user, false);
  if (any.Read(0, head, 12)) {
    const bool riff = std::memcmp(head, "RIFF", 4) == 0, rifx = std::memcmp(head, "RIFX", 4) == 0;
    const bool form = std::memcmp(head, "FORM", 4) == 0;
    if ((riff || rifx) && std::memcmp(head + 8, "WAVE", 4) == 0) {
      found = ReadWav(HeaderBytes(io, user, rifx), HeaderBytes::U32(head + 4, rifx), marks);
      if (rifx) found.endian = SF_ENDIAN_BIG;
    } else if (form && (std::memcmp(head + 8, "AIFF", 4) == 0 || std::memcmp(head + 8, "AIFC", 4) == 0)) {
      found = ReadAiff(HeaderBytes(io, user, true), HeaderBytes::U32(head + 4, true), marks);
    }
  }
  // Done whether or not a header was found, so that the next reader of io starts at the first
  // byte.
  io->seek(0, SEEK_SET, user);
  return found;
}

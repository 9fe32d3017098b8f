/*
 * Appends values to the end of a byte vector and copies them out again by position, with one
 * raw-byte routine behind each direction.
 */
#include "framework/plug/ByteChunk.h"

#include <bit>

static_assert(std::endian::native == std::endian::little,
              "the chunk layout is little-endian; a big-endian port must swap here");

int ByteChunk::PutBytes(const void* data, int size) {
  if (size > 0) {
    const auto* p = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), p, p + size);
  }
  return Size();
}

int ByteChunk::Put(int32_t v) { return PutBytes(&v, sizeof v); }
int ByteChunk::Put(double v) { return PutBytes(&v, sizeof v); }

int ByteChunk::GetBytes(void* out, int size, int pos) const {
  // Subtracting pos avoids overflowing pos + size. With 10 bytes, reading 4 at 8 compares 4 with 2
  // and fails.
  if (pos < 0 || size < 0 || size > Size() - pos) return -1;
  if (size > 0) std::memcpy(out, mBytes.data() + pos, static_cast<size_t>(size));
  return pos + size;
}

int ByteChunk::Get(int32_t* v, int pos) const { return GetBytes(v, sizeof *v, pos); }
int ByteChunk::Get(double* v, int pos) const { return GetBytes(v, sizeof *v, pos); }

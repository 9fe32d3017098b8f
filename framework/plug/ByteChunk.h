#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

// A growable byte buffer of little-endian values. Reads take a position and
// answer the position after the value, or -1 when the value would run past
// the end (the buffer is then left untouched and the output unchanged).
class ByteChunk {
 public:
  int Size() const { return static_cast<int>(mBytes.size()); }
  void Clear() { mBytes.clear(); }
  void Resize(int size) { mBytes.resize(size > 0 ? static_cast<size_t>(size) : 0, 0); }
  const uint8_t* GetBytes() const { return mBytes.data(); }
  uint8_t* GetBytes() { return mBytes.data(); }

  // Appends raw bytes; answers the new size.
  int PutBytes(const void* data, int size);
  int Put(int32_t v);
  int Put(double v);
  int PutChunk(const ByteChunk& other) { return PutBytes(other.GetBytes(), other.Size()); }

  int GetBytes(void* out, int size, int pos) const;
  int Get(int32_t* v, int pos) const;
  int Get(double* v, int pos) const;

  bool operator==(const ByteChunk& o) const { return mBytes == o.mBytes; }

 private:
  std::vector<uint8_t> mBytes;
};

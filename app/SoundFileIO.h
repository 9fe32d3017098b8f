#pragma once
#include <sndfile.h>

#include <vector>

// libsndfile's virtual I/O over a file descriptor, a quarter of a megabyte
// at a time. Left to itself libsndfile reads and writes a file a few
// kilobytes per system call, and over a long file those calls cost more than
// the copying. Seeks (a header rewritten at the end) and reads after writes
// are served as a plain descriptor would serve them. The descriptor must be
// a regular file's (reads and writes go to explicit offsets); it stays its
// owner's to close.
class SoundFileIO {
 public:
  explicit SoundFileIO(int fd);
  SoundFileIO(const SoundFileIO&) = delete;
  SoundFileIO& operator=(const SoundFileIO&) = delete;

  // For sf_open_virtual, with this object as its user data.
  SF_VIRTUAL_IO* Callbacks();
  // Writes out what is gathered: false when a write to the file has failed,
  // now or before (as on a full disk). Writes not flushed are dropped with
  // the object.
  bool Flush();
  bool Failed() const { return mFailed; }
  int FailedErrno() const { return mError; }  // the failed write's errno

 private:
  static sf_count_t FileLength(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t Read(void* to, sf_count_t bytes, void* self);
  static sf_count_t Write(const void* from, sf_count_t bytes, void* self);
  static sf_count_t Tell(void* self);

  int mFd;
  SF_VIRTUAL_IO mCallbacks{};
  std::vector<char> mBuffer;
  sf_count_t mOffset = 0;  // where the next read or write goes
  sf_count_t mStart = 0;   // the file offset of the buffer's first byte
  size_t mFill = 0;        // bytes the buffer holds
  bool mDirty = false;     // the buffer holds writes not yet in the file
  bool mFailed = false;    // a write to the file failed
  int mError = 0;
};

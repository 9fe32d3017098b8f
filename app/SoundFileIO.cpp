/*
 * Gathers libsndfile's small reads and writes in one buffer and moves them with pread and pwrite.
 * The buffer holds either bytes read or writes still pending, told apart by mDirty, and covers the
 * file from mStart for mFill bytes. Seek moves only mOffset; Read and Write then compare it with
 * that range and flush or refill as needed. The owner has to call Flush at the end.
 */
#include "app/SoundFileIO.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
constexpr size_t kBufferBytes = size_t(1) << 18;
}

SoundFileIO::SoundFileIO(int fd) : mFd(fd), mBuffer(kBufferBytes) {
  mCallbacks.get_filelen = FileLength;
  mCallbacks.seek = Seek;
  mCallbacks.read = Read;
  mCallbacks.write = Write;
  mCallbacks.tell = Tell;
}

SF_VIRTUAL_IO* SoundFileIO::Callbacks() { return &mCallbacks; }

bool SoundFileIO::Flush() {
  if (mDirty) {
    // pwrite may take only part of the bytes, so the loop goes on from where it stopped.
    for (size_t done = 0; done < mFill;) {
      const ssize_t n = pwrite(mFd, mBuffer.data() + done, mFill - done, off_t(mStart) + off_t(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        mFailed = true;
        // A write of zero bytes sets no errno, so it is recorded as a full disk.
        mError = n < 0 ? errno : ENOSPC;
        break;
      }
      done += size_t(n);
    }
  }
  // The buffer is emptied even after a failure, and mFailed is never cleared, so each later Flush
  // returns false too.
  mDirty = false;
  mFill = 0;
  return !mFailed;
}

sf_count_t SoundFileIO::FileLength(void* self) {
  auto* io = static_cast<SoundFileIO*>(self);
  struct stat st {};
  const sf_count_t onDisk = fstat(io->mFd, &st) == 0 ? sf_count_t(st.st_size) : 0;
  // Pending writes may reach past the end on disk, and libsndfile must see the length they will
  // give.
  return io->mDirty ? std::max(onDisk, io->mStart + sf_count_t(io->mFill)) : onDisk;
}

sf_count_t SoundFileIO::Seek(sf_count_t offset, int whence, void* self) {
  auto* io = static_cast<SoundFileIO*>(self);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to = io->mOffset + offset;
  if (whence == SEEK_END) to = FileLength(self) + offset;
  if (to < 0) return -1;
  io->mOffset = to;
  return to;
}

sf_count_t SoundFileIO::Tell(void* self) { return static_cast<SoundFileIO*>(self)->mOffset; }

sf_count_t SoundFileIO::Read(void* to, sf_count_t bytes, void* self) {
  auto* io = static_cast<SoundFileIO*>(self);
  // Pending writes go out first, since a refill would overwrite them and pread would not see them.
  if (io->mDirty && !io->Flush()) return 0;
  char* out = static_cast<char*>(to);
  sf_count_t done = 0;
  while (done < bytes) {
    const sf_count_t end = io->mStart + sf_count_t(io->mFill);
    if (io->mOffset >= io->mStart && io->mOffset < end) {
      const size_t n = size_t(std::min(bytes - done, end - io->mOffset));
      std::memcpy(out + done, io->mBuffer.data() + (io->mOffset - io->mStart), n);
      done += sf_count_t(n);
      io->mOffset += sf_count_t(n);
      continue;
    }
    io->mStart = io->mOffset;
    io->mFill = 0;
    ssize_t n;
    do n = pread(io->mFd, io->mBuffer.data(), io->mBuffer.size(), off_t(io->mStart));
    while (n < 0 && errno == EINTR);
    if (n <= 0) break;
    io->mFill = size_t(n);
  }
  return done;
}

sf_count_t SoundFileIO::Write(const void* from, sf_count_t bytes, void* self) {
  auto* io = static_cast<SoundFileIO*>(self);
  const char* in = static_cast<const char*>(from);
  // Only writes that carry on where the buffered ones end are gathered.
  if (!io->mDirty || io->mOffset != io->mStart + sf_count_t(io->mFill)) {
    if (!io->Flush()) return 0;
    // The flush has emptied the buffer, bytes read included, so gathering restarts at the current
    // offset.
    io->mStart = io->mOffset;
    io->mDirty = true;
  }
  sf_count_t done = 0;
  while (done < bytes) {
    const size_t n = std::min(size_t(bytes - done), io->mBuffer.size() - io->mFill);
    std::memcpy(io->mBuffer.data() + io->mFill, in + done, n);
    io->mFill += n;
    done += sf_count_t(n);
    io->mOffset += sf_count_t(n);
    if (io->mFill == io->mBuffer.size()) {
      // The last piece is not counted as written: with 262000 bytes held, a 1000-byte write copies
      // 144, fills the buffer and returns 0 if the flush fails.
      if (!io->Flush()) return done - sf_count_t(n);
      io->mStart = io->mOffset;
      io->mDirty = true;
    }
  }
  return done;
}

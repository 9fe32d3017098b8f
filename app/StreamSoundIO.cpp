/*
 * Lets libsndfile read a forward-only descriptor as if it could seek. Seek just records an offset;
 * Read serves it from the head or the window and calls ReadMore when the bytes wanted are still to
 * come. ReadMore is the one place that touches the descriptor, and mArrived counts what it has
 * taken.
 */
#include "app/StreamSoundIO.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

StreamSoundIO::StreamSoundIO(int fd) : mFd(fd), mWindow(kWindowBytes) {
  mHead.reserve(kHeadBytes);
  mCallbacks.get_filelen = FileLength;
  mCallbacks.seek = Seek;
  mCallbacks.read = Read;
  mCallbacks.write = Write;
  mCallbacks.tell = Tell;
}

sf_count_t StreamSoundIO::FileLength(void*) { return SF_COUNT_MAX; }

sf_count_t StreamSoundIO::Seek(sf_count_t offset, int whence, void* self) {
  auto* io = static_cast<StreamSoundIO*>(self);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to = io->mOffset + offset;
  // From the end of a stream whose end is not known: nowhere to go.
  if (whence == SEEK_END) return -1;
  if (to < 0) return -1;
  // Any offset from zero up is accepted here, even one that cannot be served; Read answers that
  // with a short count.
  io->mOffset = to;
  return to;
}

sf_count_t StreamSoundIO::Tell(void* self) { return static_cast<StreamSoundIO*>(self)->mOffset; }

sf_count_t StreamSoundIO::Write(const void*, sf_count_t, void*) { return 0; }

bool StreamSoundIO::ReadMore() {
  // Once the end or an error has been met, the descriptor is not read again.
  if (mEnded) return false;
  char* to;
  size_t room;
  const bool intoHead = mArrived < sf_count_t(kHeadBytes);
  if (intoHead) {
    const size_t had = mHead.size();
    mHead.resize(kHeadBytes);
    to = mHead.data() + had;
    room = kHeadBytes - had;
  } else {
    // The window is replaced whole, so bytes between the head and the new mWindowStart can no
    // longer be read.
    mWindowStart = mArrived;
    mWindowFill = 0;
    to = mWindow.data();
    room = mWindow.size();
  }
  ssize_t n;
  do n = ::read(mFd, to, room);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    if (n < 0) mError = errno;
    mEnded = true;
    n = 0;
  }
  // A pipe may give less than was asked for, so the head is cut back to the bytes that really
  // arrived; Read relies on its size.
  if (intoHead) mHead.resize(size_t(mArrived) + size_t(n));
  else mWindowFill = size_t(n);
  mArrived += n;
  return n > 0;
}

sf_count_t StreamSoundIO::Read(void* to, sf_count_t bytes, void* self) {
  auto* io = static_cast<StreamSoundIO*>(self);
  char* out = static_cast<char*>(to);
  sf_count_t done = 0;
  while (done < bytes) {
    const sf_count_t at = io->mOffset;
    const char* from = nullptr;
    sf_count_t available = 0;
    if (at < sf_count_t(io->mHead.size())) {
      from = io->mHead.data() + at;
      available = sf_count_t(io->mHead.size()) - at;
    } else if (at >= io->mWindowStart && at < io->mWindowStart + sf_count_t(io->mWindowFill)) {
      from = io->mWindow.data() + (at - io->mWindowStart);
      available = io->mWindowStart + sf_count_t(io->mWindowFill) - at;
    }
    if (from) {
      const size_t n = size_t(std::min(bytes - done, available));
      std::memcpy(out + done, from, n);
      done += sf_count_t(n);
      io->mOffset += sf_count_t(n);
      continue;
    }
    // Next in order, or ahead but among the first bytes: read on.
    const bool next = at == io->mArrived;
    // With 4096 bytes arrived, a read at 10000 reads on until the head covers it, while one at 2
    // MiB stops at once and takes nothing from the stream.
    const bool aheadInHead = at > io->mArrived && at < sf_count_t(kHeadBytes);
    if (!(next || aheadInHead) || !io->ReadMore()) break;
  }
  return done;
}

#include "app/StreamSoundIO.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/plug/UnnamedFile.h"

namespace {

// One read from the descriptor takes at most half the window, so the other
// half, the bytes read just before, is still there after it.
constexpr size_t kMostPerRead = StreamSoundIO::kWindowBytes / 2;
// How far ahead a read may read on: everything it passes over stays within
// reach, in the kept start or in the window that the last read leaves.
constexpr sf_count_t kReadOnBelow = StreamSoundIO::kKeptBytes + sf_count_t(kMostPerRead);

}  // namespace

StreamSoundIO::StreamSoundIO(int fd) : mFd(fd), mWindow(kWindowBytes) {
  mCallbacks.get_filelen = FileLength;
  mCallbacks.seek = Seek;
  mCallbacks.read = Read;
  mCallbacks.write = Write;
  mCallbacks.tell = Tell;
}

StreamSoundIO::~StreamSoundIO() {
  if (mKeptFd >= 0) ::close(mKeptFd);
}

std::string StreamSoundIO::Failure() const {
  if (mError) return std::strerror(mError);
  return mKeepFailure;
}

std::string StreamSoundIO::OutOfReach() const {
  if (!mOutOfReach) return {};
  const std::string bound = std::to_string(kKeptBytes >> 20) + " MiB";
  return "more than " + bound + " of the stream comes before its audio, and a stream is read back " +
         "only within its first " + bound + " (a file has no such limit)";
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

bool StreamSoundIO::KeepStart() {
  const sf_count_t upTo = std::min(kKeptBytes, mArrived);
  if (mKept >= upTo) return true;
  if (mKeptFd < 0) {
    mKeptFolder = TemporaryFolder();
    mKeptFd = OpenUnnamedFile(mKeptFolder);
    if (mKeptFd < 0) {
      mKeepFailure = "no temporary file in '" + mKeptFolder + "': " + std::strerror(errno);
      return false;
    }
  }
  while (mKept < upTo) {
    const size_t at = size_t(mKept % sf_count_t(kWindowBytes));
    const size_t piece = size_t(std::min(upTo - mKept, sf_count_t(kWindowBytes - at)));
    ssize_t n;
    do n = ::pwrite(mKeptFd, mWindow.data() + at, piece, mKept);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
      mKeepFailure =
          "cannot keep the stream's start in '" + mKeptFolder + "': " + std::strerror(n < 0 ? errno : ENOSPC);
      return false;
    }
    mKept += n;
  }
  return true;
}

bool StreamSoundIO::ReadMore() {
  if (mEnded || !mKeepFailure.empty()) return false;
  // The read may overwrite the oldest half of the window: what of the kept
  // start is there must be in the file first. Written as far as the window
  // goes, so that the file takes a write per half window, not per read.
  if (mKept < std::min(kKeptBytes, mArrived - sf_count_t(kMostPerRead)) && !KeepStart()) return false;
  const size_t at = size_t(mArrived % sf_count_t(kWindowBytes));
  const size_t first = std::min(kMostPerRead, kWindowBytes - at);
  iovec pieces[2] = {{mWindow.data() + at, first}, {mWindow.data(), kMostPerRead - first}};
  ssize_t n;
  do n = ::readv(mFd, pieces, pieces[1].iov_len ? 2 : 1);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    if (n < 0) mError = errno;
    mEnded = true;
    return false;
  }
  mArrived += n;
  return true;
}

size_t StreamSoundIO::CopyInReach(char* to, size_t bytes) {
  const sf_count_t at = mOffset;
  const sf_count_t windowStart = std::max<sf_count_t>(0, mArrived - sf_count_t(kWindowBytes));
  if (at >= windowStart && at < mArrived) {
    const size_t from = size_t(at % sf_count_t(kWindowBytes));
    const size_t n = std::min({bytes, size_t(mArrived - at), kWindowBytes - from});
    std::memcpy(to, mWindow.data() + from, n);
    return n;
  }
  if (at < mKept) {
    ssize_t n;
    do n = ::pread(mKeptFd, to, size_t(std::min(sf_count_t(bytes), mKept - at)), at);
    while (n < 0 && errno == EINTR);
    if (n > 0) return size_t(n);
    mKeepFailure = "cannot read the stream's start back from '" + mKeptFolder + "': " +
                   std::strerror(n < 0 ? errno : EIO);
  }
  return 0;
}

sf_count_t StreamSoundIO::Read(void* to, sf_count_t bytes, void* self) {
  auto* io = static_cast<StreamSoundIO*>(self);
  char* out = static_cast<char*>(to);
  sf_count_t done = 0;
  while (done < bytes && io->mKeepFailure.empty()) {
    const size_t n = io->CopyInReach(out + done, size_t(bytes - done));
    if (n > 0) {
      done += sf_count_t(n);
      io->mOffset += sf_count_t(n);
      continue;
    }
    const sf_count_t at = io->mOffset;
    // Next in order, or ahead where all that is read on to stays in reach.
    const bool readOn = at == io->mArrived || (at > io->mArrived && at < kReadOnBelow);
    if (!readOn) {
      io->mOutOfReach = true;
      break;
    }
    if (!io->ReadMore()) break;
  }
  return done;
}

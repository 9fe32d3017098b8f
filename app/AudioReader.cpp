#include "app/AudioReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/SoundFileErrors.h"

namespace {

sf_count_t ReadSome(SNDFILE* f, float* to, sf_count_t frames) { return sf_readf_float(f, to, frames); }
sf_count_t ReadSome(SNDFILE* f, double* to, sf_count_t frames) { return sf_readf_double(f, to, frames); }

}  // namespace

AudioReader::~AudioReader() { Close(); }

void AudioReader::Close() {
  if (mFile) sf_close(mFile);
  mFile = nullptr;
  mIO.reset();
  if (mFd >= 0) close(mFd);
  mFd = -1;
}

bool AudioReader::Open(const std::string& path, std::string& error) {
  Close();
  mPath = path;
  mInfo = {};
  mRead = 0;
  // A regular file is read in large pieces; a pipe or a device is
  // left to libsndfile, which knows how to read what cannot seek.
  mFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (mFd < 0 || fstat(mFd, &st) != 0) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    Close();
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "cannot read '" + path + "': it is a folder";
    Close();
    return false;
  }
  if (S_ISREG(st.st_mode)) {
    mIO = std::make_unique<SoundFileIO>(mFd);
    mFile = sf_open_virtual(mIO->Callbacks(), SFM_READ, &mInfo, mIO.get());
  } else {
    mFile = sf_open_fd(mFd, SFM_READ, &mInfo, SF_FALSE);
  }
  if (!mFile) {
    error = "cannot read '" + path + "': " + SoundFileReason(nullptr);
    Close();
    return false;
  }
  if (mInfo.channels < 1 || mInfo.channels > 2) {
    error = "'" + path + "' has " + std::to_string(mInfo.channels) +
            " channels; only mono and stereo files can be processed";
    Close();
    return false;
  }
  // libsndfile gives the largest count for a stream whose header leaves the
  // length open.
  mKnownLength = mInfo.frames >= 0 && mInfo.frames != SF_COUNT_MAX;
  return true;
}

bool AudioReader::HoldsMoreThanFloat() const {
  switch (mInfo.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ALAC_32: return true;
    default: return false;
  }
}

long AudioReader::Read(float* interleaved, long frames, std::string& error) {
  return ReadFrames(interleaved, frames, error);
}

long AudioReader::Read(double* interleaved, long frames, std::string& error) {
  return ReadFrames(interleaved, frames, error);
}

template <typename Sample>
long AudioReader::ReadFrames(Sample* interleaved, long frames, std::string& error) {
  if (!mFile) return -1;
  long got = 0;
  while (got < frames) {
    const sf_count_t n = ReadSome(mFile, interleaved + got * mInfo.channels, frames - got);
    if (n <= 0) break;
    got += long(n);
  }
  mRead += got;
  if (got < frames) {
    if (sf_error(mFile) != SF_ERR_NO_ERROR) {
      error = "cannot read '" + mPath + "': " + SoundFileReason(mFile);
      return -1;
    }
    if (mKnownLength && mRead != mInfo.frames) {
      error = "'" + mPath + "' ends early (read " + std::to_string(mRead) + " of " +
              std::to_string(mInfo.frames) + " frames)";
      return -1;
    }
  }
  return got;
}

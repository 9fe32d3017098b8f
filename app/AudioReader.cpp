#include "app/AudioReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/DecoderMessagesMuted.h"
#include "app/SoundFileErrors.h"
#include "framework/plug/StandardDescriptors.h"

namespace {

sf_count_t ReadSome(SNDFILE* f, float* to, sf_count_t frames) { return sf_readf_float(f, to, frames); }
sf_count_t ReadSome(SNDFILE* f, double* to, sf_count_t frames) { return sf_readf_double(f, to, frames); }

// The formats whose frame count libsndfile works out from the bit rate or
// the last page's position rather than reads from the header.
bool LengthIsEstimated(int format) {
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG || (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG)
    return true;
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III: return true;
    default: return false;
  }
}

// Why libsndfile could not open a stream: the stream failed it, or what
// the header pointed to lay out of the stream's reach, or libsndfile's own
// reason.
std::string StreamOpenFailure(const StreamSoundIO& stream) {
  if (!stream.Failure().empty()) return stream.Failure();
  if (!stream.OutOfReach().empty()) return stream.OutOfReach();
  return UnreadableSoundFileReason();
}

}  // namespace

AudioReader::~AudioReader() { Close(); }

void AudioReader::Close() {
  if (mFile) sf_close(mFile);
  mFile = nullptr;
  mIO.reset();
  mStream.reset();
  if (mFd >= 0) close(mFd);
  mFd = -1;
}

bool AudioReader::Open(const std::string& path, std::string& error) {
  Close();
  mPath = path;
  mInfo = {};
  mRead = 0;
  if (const int closed = ClosedStandardDescriptorNamed(path); closed >= 0) {
    error = "cannot read '" + path + "': descriptor " + std::to_string(closed) + " is not open";
    return false;
  }
  // A regular file is read in large pieces; a pipe or a device through a
  // reader that keeps the stream's start for the seeks libsndfile makes
  // there.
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
  const bool regular = S_ISREG(st.st_mode);
  DecoderMessagesMuted muted;
  if (regular) {
    mIO = std::make_unique<SoundFileIO>(mFd);
    mFile = sf_open_virtual(mIO->Callbacks(), SFM_READ, &mInfo, mIO.get());
  } else {
    mStream = std::make_unique<StreamSoundIO>(mFd);
    mFile = sf_open_virtual(mStream->Callbacks(), SFM_READ, &mInfo, mStream.get());
  }
  if (!mFile) {
    error = "cannot read '" + path + "': " + (mStream ? StreamOpenFailure(*mStream) : UnreadableSoundFileReason());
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
  // length open. A stream's header can only bound its length: an encoder
  // writing to a pipe cannot go back to fill it in, and puts the largest
  // it can hold (sox) or none. A compressed format's count is libsndfile's
  // estimate.
  const bool given = mInfo.frames >= 0 && mInfo.frames != SF_COUNT_MAX;
  mEstimated = given && (!regular || LengthIsEstimated(mInfo.format));
  mKnownLength = given && !mEstimated;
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
  {
    DecoderMessagesMuted muted;
    while (got < frames) {
      const sf_count_t n = ReadSome(mFile, interleaved + got * mInfo.channels, frames - got);
      if (n <= 0) break;
      got += long(n);
    }
  }
  mRead += got;
  if (got < frames) {
    if (mStream && !mStream->Failure().empty()) {
      error = "cannot read '" + mPath + "': " + mStream->Failure();
      return -1;
    }
    // A stream cut off in the middle of a frame (an encoder stopped) ends
    // in an error of the decoder once the last bytes are in: what decoded
    // before is what the stream holds.
    const bool cutStream = mStream && mStream->Ended();
    if (sf_error(mFile) != SF_ERR_NO_ERROR && !cutStream) {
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

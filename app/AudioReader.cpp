#include "app/AudioReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/DecoderMessagesMuted.h"
#include "app/SoundFileErrors.h"
#include "framework/plug/StandardDescriptors.h"

namespace {

sf_count_t ReadSome(SNDFILE* f, float* to, sf_count_t frames) { return sf_readf_float(f, to, frames); }
sf_count_t ReadSome(SNDFILE* f, double* to, sf_count_t frames) { return sf_readf_double(f, to, frames); }

// libsndfile works a length out as what follows the first sample where a
// header says the samples run to the end (an AU's or a CAF's unknown size,
// an AIFF sound chunk of size 0), and gives the largest count for a FLAC
// stream's open length. Seen unbounded, that is far beyond any header's
// own count (a 32-bit field's 2^32 frames, or a 64-bit one's realistic
// files): it means "to the end".
constexpr sf_count_t kToTheEnd = sf_count_t(1) << 56;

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

// The bytes of one sample in the encodings whose samples each take the
// same bytes, one after another: these read as raw data just as they do
// in their container. 0 for the others (ADPCM, GSM and the like, whose
// blocks the container lays out).
int SampleBytes(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return 0;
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
  CloseFile();
  mView.reset();
  mIO.reset();
  mStream.reset();
  mBase = nullptr;
  mBaseUser = nullptr;
  if (mFd >= 0) close(mFd);
  mFd = -1;
}

void AudioReader::CloseFile() {
  if (mFile) sf_close(mFile);
  mFile = nullptr;
}

bool AudioReader::OpenThrough(SF_VIRTUAL_IO* io, void* user, SF_INFO& info) {
  CloseFile();
  io->seek(0, SEEK_SET, user);
  mFile = sf_open_virtual(io, SFM_READ, &info, user);
  return mFile != nullptr;
}

bool AudioReader::Open(const std::string& path, std::string& error) {
  Close();
  mPath = path;
  mInfo = {};
  mFormat = 0;
  mDataStart = mDataBytes = -1;
  mPromised = mExpected = -1;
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
    mBase = mIO->Callbacks();
    mBaseUser = mIO.get();
  } else {
    mStream = std::make_unique<StreamSoundIO>(mFd);
    mBase = mStream->Callbacks();
    mBaseUser = mStream.get();
  }
  auto refused = [&] {
    error = "cannot read '" + path + "': " + (mStream ? StreamOpenFailure(*mStream) : UnreadableSoundFileReason());
    Close();
    return false;
  };
  const SampleDataHeader header = ReadSampleDataHeader(mBase, mBaseUser, mMarks);
  if (!OpenThrough(mBase, mBaseUser, mInfo)) return refused();
  if (mInfo.channels < 1 || mInfo.channels > 2) {
    error = "'" + path + "' has " + std::to_string(mInfo.channels) +
            " channels; only mono and stereo files can be processed";
    Close();
    return false;
  }
  mFormat = mInfo.format;
  const bool counted = mInfo.frames >= 0 && mInfo.frames < kToTheEnd;
  if (LengthIsEstimated(mFormat)) {
    mExpected = counted && regular ? mInfo.frames : -1;  // a stream's estimate has no file length to go by
    return true;
  }
  // A regular file is read as the same bytes from a pipe are: libsndfile
  // cuts a header's length to the file's, which would pass a file cut
  // short off as whole. What the file holds stays the count to expect.
  const long long held = regular && counted ? mInfo.frames : -1;
  if (regular) {
    CloseFile();
    mView = std::make_unique<SoundIOView>(mBase, mBaseUser, 0, true);
    if (!OpenThrough(mView->Callbacks(), mView.get(), mInfo)) return refused();
  }
  const bool toTheEnd = mInfo.frames < 0 || mInfo.frames >= kToTheEnd;
  const int sampleBytes = SampleBytes(mFormat);
  if (toTheEnd) {
    mExpected = held;
    return true;
  }
  if (header.found && header.lengthOpen) {
    // libsndfile stops at the mark, a cut stream's length; past it the
    // samples go on in the same encoding, read as raw data to the end.
    if (sampleBytes == 0) {
      error = "cannot read '" + path +
              "': its header leaves the length open (as a stream's does), and its sample "
              "encoding cannot be read on to the stream's end";
      Close();
      return false;
    }
    SF_INFO raw{};
    raw.samplerate = mInfo.samplerate;
    raw.channels = mInfo.channels;
    raw.format = SF_FORMAT_RAW | (mFormat & SF_FORMAT_SUBMASK) | header.endian;
    CloseFile();  // before the view it reads through goes
    mView = std::make_unique<SoundIOView>(mBase, mBaseUser, header.start, !regular);
    if (!OpenThrough(mView->Callbacks(), mView.get(), raw)) return refused();
    mInfo.frames = raw.frames;
    mExpected = regular ? raw.frames : -1;
    return true;
  }
  mPromised = mExpected = mInfo.frames;
  if (header.found) {
    mDataStart = header.start;
    mDataBytes = header.bytes;
  } else if (sampleBytes > 0) {
    mDataStart = mBase->tell(mBaseUser);
  }
  return true;
}

bool AudioReader::HoldsMoreThanFloat() const {
  switch (mFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ALAC_32: return true;
    default: return false;
  }
}

bool AudioReader::NothingFollows() {
  const sf_count_t at = mBase->tell(mBaseUser);
  char byte;
  const sf_count_t n = mBase->read(&byte, 1, mBaseUser);
  mBase->seek(at, SEEK_SET, mBaseUser);
  return n == 0;
}

bool AudioReader::EndsInTheLastFrame() {
  const sf_count_t frameBytes = sf_count_t(SampleBytes(mFormat)) * mInfo.channels;
  if (mDataStart < 0 || frameBytes == 0 || mRead != mPromised - 1) return false;
  return mBase->tell(mBaseUser) - mDataStart > mRead * frameBytes;
}

long long AudioReader::FramesThatArrived() {
  if (SampleBytes(mFormat) > 0 || mDataStart < 0 || mDataBytes <= 0) return mRead;
  const sf_count_t arrived = mBase->tell(mBaseUser) - mDataStart;
  if (arrived >= mDataBytes) return mRead;
  return std::min(mRead, (long long)(double(mPromised) * double(arrived) / double(mDataBytes)));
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
    // The decoder has stopped. Where bytes follow, it stopped at damage
    // (or, with no error, short of the length the header gives); where
    // none do, the bytes ended, and an error is the last frame cut off.
    const bool atEnd = NothingFollows();
    const bool failed = sf_error(mFile) != SF_ERR_NO_ERROR;
    const long long arrived = atEnd ? FramesThatArrived() : mRead;
    const bool endsShort = mPromised >= 0 && arrived < mPromised && !EndsInTheLastFrame();
    if ((failed || endsShort) && !atEnd) {
      error = "'" + mPath + "' is damaged at frame " + std::to_string(mRead);
      return -1;
    }
    if (endsShort) {
      error = "'" + mPath + "' ends early (read " + std::to_string(arrived) + " of " +
              std::to_string(mPromised) + " frames)";
      return -1;
    }
  }
  return got;
}

#include "app/AudioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/SoundFileErrors.h"

namespace {

enum class Direct { kSeekableDevice, kPipe, kInOrder };

// What a target written directly takes: libsndfile's own writes with their
// seeks (a device that seeks), what libsndfile streams to a pipe or a
// socket, or only bytes in order from where it stands.
Direct DirectKind(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Direct::kInOrder;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return Direct::kPipe;
  if ((S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && ::lseek(fd, 0, SEEK_CUR) >= 0)
    return Direct::kSeekableDevice;
  return Direct::kInOrder;
}

// The formats whose stream needs no length in its header, which libsndfile
// writes to a pipe as they come. It writes others to a pipe too, but with a
// length that says nothing (an AIFF of no frames, an MP3 whose first frame
// gives the length of its first few), or refuses them.
bool StreamsInOrder(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_FLAC:
    case SF_FORMAT_OGG:
    case SF_FORMAT_AU:
    case SF_FORMAT_RAW: return true;
    default: return false;
  }
}

// libsndfile on a copy of the descriptor, which it closes: a refused open
// closes the descriptor it was given, whatever it was told.
SNDFILE* OpenOnCopy(int fd, SF_INFO& info) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  SNDFILE* sound = sf_open_fd(copy, SFM_WRITE, &info, SF_TRUE);
  if (!sound && ::fcntl(copy, F_GETFD) >= 0) ::close(copy);
  return sound;
}

sf_count_t WriteSome(SNDFILE* f, const float* from, sf_count_t n) { return sf_writef_float(f, from, n); }
sf_count_t WriteSome(SNDFILE* f, const double* from, sf_count_t n) { return sf_writef_double(f, from, n); }
}  // namespace

AudioWriter::~AudioWriter() { Abandon(); }

void AudioWriter::Abandon() {
  if (mSound) sf_close(mSound);
  mSound = nullptr;
  mIO.reset();
  mFinished = false;
  mFile.Abandon();
}

bool AudioWriter::Open(const std::string& path, int format, int channels, int sampleRate,
                       std::string& error) {
  Abandon();
  mPath = path;
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = sampleRate;
  info.format = format;
  if (!sf_format_check(&info)) {
    error = "cannot write '" + path + "': the input's format cannot be written";
    return false;
  }
  if (!mFile.Open(path, error)) return false;
  // The descriptor stays the ReplacingFile's: libsndfile only borrows it.
  // A temporary file takes its writes gathered into large pieces. A device
  // that seeks (a null device) takes them as libsndfile makes them, and so
  // does a pipe in a format that streams (FLAC, Ogg, AU); for the
  // others, whose header is completed at the end, and for a target that
  // must be written in order from where it stands (a descriptor the caller
  // opened on a file, perhaps appending), the file is made in full in a
  // temporary file and copied through at the end.
  bool spooled = false;
  if (mFile.WritesDirectly()) {
    const Direct kind = DirectKind(mFile.Descriptor());
    if (kind == Direct::kSeekableDevice || (kind == Direct::kPipe && StreamsInOrder(format)))
      mSound = OpenOnCopy(mFile.Descriptor(), info);
    if (!mSound && kind != Direct::kSeekableDevice) {
      if (!mFile.Spool(error)) return false;
      spooled = true;
    }
  }
  if (!mFile.WritesDirectly() || spooled) {
    mIO = std::make_unique<SoundFileIO>(mFile.Descriptor());
    mSound = sf_open_virtual(mIO->Callbacks(), SFM_WRITE, &info, mIO.get());
  }
  if (!mSound) {
    error = mFile.Failure(SoundFileReason(nullptr));
    Abandon();
    return false;
  }
  sf_command(mSound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return true;
}

bool AudioWriter::Write(const float* interleaved, long frames, std::string& error) {
  return WriteFrames(interleaved, frames, error);
}

bool AudioWriter::Write(const double* interleaved, long frames, std::string& error) {
  return WriteFrames(interleaved, frames, error);
}

template <typename Sample>
bool AudioWriter::WriteFrames(const Sample* interleaved, long frames, std::string& error) {
  if (!mSound) {
    error = "cannot write '" + mPath + "': the file is not open";
    return false;
  }
  if (WriteSome(mSound, interleaved, frames) != frames) {
    error = mIO && mIO->Failed() ? mFile.DescriptorFailure(std::strerror(mIO->FailedErrno()))
                                 : mFile.Failure(SoundFileReason(mSound));
    Abandon();
    return false;
  }
  return true;
}

bool AudioWriter::Finish(std::string& error) {
  if (mFinished) return true;
  if (!mSound) {
    error = "cannot write '" + mPath + "': the file is not open";
    return false;
  }
  // Closing writes the header's lengths; a failure there is a failed write.
  const int closed = sf_close(mSound);
  mSound = nullptr;
  if (closed != 0) {
    error = mFile.Failure(sf_error_number(closed));
    Abandon();
    return false;
  }
  if (mIO && !mIO->Flush()) {
    error = mFile.DescriptorFailure(std::strerror(mIO->FailedErrno()));
    Abandon();
    return false;
  }
  mFinished = mFile.Finish(error);
  return mFinished;
}

bool AudioWriter::Commit(std::string& error) {
  const bool committed = Finish(error) && mFile.Commit(error);
  mFinished = false;
  return committed;
}

bool WriteAudio(const std::string& path, const Audio& audio, std::string& error) {
  AudioWriter w;
  return w.Open(path, audio.format, audio.channels, audio.sampleRate, error) &&
         w.Write(audio.samples.data(), audio.Frames(), error) && w.Commit(error);
}

#include "app/AudioFile.h"

#include <cerrno>
#include <cstring>

#include "app/SoundFileErrors.h"

namespace {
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
  // A temporary file takes its writes gathered into large pieces; a device
  // or a pipe, which cannot seek, takes them as libsndfile makes them.
  if (mFile.WritesDirectly()) {
    mSound = sf_open_fd(mFile.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  } else {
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
    error = mFile.Failure(mIO && mIO->Failed() ? std::strerror(mIO->FailedErrno())
                                               : SoundFileReason(mSound));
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
    error = mFile.Failure(std::strerror(mIO->FailedErrno()));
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

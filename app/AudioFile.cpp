#include "app/AudioFile.h"

#include "app/SoundFileErrors.h"

bool ReadAudio(const std::string& path, Audio& audio, std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    error = "cannot read '" + path + "': " + SoundFileReason(nullptr);
    return false;
  }
  if (info.channels < 1 || info.channels > 2) {
    error = "'" + path + "' has " + std::to_string(info.channels) +
            " channels; only mono and stereo files can be processed";
    sf_close(f);
    return false;
  }
  audio.channels = info.channels;
  audio.sampleRate = info.samplerate;
  audio.format = info.format;
  audio.samples.assign(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels), 0.0f);
  const sf_count_t got = sf_readf_float(f, audio.samples.data(), info.frames);
  sf_close(f);
  if (got != info.frames) {
    error = "'" + path + "' ends early (read " + std::to_string(got) + " of " +
            std::to_string(info.frames) + " frames)";
    return false;
  }
  return true;
}

AudioWriter::~AudioWriter() { Abandon(); }

void AudioWriter::Abandon() {
  if (mSound) sf_close(mSound);
  mSound = nullptr;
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
  mSound = sf_open_fd(mFile.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!mSound) {
    error = mFile.Failure(SoundFileReason(nullptr));
    Abandon();
    return false;
  }
  sf_command(mSound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return true;
}

bool AudioWriter::Write(const float* interleaved, long frames, std::string& error) {
  if (!mSound) {
    error = "cannot write '" + mPath + "': the file is not open";
    return false;
  }
  if (sf_writef_float(mSound, interleaved, frames) != frames) {
    error = mFile.Failure(SoundFileReason(mSound));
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

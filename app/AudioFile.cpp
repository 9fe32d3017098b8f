#include "app/AudioFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool ReadAudio(const std::string& path, Audio& audio, std::string& error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    error = "cannot read '" + path + "': " + sf_strerror(nullptr);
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
  if (mFile) sf_close(mFile);
  mFile = nullptr;
  if (!mTempPath.empty()) std::remove(mTempPath.c_str());
  mTempPath.clear();
}

bool AudioWriter::Open(const std::string& path, int format, int channels, int sampleRate,
                       std::string& error) {
  Abandon();
  mPath = path;
  std::string temp = path + ".partial-XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  mTempPath = temp;
  // mkstemp makes the file private; give it the mode a plain create would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = sampleRate;
  info.format = format;
  if (!sf_format_check(&info)) {
    close(fd);
    Abandon();
    error = "cannot write '" + path + "' in the input's format";
    return false;
  }
  mFile = sf_open_fd(fd, SFM_WRITE, &info, SF_TRUE);
  if (!mFile) {
    error = "cannot write '" + path + "': " + sf_strerror(nullptr);
    Abandon();
    return false;
  }
  sf_command(mFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  return true;
}

bool AudioWriter::Write(const float* interleaved, long frames, std::string& error) {
  if (!mFile) return false;
  if (sf_writef_float(mFile, interleaved, frames) != frames) {
    error = "cannot write '" + mPath + "': " + sf_strerror(mFile);
    return false;
  }
  return true;
}

bool AudioWriter::Commit(std::string& error) {
  if (!mFile) return false;
  const int closed = sf_close(mFile);
  mFile = nullptr;
  if (closed != 0 || std::rename(mTempPath.c_str(), mPath.c_str()) != 0) {
    error = "cannot write '" + mPath + "': " + std::strerror(errno);
    Abandon();
    return false;
  }
  mTempPath.clear();
  return true;
}

bool WriteAudio(const std::string& path, const Audio& audio, std::string& error) {
  AudioWriter w;
  return w.Open(path, audio.format, audio.channels, audio.sampleRate, error) &&
         w.Write(audio.samples.data(), audio.Frames(), error) && w.Commit(error);
}

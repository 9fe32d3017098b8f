#include "app/AudioFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

AudioWriter::~AudioWriter() { Abandon(); }

void AudioWriter::Abandon() {
  if (mFile) sf_close(mFile);
  mFile = nullptr;
  mIO.reset();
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
  mIO = std::make_unique<SoundFileIO>(fd);
  mFile = sf_open_virtual(mIO->Callbacks(), SFM_WRITE, &info, mIO.get());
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

bool AudioWriter::Write(const double* interleaved, long frames, std::string& error) {
  if (!mFile) return false;
  if (sf_writef_double(mFile, interleaved, frames) != frames) {
    error = "cannot write '" + mPath + "': " + sf_strerror(mFile);
    return false;
  }
  return true;
}

bool AudioWriter::Commit(std::string& error) {
  if (!mFile) return false;
  const int closed = sf_close(mFile);
  mFile = nullptr;
  const bool flushed = mIO->Close();
  if (closed != 0 || !flushed || std::rename(mTempPath.c_str(), mPath.c_str()) != 0) {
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

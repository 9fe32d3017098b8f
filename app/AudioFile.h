#pragma once
#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SoundFileIO.h"

// A whole audio file in memory: interleaved 32-bit float frames.
struct Audio {
  int channels = 0;
  int sampleRate = 0;
  int format = 0;  // libsndfile's major format and subtype
  std::vector<float> samples;
  long Frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
};

// Writes beside the destination first and renames at the end, so that a
// failed write never leaves a truncated file or destroys an existing one.
// Samples beyond full scale are clipped in integer formats and kept in float
// ones.
class AudioWriter {
 public:
  AudioWriter() = default;
  ~AudioWriter();  // abandons an unfinished file
  AudioWriter(const AudioWriter&) = delete;
  AudioWriter& operator=(const AudioWriter&) = delete;

  // Opens the temporary file in the destination's folder.
  bool Open(const std::string& path, int format, int channels, int sampleRate,
            std::string& error);
  bool Write(const float* interleaved, long frames, std::string& error);
  // 64-bit samples, for formats that hold more than 32-bit float.
  bool Write(const double* interleaved, long frames, std::string& error);
  // Closes and renames into place.
  bool Commit(std::string& error);

 private:
  void Abandon();
  std::string mPath, mTempPath;
  std::unique_ptr<SoundFileIO> mIO;  // the temporary file, written in large pieces
  SNDFILE* mFile = nullptr;
};

bool WriteAudio(const std::string& path, const Audio& audio, std::string& error);

#pragma once
#include <sndfile.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SoundFileIO.h"
#include "framework/plug/ReplacingFile.h"

// A whole audio file in memory: interleaved 32-bit float frames.
struct Audio {
  int channels = 0;
  int sampleRate = 0;
  int format = 0;  // libsndfile's major format and subtype
  std::vector<float> samples;
  long Frames() const { return channels ? static_cast<long>(samples.size()) / channels : 0; }
};

// Writes the destination through a ReplacingFile (framework/plug), so that a
// failed or interrupted write never leaves a truncated file or destroys an
// existing one, a link is written through and a device written directly.
// Every format goes to a pipe or a descriptor: one that libsndfile cannot
// write in order is made in full in an unnamed temporary file and copied
// through when the writer commits.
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
  // Completes the sound file (its header and length) and makes it durable;
  // the destination is still as it was. A run with several outputs finishes
  // them all before it commits any.
  bool Finish(std::string& error);
  // Finishes when not yet done and puts the file in the destination's place.
  bool Commit(std::string& error);
  // The destination is a pipe, a device or a descriptor, written (or copied
  // to) in order rather than renamed into place.
  bool WritesDirectly() const { return mFile.WritesDirectly(); }

 private:
  void Abandon();
  template <typename Sample>
  bool WriteFrames(const Sample* interleaved, long frames, std::string& error);
  std::string mPath;
  ReplacingFile mFile;
  std::unique_ptr<SoundFileIO> mIO;  // a temporary file's writes, gathered
  SNDFILE* mSound = nullptr;
  bool mFinished = false;
};


bool WriteAudio(const std::string& path, const Audio& audio, std::string& error);

#pragma once
#include <sndfile.h>

#include <memory>
#include <string>

#include "app/SoundFileIO.h"
#include "app/StreamSoundIO.h"

// An audio file read a piece at a time, so that a file of any length needs
// no more memory than the pieces. Interleaved frames, in 32-bit float where
// float holds the file's samples exactly and in 64-bit float where it would
// round them (32-bit integer and 64-bit float files).
class AudioReader {
 public:
  AudioReader() = default;
  ~AudioReader();
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;

  // WAV, AIFF, FLAC and whatever else libsndfile reads; mono or stereo.
  // False with a one-line reason in error.
  bool Open(const std::string& path, std::string& error);

  int Channels() const { return mInfo.channels; }
  int SampleRate() const { return mInfo.samplerate; }
  int Format() const { return mInfo.format; }  // libsndfile's major format and subtype
  // The length the header gives, or -1 where it gives none (a FLAC stream
  // written through a pipe) or only bounds it (any stream read from a pipe)
  // or libsndfile estimates it (MP3, Ogg): such a file holds what it
  // holds, and renders all that decodes.
  long long Frames() const { return mKnownLength ? mInfo.frames : -1; }
  // The length to expect, for a progress report: the header's, or a
  // regular file's estimate; -1 where there is neither, and for a stream,
  // whose header only bounds it.
  long long ExpectedFrames() const { return mKnownLength || (mEstimated && !mStream) ? mInfo.frames : -1; }
  // Samples that 32-bit float would round.
  bool HoldsMoreThanFloat() const;

  // Up to frames frames; fewer only at the end. -1 with a reason when the
  // file cannot be read or holds fewer frames than its header gives (a
  // regular file of a format that gives its length, cut short).
  long Read(float* interleaved, long frames, std::string& error);
  long Read(double* interleaved, long frames, std::string& error);

 private:
  template <typename Sample>
  long ReadFrames(Sample* interleaved, long frames, std::string& error);
  void Close();
  std::string mPath;
  int mFd = -1;
  std::unique_ptr<SoundFileIO> mIO;        // a regular file's reads, gathered
  std::unique_ptr<StreamSoundIO> mStream;  // a pipe's or a device's
  SNDFILE* mFile = nullptr;
  SF_INFO mInfo{};
  bool mKnownLength = false;
  bool mEstimated = false;
  long long mRead = 0;
};

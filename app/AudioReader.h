#pragma once
#include <sndfile.h>

#include <memory>
#include <string>

#include "app/SampleDataHeader.h"
#include "app/SoundFileIO.h"
#include "app/SoundIOView.h"
#include "app/StreamSoundIO.h"

// An audio file read a piece at a time, so that a file of any length needs
// no more memory than the pieces. Interleaved frames, in 32-bit float where
// float holds the file's samples exactly and in 64-bit float where it would
// round them (32-bit integer and 64-bit float files).
//
// A regular file and a stream of the same bytes read alike: the length a
// header gives is held to (an end a whole frame or more before it is an
// error, not the file's end), a length a header leaves open is read to the
// end of the bytes, and a decoding error is an error wherever it falls.
class AudioReader {
 public:
  // marks: the lengths that leave a WAV's or an AIFF's length open.
  explicit AudioReader(const OpenLengthMarks& marks = {}) : mMarks(marks) {}
  ~AudioReader();
  AudioReader(const AudioReader&) = delete;
  AudioReader& operator=(const AudioReader&) = delete;

  // WAV, AIFF, FLAC and whatever else libsndfile reads; mono or stereo.
  // False with a one-line reason in error, also for a header that leaves
  // its length open in a sample encoding that cannot be followed to the
  // stream's end.
  bool Open(const std::string& path, std::string& error);

  int Channels() const { return mInfo.channels; }
  int SampleRate() const { return mInfo.samplerate; }
  int Format() const { return mFormat; }  // libsndfile's major format and subtype
  // The length the header gives, which the file must hold; -1 where it
  // gives none (a FLAC stream written through a pipe), leaves it open (a
  // WAV or an AIFF written through a pipe) or libsndfile only estimates it
  // (MP3, Ogg): such a file holds what it holds, and renders all that
  // decodes.
  long long Frames() const { return mPromised; }
  // The length to expect, for a progress report: the header's, the
  // estimate, or a regular file's own; -1 where there is none.
  long long ExpectedFrames() const { return mExpected; }
  // Samples that 32-bit float would round.
  bool HoldsMoreThanFloat() const;

  // Up to frames frames; fewer only at the end. -1 with a reason when the
  // file cannot be read, is damaged, or ends a whole frame or more before
  // the length its header gives.
  long Read(float* interleaved, long frames, std::string& error);
  long Read(double* interleaved, long frames, std::string& error);

 private:
  template <typename Sample>
  long ReadFrames(Sample* interleaved, long frames, std::string& error);
  void CloseFile();
  // Opens the file anew through io (from its offset 0).
  bool OpenThrough(SF_VIRTUAL_IO* io, void* user, SF_INFO& info);
  // Whether no byte follows the place the decoder has read to.
  bool NothingFollows();
  // The end falls in the header's last frame: the bytes from the first
  // sample on hold more than the frames read.
  bool EndsInTheLastFrame();
  // The frames whose bytes arrived, where the reads have reached the end.
  // A block codec's reader (IMA ADPCM) fills the blocks missing at the end
  // of a stream cut short with silence, up to the header's length: the
  // bytes, not the frames decoded, tell how much came.
  long long FramesThatArrived();
  void Close();

  OpenLengthMarks mMarks;
  std::string mPath;
  int mFd = -1;
  std::unique_ptr<SoundFileIO> mIO;        // a regular file's reads, gathered
  std::unique_ptr<StreamSoundIO> mStream;  // a pipe's or a device's
  std::unique_ptr<SoundIOView> mView;      // what libsndfile reads through, where it is not the above
  SF_VIRTUAL_IO* mBase = nullptr;          // mIO's or mStream's callbacks
  void* mBaseUser = nullptr;
  SNDFILE* mFile = nullptr;
  SF_INFO mInfo{};
  int mFormat = 0;
  sf_count_t mDataStart = -1;   // the offset of the first sample, where known
  sf_count_t mDataBytes = -1;   // the samples' bytes a WAV's or an AIFF's header gives
  long long mPromised = -1;
  long long mExpected = -1;
  long long mRead = 0;
};

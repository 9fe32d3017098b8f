#pragma once
#include <sndfile.h>

#include <string>
#include <vector>

// libsndfile's virtual I/O over a descriptor that reads only forward: a
// pipe, a FIFO, a socket or a terminal. libsndfile's header parsers and
// decoders go back over what they have read (FLAC looks at the first bytes
// twice; WAV and AIFF step over a chunk and come back to the audio after
// it; an MP3's tag is skipped to find the audio, then read again), which a
// pipe cannot. Here the stream's start is kept, so that a stream whose
// audio starts far in reads as the same bytes in a file would:
//
// - The stream's first kKeptBytes are kept once read: reads and seeks
//   anywhere among them are served. Memory holds only the window below;
//   what leaves it goes to an unnamed temporary file in TemporaryFolder(),
//   made only for a stream longer than half the window.
// - The last kWindowBytes read are held in memory whatever the size of the
//   descriptor's reads, for the steps back a decoder makes, before and
//   after the kept start alike.
// - A read ahead of what has arrived reads on to it, as long as all it
//   passes over stays within reach (up to kKeptBytes and half a window):
//   so a parser steps over leading chunks, tags and pictures. Further
//   ahead (a parser stepping over the audio to look for chunks after it,
//   where a sox header gives the largest length), and behind the window
//   past the kept start, it answers that the stream ends there and reads
//   nothing: the stream stays where it was for the reads in order that
//   follow.
// The length answered is the largest there is, as libsndfile takes a pipe's
// to be. The descriptor stays its owner's to close.
class StreamSoundIO {
 public:
  static constexpr sf_count_t kKeptBytes = sf_count_t(64) << 20;
  static constexpr size_t kWindowBytes = size_t(1) << 18;

  explicit StreamSoundIO(int fd);
  ~StreamSoundIO();
  StreamSoundIO(const StreamSoundIO&) = delete;
  StreamSoundIO& operator=(const StreamSoundIO&) = delete;

  // For sf_open_virtual, with this object as its user data.
  SF_VIRTUAL_IO* Callbacks() { return &mCallbacks; }
  // The descriptor has answered its end: every byte of the stream is in.
  bool Ended() const { return mEnded; }
  // Why the stream stopped short, as the second half of "cannot read 'IN':
  // ...": a failed read of the descriptor, or the temporary file that keeps
  // the start could not be made or written (naming its folder). Empty when
  // neither has happened; reads answer the end once one has.
  std::string Failure() const;
  // A read was answered as the end because it lay out of reach (beyond the
  // kept start and the window). For a stream libsndfile then refuses to
  // open, the reason, naming the bound; empty when every read was served.
  std::string OutOfReach() const;

 private:
  static sf_count_t FileLength(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t Read(void* to, sf_count_t bytes, void* self);
  static sf_count_t Write(const void* from, sf_count_t bytes, void* self);
  static sf_count_t Tell(void* self);
  // Reads what arrives next into the window; false at the end or when the
  // kept start could not be written.
  bool ReadMore();
  // Writes what the window holds of the kept start and the file lacks.
  bool KeepStart();
  // Copies what is in reach at mOffset; 0 when nothing is.
  size_t CopyInReach(char* to, size_t bytes);

  int mFd;
  SF_VIRTUAL_IO mCallbacks{};
  // The last bytes read: the byte at offset x is at x % kWindowBytes.
  std::vector<char> mWindow;
  sf_count_t mArrived = 0;  // bytes read from the descriptor
  sf_count_t mOffset = 0;   // where the next read goes
  int mKeptFd = -1;         // the kept start's temporary file
  std::string mKeptFolder;  // where it is
  sf_count_t mKept = 0;     // bytes of the start in it
  std::string mKeepFailure;
  bool mOutOfReach = false;
  bool mEnded = false;  // the descriptor has answered its end
  int mError = 0;
};

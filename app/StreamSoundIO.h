#pragma once
#include <sndfile.h>

#include <vector>

// libsndfile's virtual I/O over a descriptor that reads only forward: a
// pipe, a FIFO, a socket or a terminal. libsndfile reads a pipe itself in
// most formats, but its FLAC reader looks at the first bytes and goes back
// to them, which a pipe cannot, and fails ("lost sync"). Here the first
// bytes are kept, so every seek a reader makes near the start is served:
//
// - The stream's first kHeadBytes are kept once read; reads and seeks among
//   them are served from memory, and a read beyond what has arrived but
//   still among them reads on to it.
// - After them, a window of the last bytes read is kept for the small
//   steps back a decoder makes, and reads carry on in order.
// - A read anywhere else (far ahead, as a header parser does when it steps
//   over the audio to look for chunks after it, or behind the window)
//   answers that the stream ends there, and reads nothing: the stream stays
//   where it was for the reads in order that follow.
// The length answered is the largest there is, as libsndfile takes a pipe's
// to be. The descriptor stays its owner's to close.
class StreamSoundIO {
 public:
  static constexpr size_t kHeadBytes = size_t(1) << 20;
  static constexpr size_t kWindowBytes = size_t(1) << 18;

  explicit StreamSoundIO(int fd);
  StreamSoundIO(const StreamSoundIO&) = delete;
  StreamSoundIO& operator=(const StreamSoundIO&) = delete;

  // For sf_open_virtual, with this object as its user data.
  SF_VIRTUAL_IO* Callbacks() { return &mCallbacks; }
  // A read from the descriptor failed (its errno; 0 when none has).
  int FailedErrno() const { return mError; }
  // The descriptor has answered its end: every byte of the stream is in.
  bool Ended() const { return mEnded; }

 private:
  static sf_count_t FileLength(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t Read(void* to, sf_count_t bytes, void* self);
  static sf_count_t Write(const void* from, sf_count_t bytes, void* self);
  static sf_count_t Tell(void* self);
  // Reads what arrives next into the head or the window; false at the end.
  bool ReadMore();

  int mFd;
  SF_VIRTUAL_IO mCallbacks{};
  std::vector<char> mHead;    // the stream's first bytes, as far as they have arrived
  std::vector<char> mWindow;  // after the head: the last bytes read
  sf_count_t mWindowStart = 0;
  size_t mWindowFill = 0;
  sf_count_t mArrived = 0;  // bytes read from the descriptor
  sf_count_t mOffset = 0;   // where the next read goes
  bool mEnded = false;      // the descriptor has answered its end
  int mError = 0;
};

#pragma once
#include <sndfile.h>

// libsndfile's virtual I/O over another one, seen from an offset on: offset
// 0 here is start there, and the length answered is the rest of the
// other's, or the largest there is.
//
// - From the first sample on, it lets libsndfile read a WAV's or an AIFF's
//   samples as raw data, to the end of the stream, past a length its header
//   only marks.
// - Unbounded from offset 0, it shows a regular file as libsndfile sees a
//   pipe: the length a header gives is taken as given, where libsndfile
//   would cut it to the file's, so a file cut short ends early as the same
//   bytes from a pipe do.
// The other I/O stays its owner's.
class SoundIOView {
 public:
  SoundIOView(SF_VIRTUAL_IO* base, void* user, sf_count_t start, bool unbounded);
  SoundIOView(const SoundIOView&) = delete;
  SoundIOView& operator=(const SoundIOView&) = delete;

  // For sf_open_virtual, with this object as its user data.
  SF_VIRTUAL_IO* Callbacks() { return &mCallbacks; }

 private:
  static sf_count_t FileLength(void* self);
  static sf_count_t Seek(sf_count_t offset, int whence, void* self);
  static sf_count_t Read(void* to, sf_count_t bytes, void* self);
  static sf_count_t Write(const void* from, sf_count_t bytes, void* self);
  static sf_count_t Tell(void* self);

  SF_VIRTUAL_IO* mBase;
  void* mUser;
  sf_count_t mStart;
  bool mUnbounded;
  SF_VIRTUAL_IO mCallbacks{};
};

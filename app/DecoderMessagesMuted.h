#pragma once

// While it lives, the standard error leads to /dev/null. The decoders under
// libsndfile print their own notes on it as they parse (libmpg123's "Note:
// Trying to resync...", "[src/libmpg123/parse.c:...] warning: ..."), and
// libsndfile gives no way to quiet them; beside the command's one-line error
// they would read as more errors, and beside a good render as a fault. What
// the decoders say is still heard through libsndfile's own error codes.
//
// Held only around the calls into libsndfile that read, so that the command's
// progress and errors, written between them, reach the standard error.
// Threads: the command's, which reads on one thread; the descriptor is the
// process's, so two held at once on two threads could restore it wrongly.
class DecoderMessagesMuted {
 public:
  DecoderMessagesMuted();
  ~DecoderMessagesMuted();
  DecoderMessagesMuted(const DecoderMessagesMuted&) = delete;
  DecoderMessagesMuted& operator=(const DecoderMessagesMuted&) = delete;

 private:
  int mSaved = -1;  // the standard error as it was, or -1 where nothing was changed
};

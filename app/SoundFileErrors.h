#pragma once
#include <sndfile.h>

#include <string>

// Why libsndfile refused a file, as the second half of a message such as
// "cannot read 'in.wav': ...": its own texts ("Format not recognised.",
// "System error : No such file or directory.") say what went wrong in its
// words, so the common ones are put plainly and the rest are credited to it.
// file is the open file, or null for a failed open.
std::string SoundFileReason(SNDFILE* file);

// Why libsndfile could not open a file to read it. Its MP3 decoder, giving up
// on bytes that only began like MP3 (random bytes), answers with the text of
// a missing file or a pipe, which is wrong here, where the file was found
// and read through: it is put as a file that is not audio in a format that
// can be read.
std::string UnreadableSoundFileReason();

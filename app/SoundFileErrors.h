#pragma once
#include <sndfile.h>

#include <string>

// Why libsndfile refused a file, as the second half of a message such as
// "cannot read 'in.wav': ...": its own texts ("Format not recognised.",
// "System error : No such file or directory.") say what went wrong in its
// words, so the common ones are put plainly and the rest are credited to it.
// file is the open file, or null for a failed open.
std::string SoundFileReason(SNDFILE* file);

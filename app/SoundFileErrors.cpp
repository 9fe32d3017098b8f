#include "app/SoundFileErrors.h"

#include <string_view>

namespace {

constexpr char kNotReadableAudio[] =
    "not an audio file in a format that can be read (WAV, AIFF, FLAC, Ogg and others)";

// libsndfile's own number, past the five its header names, for "File does
// not exist or is not a regular file (possibly a pipe?)".
constexpr int kSoundFileBadFile = 7;

// Drops libsndfile's "Error : " style lead-ins and the closing full stop.
std::string Plain(std::string text) {
  // "System error : No such file or directory." loses its lead-in here and its full stop below; at
  // most one lead-in is removed.
  for (std::string_view lead : {"System error : ", "Internal error : ", "Error : ", "Error: "}) {
    if (text.rfind(lead, 0) == 0) {
      text.erase(0, lead.size());
      break;
    }
  }
  while (!text.empty() && (text.back() == '.' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  // Inner line breaks become spaces, which keeps the message on one line.
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

}  // namespace

std::string SoundFileReason(SNDFILE* file) {
  const std::string text = sf_strerror(file);
  switch (sf_error(file)) {
    case SF_ERR_NO_ERROR: return "the audio library gave no reason";
    case SF_ERR_UNRECOGNISED_FORMAT: return kNotReadableAudio;
    case SF_ERR_SYSTEM: return Plain(text);
    case SF_ERR_MALFORMED_FILE: return "the audio file is damaged";
    case SF_ERR_UNSUPPORTED_ENCODING: return "its sample encoding is not supported";
    default: return "the audio library refused it (" + Plain(text) + ")";
  }
}

std::string UnreadableSoundFileReason() {
  if (sf_error(nullptr) == kSoundFileBadFile) return kNotReadableAudio;
  return SoundFileReason(nullptr);
}

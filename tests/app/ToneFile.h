#pragma once
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

// Interleaved samples written to path in format (libsndfile's SF_FORMAT_*)
// at rate; false where libsndfile cannot write that format or the file.
// Doubles are handed over as doubles, so that a 64-bit file keeps them.
template <typename Sample>
[[nodiscard]] bool WriteSoundFile(const std::string& path, int channels, int format,
                                  const std::vector<Sample>& s, int rate = 48000) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  if (!sf_format_check(&info)) return false;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  const sf_count_t frames = sf_count_t(s.size() / size_t(channels));
  sf_count_t written;
  if constexpr (std::is_same_v<Sample, double>)
    written = sf_writef_double(f, s.data(), frames);
  else
    written = sf_writef_float(f, s.data(), frames);
  return sf_close(f) == 0 && written == frames;
}

// A stereo float WAV at 48 kHz that peaks above full scale, so that a render
// of it clips and has something to write.
inline void WriteToneFile(const std::string& path, long frames) {
  std::vector<float> s(size_t(frames) * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(1.2 * std::sin(0.01 * double(i / 2)));
  ASSERT_TRUE(WriteSoundFile(path, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, s)) << path;
}

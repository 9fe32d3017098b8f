#pragma once
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

// A stereo float WAV at 48 kHz that peaks above full scale, so that a render
// of it clips and has something to write.
inline void WriteToneFile(const std::string& path, long frames) {
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = 48000;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  std::vector<float> s(size_t(frames) * 2);
  for (size_t i = 0; i < s.size(); ++i) s[i] = float(1.2 * std::sin(0.01 * double(i / 2)));
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr);
  sf_writef_float(f, s.data(), frames);
  sf_close(f);
}

// The reader follows a WAV or an AIFF stream past the length its header
// only marks, to the stream's last byte: every frame, in order, in the
// header's encoding and byte order, from a pipe and from a file of the
// same bytes, a trailing part of a frame dropped. The marks are lowered
// here so that a stream past one takes kilobytes, not gigabytes.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AudioReader.h"

#include "tests/app/HeaderChunks.h"
#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"

namespace {

constexpr uint32_t kWavMark = 40000, kAiffMark = 60000;
constexpr long kFrames = 30011;  // past either mark in every case below

class AudioReaderTest : public CommandTest {
 protected:
  template <typename Sample>
  static std::vector<Sample> Decode(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<Sample> s(size_t(info.frames) * size_t(info.channels));
    if constexpr (sizeof(Sample) == 8) sf_readf_double(f, s.data(), info.frames);
    else sf_readf_float(f, s.data(), info.frames);
    sf_close(f);
    return s;
  }
  // Opens path with the lowered marks and reads it to its end; answers the
  // frames read, -1 where opening or reading failed.
  template <typename Sample>
  static long ReadAll(const std::string& path, std::vector<Sample>& samples, std::string& error) {
    AudioReader reader(OpenLengthMarks{{kWavMark, kAiffMark}});
    if (!reader.Open(path, error)) return -1;
    EXPECT_EQ(reader.Frames(), -1) << "the header's length is open";
    std::vector<Sample> piece(4096 * size_t(reader.Channels()));
    for (long frames = 0;;) {
      const long n = reader.Read(piece.data(), 4096, error);
      if (n < 0) return -1;
      samples.insert(samples.end(), piece.begin(), piece.begin() + n * reader.Channels());
      frames += n;
      if (n < 4096) return frames;
    }
  }
  // Reads the bytes as they come through a pipe.
  template <typename Sample>
  static long ReadAllFromAPipe(const std::string& bytes, std::vector<Sample>& samples, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::thread writer([&] {
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fds[1], bytes.data() + done, std::min<size_t>(bytes.size() - done, 10000));
        if (n <= 0) break;
        done += size_t(n);
      }
      close(fds[1]);
    });
    const long frames = ReadAll(std::string("/dev/fd/") + std::to_string(fds[0]), samples, error);
    // What the reader left unread, so that the writer ends.
    char rest[4096];
    while (read(fds[0], rest, sizeof rest) > 0) {
    }
    writer.join();
    close(fds[0]);
    return frames;
  }
};

TEST_F(AudioReaderTest, AStreamIsReadPastTheMarkInItsHeader) {
  struct Case {
    const char* name;
    int format;
    int frameBytes;
  };
  const Case cases[] = {
      {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4},
      {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 6},  // the mark cut to whole frames
      {"wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8},   // chunks between fmt and data
      {"wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 16},
      {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 2},
      {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16 | SF_ENDIAN_BIG, 4},  // RIFX
      {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 4},
      {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 6},
      {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, 4},  // AIFC, sowt
      {"aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 8},                       // AIFC, fl32
      {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.format));
    const std::string plain = Path(std::string("plain.") + c.name);
    ASSERT_TRUE(WriteSoundFile(plain, 2, c.format, Tone(size_t(kFrames), 2, 0.9)));

    // As sox writes a stream's header: the mark cut to whole frames in
    // the data's size, the container's size to match.
    std::string bytes = Slurp(plain);
    const bool wav = c.name == std::string("wav");
    const uint32_t mark = (wav ? kWavMark : kAiffMark) / uint32_t(c.frameBytes) * uint32_t(c.frameBytes);
    const size_t data = header_chunks::ChunkAt(bytes, wav ? "data" : "SSND");
    ASSERT_NE(data, std::string::npos);
    const uint32_t start = uint32_t(data) + (wav ? 8 : 16);
    ASSERT_EQ(bytes.size(), start + size_t(kFrames * c.frameBytes)) << "the samples end the file";
    const std::string container = bytes.substr(0, 4);  // RIFF, RIFX or FORM
    ASSERT_TRUE(header_chunks::Put(bytes, {container.c_str(), 4, start - 8 + mark}));
    ASSERT_TRUE(header_chunks::Put(bytes, {wav ? "data" : "SSND", 4, wav ? mark : 8 + mark}));
    if (!wav) {
      ASSERT_TRUE(header_chunks::Put(bytes, {"COMM", 10, mark / uint32_t(c.frameBytes)}));
    }
    // A writer stopped in the middle of a frame leaves part of one.
    bytes += std::string(size_t(c.frameBytes - 1), '\x55');
    std::ofstream(Path("marked"), std::ios::binary) << bytes;

    auto check = [&](auto sample, const char* from) {
      using Sample = decltype(sample);
      SCOPED_TRACE(from);
      const std::vector<Sample> expected = Decode<Sample>(plain);
      ASSERT_EQ(expected.size(), size_t(2 * kFrames));
      std::vector<Sample> got;
      std::string error;
      const long frames = from == std::string("pipe") ? ReadAllFromAPipe(bytes, got, error)
                                                      : ReadAll(Path("marked"), got, error);
      EXPECT_EQ(frames, kFrames) << error;
      EXPECT_TRUE(got == expected) << "first difference at sample "
                                   << std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin()
                                   << " of " << got.size();
    };
    const bool wide = (c.format & SF_FORMAT_SUBMASK) == SF_FORMAT_DOUBLE;
    for (const char* from : {"pipe", "file"}) {
      if (wide) check(0.0, from);
      else check(0.0f, from);
    }
  }
}

}  // namespace

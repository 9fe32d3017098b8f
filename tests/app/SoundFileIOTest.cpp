// The buffered descriptor under libsndfile behaves as the plain descriptor
// would: the same bytes in the file, the same answers to reads, seeks and
// lengths, and a failed write reported when the buffer goes out.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/SoundFileIO.h"

#include "tests/app/TempFolderTest.h"

namespace {

class SoundFileIOTest : public TempFolderTest {
 protected:
  static std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
};

// A script of writes, seeks, reads and lengths played on both, each answer
// compared: writes that carry on, jump back (a header rewritten), run past
// the end and span more than the buffer, and reads over what was written.
TEST_F(SoundFileIOTest, AnswersAsAPlainDescriptorDoes) {
  struct Step {
    char op;  // w write, s seek (from the start), e seek from the end, r read, l length, t tell
    long n;
  };
  const Step steps[] = {{'w', 44},  {'w', 5000},    {'w', 3'000'000}, {'t', 0},   {'s', 4},
                        {'w', 4},   {'s', 40},      {'w', 4},         {'e', 0},   {'l', 0},
                        {'w', 100}, {'s', 1'000'000}, {'r', 2'500'000}, {'t', 0}, {'s', 10},
                        {'r', 20},  {'w', 7},       {'r', 7},         {'e', -50}, {'r', 100},
                        {'e', 10},  {'w', 3},       {'l', 0},         {'s', 0},   {'r', 4'000'000}};
  const int plainFd = open(Path("plain").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  const int bufferedFd = open(Path("buffered").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(plainFd, 0);
  ASSERT_GE(bufferedFd, 0);
  SoundFileIO io(bufferedFd);
  SF_VIRTUAL_IO* cb = io.Callbacks();
  unsigned char next = 1;
  for (size_t k = 0; k < std::size(steps); ++k) {
    const Step s = steps[k];
    SCOPED_TRACE("step " + std::to_string(k) + " " + s.op);
    std::vector<char> bytes(size_t(std::max(s.n, 0L)));
    switch (s.op) {
      case 'w': {
        for (auto& b : bytes) b = char(next++ * 37);
        EXPECT_EQ(cb->write(bytes.data(), s.n, &io), write(plainFd, bytes.data(), bytes.size()));
        break;
      }
      case 's': EXPECT_EQ(cb->seek(s.n, SEEK_SET, &io), lseek(plainFd, s.n, SEEK_SET)); break;
      case 'e': EXPECT_EQ(cb->seek(s.n, SEEK_END, &io), lseek(plainFd, s.n, SEEK_END)); break;
      case 't': EXPECT_EQ(cb->tell(&io), lseek(plainFd, 0, SEEK_CUR)); break;
      case 'l': {
        const off_t here = lseek(plainFd, 0, SEEK_CUR);
        EXPECT_EQ(cb->get_filelen(&io), lseek(plainFd, 0, SEEK_END));
        lseek(plainFd, here, SEEK_SET);
        break;
      }
      case 'r': {
        std::vector<char> plain(bytes.size());
        const ssize_t got = read(plainFd, plain.data(), plain.size());
        ASSERT_EQ(cb->read(bytes.data(), s.n, &io), got);
        EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + got, bytes.begin()));
        break;
      }
    }
  }
  close(plainFd);
  ASSERT_TRUE(io.Flush());
  close(bufferedFd);
  EXPECT_TRUE(Slurp(Path("plain")) == Slurp(Path("buffered")));
}

// libsndfile writes its header, the samples and the header again at the
// end; through the buffer the file is the one it writes to a plain
// descriptor, for each container.
TEST_F(SoundFileIOTest, LibsndfileWritesAndReadsTheSameFiles) {
  std::vector<float> samples(2 * 300000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(0.8 * std::sin(0.001 * double(i)));
  for (const int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_24, SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
                           SF_FORMAT_FLAC | SF_FORMAT_PCM_24, SF_FORMAT_WAV | SF_FORMAT_DOUBLE}) {
    SCOPED_TRACE(format);
    SF_INFO info{0, 48000, 2, format, 0, 0};
    SNDFILE* plain = sf_open(Path("plain").c_str(), SFM_WRITE, &info);
    ASSERT_NE(plain, nullptr);
    // A float WAV's peak chunk carries the time it was written.
    sf_command(plain, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    sf_writef_float(plain, samples.data(), 300000);
    sf_close(plain);
    {
      const int fd = open(Path("buffered").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
      SoundFileIO io(fd);
      SF_INFO binfo{0, 48000, 2, format, 0, 0};
      SNDFILE* f = sf_open_virtual(io.Callbacks(), SFM_WRITE, &binfo, &io);
      ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
      sf_command(f, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
      for (size_t at = 0; at < 300000; at += 4096)
        sf_writef_float(f, samples.data() + 2 * at, sf_count_t(std::min<size_t>(4096, 300000 - at)));
      ASSERT_EQ(sf_close(f), 0);
      ASSERT_TRUE(io.Flush());
      close(fd);
    }
    EXPECT_TRUE(Slurp(Path("plain")) == Slurp(Path("buffered")));
    const int fd = open(Path("buffered").c_str(), O_RDONLY);
    SoundFileIO io(fd);
    SF_INFO rinfo{};
    SNDFILE* f = sf_open_virtual(io.Callbacks(), SFM_READ, &rinfo, &io);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(rinfo.frames, 300000);
    std::vector<float> back(samples.size());
    EXPECT_EQ(sf_readf_float(f, back.data(), 300000), 300000);
    sf_close(f);
    close(fd);
    SF_INFO pinfo{};
    SNDFILE* p = sf_open(Path("plain").c_str(), SFM_READ, &pinfo);
    std::vector<float> expected(samples.size());
    sf_readf_float(p, expected.data(), 300000);
    sf_close(p);
    EXPECT_TRUE(back == expected);
  }
}

// A write that fails when the buffer goes out (a full disk) is not lost:
// the write that fills the buffer or the flush answers it, with errno, and
// so does every flush after it.
TEST_F(SoundFileIOTest, AFailedWriteIsReported) {
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  {
    SoundFileIO io(fd);
    std::vector<char> bytes(1000, 'x');
    EXPECT_EQ(io.Callbacks()->write(bytes.data(), 1000, &io), 1000) << "gathered";
    EXPECT_FALSE(io.Failed());
    EXPECT_FALSE(io.Flush());
    EXPECT_EQ(io.FailedErrno(), ENOSPC);
    EXPECT_FALSE(io.Flush());
  }
  SoundFileIO io(fd);
  std::vector<char> big(3 << 20, 'x');
  EXPECT_LT(io.Callbacks()->write(big.data(), sf_count_t(big.size()), &io), sf_count_t(big.size()));
  EXPECT_TRUE(io.Failed());
  EXPECT_FALSE(io.Flush());
  close(fd);
}

}  // namespace

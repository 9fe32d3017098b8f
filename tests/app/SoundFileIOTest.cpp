// The buffered descriptor under libsndfile behaves as the plain descriptor
// would: the same bytes in the file, the same answers to reads, seeks and
// lengths, and a failed write reported when the buffer goes out. The
// stream reader serves the seeks within its reach of a pipe.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/SoundFileIO.h"
#include "app/StreamSoundIO.h"

#include "tests/app/TempFolderTest.h"
#include "tests/framework/plug/ScopedEnvironment.h"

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

// Over a pipe, the stream reader answers a script of seeks and reads as a
// file of the same bytes would wherever it can: anywhere in the kept
// start, ahead as far as all it reads on over stays in reach, a step back
// in the window behind the last read, and in order to the end. Further
// ahead, and behind the window past the kept start, it answers that the
// stream ends, and the reads in order that follow go on.
TEST_F(SoundFileIOTest, TheStreamReaderServesTheSeeksWithinItsReach) {
  const sf_count_t kept = StreamSoundIO::kKeptBytes;
  const sf_count_t window = sf_count_t(StreamSoundIO::kWindowBytes);
  const size_t total = size_t(kept) + size_t(window) * 4 + 12345;
  auto byteAt = [](sf_count_t at) { return char((at * 7 + at / 251) & 0xff); };
  // The kept start goes to the test's folder.
  const std::string tmp = Path("tmp");
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  const ScopedEnvironment tmpdir("TMPDIR", tmp);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    std::vector<char> bytes(total);
    for (size_t i = 0; i < total; ++i) bytes[i] = byteAt(sf_count_t(i));
    for (size_t done = 0; done < total;) {
      const ssize_t n = write(fds[1], bytes.data() + done, std::min<size_t>(total - done, 70000));
      if (n <= 0) break;
      done += size_t(n);
    }
    close(fds[1]);
  });
  StreamSoundIO io(fds[0]);
  SF_VIRTUAL_IO* cb = io.Callbacks();
  EXPECT_EQ(cb->get_filelen(&io), SF_COUNT_MAX);
  EXPECT_EQ(cb->seek(0, SEEK_END, &io), -1);
  struct Step {
    sf_count_t at, bytes, answered;  // a seek to at, then a read
  };
  const sf_count_t far = sf_count_t(1) << 40;
  const sf_count_t reach = kept + window / 2;  // all read on over up to it stays in reach
  const Step steps[] = {
      {0, 12, 12},                    // the header
      {0, 100, 100},                  // again from the start
      {500000, 10, 10},               // ahead in the kept start
      {44, 1000, 1000},               // back to the start of the audio
      {far, 4, 0},                    // far ahead: the stream ends there
      {reach, 1, 0},                  // just out of reach: the same
      {reach - 1, 1, 1},              // just in reach: read on to it
      {1044, kept - 1044 + 5000, kept - 1044 + 5000},  // back, and in order past the kept start
      {kept + 5000 - 300, 300, 300},  // a step back in the window
      {kept + 4000, 8000, 8000},      // and on in order
      {kept + 12000 + 4 * window, 10, 0},  // a gap past the kept start: no
      {kept + 12000, window * 2, window * 2},
      {kept + 12000, 10, 0},          // behind the window: no
      {kept - 10, 10, 10},            // the kept start stays
      {10, 1000, 1000},
      {kept + 12000 + 2 * window, sf_count_t(total), sf_count_t(total) - kept - 12000 - 2 * window},
  };
  for (size_t k = 0; k < std::size(steps); ++k) {
    const Step& s = steps[k];
    SCOPED_TRACE("step " + std::to_string(k));
    EXPECT_EQ(cb->seek(s.at, SEEK_SET, &io), s.at);
    std::vector<char> got(size_t(s.bytes));
    const sf_count_t answered = cb->read(got.data(), s.bytes, &io);
    EXPECT_EQ(answered, s.answered);
    if (answered != s.answered) continue;
    EXPECT_EQ(cb->tell(&io), s.at + s.answered);
    for (sf_count_t i = 0; i < s.answered; ++i)
      if (got[size_t(i)] != byteAt(s.at + i)) {
        ADD_FAILURE() << "byte " << s.at + i;
        break;
      }
  }
  EXPECT_TRUE(io.Ended());
  EXPECT_EQ(io.Failure(), "");
  EXPECT_NE(io.OutOfReach().find("64 MiB"), std::string::npos) << io.OutOfReach();
  writer.join();
  close(fds[0]);
}

// The window holds the last kWindowBytes read however small the pieces the
// descriptor gives: a socket that gives one 100-byte message per read is
// stepped back over 300 bytes, and over the whole window, past the kept
// start, and one byte more is out of reach.
TEST_F(SoundFileIOTest, TheWindowHoldsTheLastBytesWhateverTheReadSizes) {
  const sf_count_t kept = StreamSoundIO::kKeptBytes;
  const sf_count_t window = sf_count_t(StreamSoundIO::kWindowBytes);
  const sf_count_t small = 100, smallReads = 3000;  // more than a window of them
  const sf_count_t total = kept + small * (smallReads + 50);
  auto byteAt = [](sf_count_t at) { return char((at * 13 + at / 241) & 0xff); };
  const std::string tmp = Path("tmp");
  ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
  const ScopedEnvironment tmpdir("TMPDIR", tmp);
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
  std::thread writer([&] {
    std::vector<char> piece(65536);
    for (sf_count_t at = 0; at < total;) {
      const sf_count_t n = std::min<sf_count_t>(at < kept ? sf_count_t(piece.size()) : small, total - at);
      for (sf_count_t i = 0; i < n; ++i) piece[size_t(i)] = byteAt(at + i);
      if (write(fds[1], piece.data(), size_t(n)) != n) break;
      at += n;
    }
    close(fds[1]);
  });
  StreamSoundIO io(fds[0]);
  SF_VIRTUAL_IO* cb = io.Callbacks();
  auto readAt = [&](sf_count_t at, sf_count_t bytes) {
    std::vector<char> got(static_cast<size_t>(bytes));
    cb->seek(at, SEEK_SET, &io);
    const sf_count_t n = cb->read(got.data(), bytes, &io);
    for (sf_count_t i = 0; i < n; ++i)
      if (got[size_t(i)] != byteAt(at + i)) {
        ADD_FAILURE() << "byte " << at + i;
        break;
      }
    return n;
  };
  // In order, each read one message: the last read ends where the stream
  // has arrived.
  sf_count_t end = kept;
  ASSERT_EQ(readAt(0, kept), kept);
  for (sf_count_t k = 0; k < smallReads; ++k, end += small) ASSERT_EQ(readAt(end, small), small);
  struct Step {
    sf_count_t back, bytes, answered;  // from the end of the last read
  };
  const Step steps[] = {
      {300, 300, 300}, {window, window, window}, {window + 1, 1, 0}, {end - 5, 5, 5}, {end - kept + 1, 1, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("back " + std::to_string(s.back));
    EXPECT_EQ(readAt(end - s.back, s.bytes), s.answered);
  }
  EXPECT_EQ(readAt(end, total), total - end) << "on in order to the end";
  EXPECT_TRUE(io.Ended());
  EXPECT_EQ(io.Failure(), "");
  writer.join();
  close(fds[0]);
}

}  // namespace

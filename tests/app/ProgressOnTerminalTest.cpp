// What a render shows on a terminal while it runs: a bar where the input's
// length is known ahead, the audio time rendered where it is not (a stream
// whose header holds sox's open mark, a FLAC stream without its total).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/ChildCommand.h"
#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"

namespace {

// 125 s of audio, long enough for a clock to pass two minutes, at the lowest
// rate the plug-in runs at so that it renders in a moment.
constexpr int kRate = 8000;
constexpr long kFrames = 125L * kRate;

class ProgressOnTerminal : public TempFolderTest {
 protected:
  // A mono tone of kFrames frames in the format, as bytes.
  std::string Tone(int format) {
    std::vector<float> s(static_cast<size_t>(kFrames));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(0.5 * std::sin(0.05 * double(i)));
    if (!WriteSoundFile(Path("tone"), 1, format, s, kRate)) {
      ADD_FAILURE() << "cannot write the tone: " << sf_strerror(nullptr);
      return {};
    }
    std::ifstream in(Path("tone"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void PutLittle32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = char(value >> (8 * i));
  }
};

// The child's standard input becomes a pipe that a process of its own fills
// with bytes, as `cat file |` would.
void StandardInputFrom(const std::string& bytes) {
  int fds[2];
  if (::pipe(fds) != 0) std::_Exit(123);
  if (::fork() == 0) {
    ::close(fds[0]);
    for (size_t at = 0; at < bytes.size();) {
      const ssize_t n = ::write(fds[1], bytes.data() + at, bytes.size() - at);
      if (n <= 0) std::_Exit(1);
      at += size_t(n);
    }
    std::_Exit(0);
  }
  ::close(fds[1]);
  ::dup2(fds[0], 0);
  ::close(fds[0]);
}

TEST_F(ProgressOnTerminal, AKnownLengthShowsABarAnOpenOneTheTimeRendered) {
  const std::string wav = Tone(SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  // sox writing into a pipe cannot go back to its header, and puts the
  // largest sizes it can hold in the RIFF and data chunks.
  std::string soxStream = wav;
  PutLittle32(soxStream, 4, 0x7ffff024u);
  PutLittle32(soxStream, data + 4, 0x7ffff000u);
  // A FLAC encoder writing into a pipe leaves the stream's total at 0 (the
  // low 36 bits of STREAMINFO's sample rate, channels, depth and total).
  std::string openFlac = Tone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  ASSERT_EQ(openFlac.substr(0, 4), "fLaC");
  openFlac[21] = char(openFlac[21] & 0xf0);
  for (size_t i = 22; i < 26; ++i) openFlac[i] = '\0';
  std::ofstream(Path("known.wav"), std::ios::binary) << wav;
  std::ofstream(Path("open.flac"), std::ios::binary) << openFlac;

  struct Case {
    const char* what;
    std::string in;     // a file in the folder, or /dev/stdin fed with piped
    std::string piped;
    const char* out;
    bool bar;
  };
  const Case cases[] = {
      {"a file that gives its length", "known.wav", "", "out.wav", true},
      {"sox's open mark through a pipe", "/dev/stdin", soxStream, "out.wav", false},
      {"a FLAC stream without its total through a pipe", "/dev/stdin", openFlac, "out.flac", false},
      {"a FLAC file without its total", "open.flac", "", "out.flac", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string screen;
    const std::string piped = c.piped;
    const int status = RunCommandOnTerminal(mDir, {"render", c.in, c.out}, screen, [&piped] {
      if (!piped.empty()) StandardInputFrom(piped);
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << screen;
    // The line is cleared when the render is done, after its last report.
    if (c.bar) {
      EXPECT_NE(screen.find("\r[########"), std::string::npos) << screen;
      EXPECT_NE(screen.find("] 100%\r\033[K"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("rendered"), std::string::npos) << screen;
    } else {
      EXPECT_NE(screen.find("\r0:01 rendered\r0:02 rendered"), std::string::npos) << screen;
      EXPECT_NE(screen.find("\r2:05 rendered\r\033[K"), std::string::npos) << screen;
      EXPECT_EQ(screen.find('%'), std::string::npos) << screen;
    }
    EXPECT_NE(screen.find("\033[Kinput peak "), std::string::npos) << screen;
  }
}

}  // namespace

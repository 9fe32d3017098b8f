// A WAV's or an AIFF's header read up to its samples: where they start, in
// which byte order, and whether the length given is a mark that a writer
// puts where it cannot know the length (sox's largest, cut to whole frames;
// the field's largest; 0) or the audio's true length, for the headers that
// writers make.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/SampleDataHeader.h"
#include "app/SoundFileIO.h"

#include "tests/app/TempFolderTest.h"

namespace {

std::string Le32(uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Be32(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Le16(uint16_t v) { return {char(v), char(v >> 8)}; }
std::string Be16(uint16_t v) { return {char(v >> 8), char(v)}; }

// RIFF, WAVE, a PCM fmt chunk with its block alignment, an optional chunk
// before the data, the data chunk's header and a few bytes of samples,
// then what follows.
std::string Wav(uint16_t blockAlign, uint32_t riffSize, uint32_t dataSize, const std::string& after = "",
                bool rifx = false) {
  auto u32 = rifx ? Be32 : Le32;
  auto u16 = rifx ? Be16 : Le16;
  const uint16_t channels = blockAlign % 2 ? 1 : 2;
  const std::string fmt = "fmt " + u32(16) + u16(1) + u16(channels) + u32(48000) + u32(48000u * blockAlign) +
                          u16(blockAlign) + u16(uint16_t(8 * blockAlign / channels));
  return (rifx ? "RIFX" : "RIFF") + u32(riffSize) + "WAVE" + fmt + "data" + u32(dataSize) +
         std::string(16, '\0') + after;
}

// FORM, AIFF or AIFC (with its compression), COMM and SSND.
std::string Aiff(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t ssndSize, uint32_t formSize,
                 const char* compression = nullptr) {
  std::string comm = Be16(channels) + Be32(frames) + Be16(bits) + std::string("\x40\x0e\xbb\x80\0\0\0\0\0\0", 10);
  if (compression) comm += std::string(compression) + std::string(2, '\0');
  return "FORM" + Be32(formSize) + (compression ? "AIFC" : "AIFF") + "COMM" + Be32(uint32_t(comm.size())) +
         comm + "SSND" + Be32(ssndSize) + Be32(0) + Be32(0) + std::string(16, '\0');
}

class SampleDataHeaderTest : public TempFolderTest {
 protected:
  SampleDataHeader Judge(const std::string& bytes) {
    std::ofstream(Path("h"), std::ios::binary) << bytes;
    const int fd = open(Path("h").c_str(), O_RDONLY);
    EXPECT_GE(fd, 0);
    SoundFileIO io(fd);
    const SampleDataHeader h = ReadSampleDataHeader(io.Callbacks(), &io, OpenLengthMarks{});
    EXPECT_EQ(io.Callbacks()->tell(&io), 0) << "left at the start";
    close(fd);
    return h;
  }
};

TEST_F(SampleDataHeaderTest, TellsAnOpenLengthFromATrueOne) {
  const std::string list = "LIST" + Le32(4) + "INFO";
  struct Case {
    const char* writer;
    std::string bytes;
    bool open;
  };
  const Case cases[] = {
      // sox through a pipe: 0x7ffff000 cut to whole frames, the RIFF size to match
      {"sox, 16-bit stereo", Wav(4, 0x7ffff024u, 0x7ffff000u), true},
      {"sox, 24-bit stereo", Wav(6, 0x7ffff020u, 0x7fffeffcu), true},
      {"sox, 24-bit mono", Wav(3, 0x7ffff023u, 0x7fffefffu), true},
      {"sox, 64-bit stereo", Wav(16, 0x7ffff024u, 0x7ffff000u), true},
      {"a true length a frame below sox's", Wav(6, 0x7fffeff6u + 36, 0x7fffeff6u), false},
      {"the field's largest", Wav(4, 0xffffffffu, 0xffffffffu), true},
      {"0, the RIFF size as for no samples", Wav(4, 36, 0), true},
      {"0 and 0", Wav(4, 0, 0), true},
      {"no samples, a chunk after them", Wav(4, 36 + 12, 0, list), false},
      {"a data chunk past a RIFF size of 0", Wav(4, 0, 4000), true},
      {"the true length, a chunk after the samples", Wav(4, 36 + 16 + 12, 16, list), false},
      {"the true length, big-endian", Wav(4, 36 + 16, 16, "", true), false},
      {"sox, big-endian", Wav(4, 0x7ffff024u, 0x7ffff000u, "", true), true},
      // sox's AIFF: 0x7f000000 bytes of frames
      {"sox AIFF, 16-bit stereo", Aiff(2, 0x7f000000u / 4, 16, 0x7f000008u, 0x7f00002eu), true},
      {"sox AIFF, 24-bit stereo", Aiff(2, 0x7f000000u / 6, 24, 8 + 0x7f000000u / 6 * 6, 0x7f00002cu), true},
      {"AIFF, 0x7ffff000 bytes of frames", Aiff(2, 0x1ffffc00u, 16, 0x7ffff008u, 0x7ffff02eu), true},
      {"AIFF, the largest sound chunk", Aiff(2, 0, 16, 0xffffffffu, 0xffffffffu), true},
      {"AIFF, the largest frame count", Aiff(2, 0xffffffffu, 16, 8 + 16, 46 + 16), true},
      {"AIFF, a sound chunk past a FORM size of 0", Aiff(2, 4, 16, 8 + 16, 0), true},
      {"AIFF, the true length", Aiff(2, 4, 16, 8 + 16, 46 + 16), false},
      {"AIFC, the true length", Aiff(2, 4, 16, 8 + 16, 68, "sowt"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    const SampleDataHeader h = Judge(c.bytes);
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.lengthOpen, c.open);
  }
}

// Where the samples start and how they are ordered, which raw reading
// past a mark needs: after the data chunk's header, after the sound
// chunk's offset field (and the offset it gives); RIFX and AIFF
// big-endian, RIFF and an AIFC of "sowt" little.
TEST_F(SampleDataHeaderTest, FindsTheFirstSampleAndTheByteOrder) {
  std::string padded = Aiff(2, 4, 16, 8 + 16 + 6, 46 + 22);
  padded.replace(padded.find("SSND") + 8, 4, Be32(6));
  struct Case {
    const char* name;
    std::string bytes;
    sf_count_t start;
    int endian;
  };
  const Case cases[] = {
      {"RIFF", Wav(4, 52, 16), 44, SF_ENDIAN_LITTLE},
      {"RIFF with a chunk before the data",
       std::string(Wav(4, 64, 16)).insert(36, "junk" + Le32(3) + "abc" + std::string(1, '\0')), 56,
       SF_ENDIAN_LITTLE},
      {"RIFX", Wav(4, 52, 16, "", true), 44, SF_ENDIAN_BIG},
      {"AIFF", Aiff(2, 4, 16, 24, 62), 54, SF_ENDIAN_BIG},
      {"AIFF with an offset", padded, 60, SF_ENDIAN_BIG},
      {"AIFC sowt", Aiff(2, 4, 16, 24, 68, "sowt"), 60, SF_ENDIAN_LITTLE},
      {"AIFC fl32", Aiff(2, 4, 32, 40, 84, "fl32"), 60, SF_ENDIAN_BIG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SampleDataHeader h = Judge(c.bytes);
    ASSERT_TRUE(h.found);
    EXPECT_EQ(h.start, c.start);
    EXPECT_EQ(h.endian, c.endian);
  }
  for (const std::string& other : {std::string("fLaC") + std::string(60, '\0'), Wav(4, 52, 16).substr(0, 40),
                                   std::string("RIFF") + Le32(100) + "AVI " + std::string(40, '\0')})
    EXPECT_FALSE(Judge(other).found) << other.substr(0, 4);
}

}  // namespace

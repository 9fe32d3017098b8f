// The command with pipes, FIFOs and descriptors: every format it reads goes
// out through them, a descriptor is written as the caller opened it, audio
// from a pipe renders what arrives, a format whose length is an estimate
// renders all that decodes, and the setting's files come from pipes too.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ChildPeakMemory.h"
#include "tests/app/HeaderChunks.h"
#include "tests/app/LeadingMetadata.h"
#include "tests/app/TempFolderTest.h"
#include "tests/app/ToneFile.h"
#include "tests/framework/plug/PipeReader.h"

namespace {

namespace fs = std::filesystem;

struct Decoded {
  int format = 0, channels = 0, rate = 0;
  std::vector<float> samples;
  long Frames() const { return channels ? long(samples.size()) / channels : 0; }
};

class Pipes : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(Write(Path("in.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 24000));
  }
  // A tone over frames frames in the given format; false where libsndfile
  // cannot write it.
  static bool Write(const std::string& path, int format, long frames, int rate = 48000) {
    return WriteSoundFile(path, 2, format, Tone(size_t(frames), 2, 0.9), rate);
  }
  // Every frame that decodes, to the end, whatever the header says.
  static Decoded Read(const std::string& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return d;
    d.format = info.format;
    d.channels = info.channels;
    d.rate = info.samplerate;
    std::vector<float> piece(size_t(4096) * size_t(info.channels));
    for (sf_count_t n; (n = sf_readf_float(f, piece.data(), 4096)) > 0;)
      d.samples.insert(d.samples.end(), piece.begin(), piece.begin() + n * info.channels);
    sf_close(f);
    return d;
  }
  // Runs a bash script with $F the command, in the test's folder; stdout is
  // the script's to redirect, stderr is kept.
  int Bash(const std::string& script) {
    const int rc = RunInFolder("F=" + Quote(FERROMANTLE_BIN) + " bash -c " + Quote(script), "", Path("stderr"));
    mStderr = Slurp(Path("stderr"));
    return rc;
  }
};

struct Format {
  const char* ext;
  int format;
  bool lossless;
};
const Format kFormats[] = {
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, true},      {"wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, true},
    {"wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, false},  {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, true},
    {"caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, true},      {"caf", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, true},
    {"w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, true},      {"rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, true},
    {"au", SF_FORMAT_AU | SF_FORMAT_PCM_16, true},        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, true},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false},     {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false},
};

// Each format reaches a pipe (the standard output), a FIFO, and a
// descriptor open on a file, with what a render to a regular file holds:
// the same samples where the format keeps them, the same length and kind
// where it does not. The summary goes to stderr when the audio goes to the
// standard output.
TEST_F(Pipes, EveryFormatGoesToAPipeAFifoAndADescriptor) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  for (const Format& f : kFormats) {
    const std::string in = "in." + std::string(f.ext);
    SCOPED_TRACE(std::to_string(f.format) + " " + f.ext);
    ASSERT_TRUE(Write(Path(in), f.format, 30011)) << "libsndfile writes this format";
    ASSERT_EQ(Run("render '" + Path(in) + "' '" + Path("file." + std::string(f.ext)) + "'"), 0) << mStderr;
    const Decoded expected = Read(Path("file." + std::string(f.ext)));
    ASSERT_GT(expected.Frames(), 30000);
    const std::string summary = mStdout;

    const std::string pipeOut = "pipe." + std::string(f.ext), fdOut = "fd." + std::string(f.ext);
    ASSERT_EQ(Bash("$F render " + in + " /dev/stdout | cat > " + pipeOut), 0) << mStderr;
    EXPECT_EQ(mStderr, summary);
    ASSERT_EQ(Bash("$F render " + in + " /dev/fd/3 3>" + fdOut + " >/dev/null"), 0) << mStderr;
    const std::string fifoOut = mDir + ".fifo";
    ReadPipeWhile(Path("fifo"), fifoOut, [&] {
      EXPECT_EQ(Run("render '" + Path(in) + "' '" + Path("fifo") + "'"), 0) << mStderr;
    });
    fs::rename(fifoOut, Path("fifo." + std::string(f.ext)));
    for (const std::string& name : {pipeOut, fdOut, "fifo." + std::string(f.ext)}) {
      SCOPED_TRACE(name);
      const Decoded got = Read(Path(name));
      EXPECT_EQ(got.format, expected.format);
      EXPECT_EQ(got.rate, 48000);
      if (f.lossless) EXPECT_TRUE(got.samples == expected.samples) << got.Frames() << " frames";
      else EXPECT_NEAR(double(got.Frames()), double(expected.Frames()), 2500.0);
    }
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));
  }
}

// /dev/stdout, /dev/fd/N and /proc/self/fd/N write through the caller's
// descriptor: an appending one appends the file after what is there, and
// the file stays the file it was. A descriptor not open, or open only for
// reading, is refused with exit 2.
TEST_F(Pipes, ADescriptorIsWrittenAsTheCallerOpenedIt) {
  ASSERT_EQ(Run("render '" + Path("in.wav") + "' '" + Path("plain.wav") + "'"), 0) << mStderr;
  const std::string wav = Slurp(Path("plain.wav"));
  ASSERT_EQ(Run("render '" + Path("in.wav") + "' '" + Path("plain.wav") + "' --save-state '" +
                Path("plain.bin") + "'"),
            0);
  const std::string state = Slurp(Path("plain.bin"));
  struct Case {
    const char* script;
    std::string appended;
  };
  const Case cases[] = {
      {"$F render in.wav /dev/stdout >> app.log", wav},
      {"$F render in.wav /dev/fd/3 3>>app.log", wav},
      {"$F render in.wav /proc/self/fd/4 4>>app.log", wav},
      {"ln -sf /dev/stdout link.wav && $F render in.wav link.wav >> app.log", wav},
      {"$F render in.wav out.wav --save-state /dev/stdout >> app.log", state},
      // Every spelling the system takes for those names, and a way through
      // a link to their folder.
      {"$F render in.wav /dev/fd//1 >> app.log", wav},
      {"$F render in.wav //dev/fd/1 >> app.log", wav},
      {"$F render in.wav /dev/./fd/1 >> app.log", wav},
      {"$F render in.wav /proc//self/fd/1 >> app.log", wav},
      {"$F render in.wav /proc/self/fd//1 >> app.log", wav},
      {"$F render in.wav /dev/fd/../fd/1 >> app.log", wav},
      {"ln -sfn /dev/fd fds && $F render in.wav fds/1 >> app.log", wav},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::ofstream(Path("app.log")) << "a log line\n";
    struct stat before {};
    ASSERT_EQ(::stat(Path("app.log").c_str(), &before), 0);
    ASSERT_EQ(Bash(c.script), 0) << mStderr;
    EXPECT_TRUE(Slurp(Path("app.log")) == "a log line\n" + c.appended)
        << Slurp(Path("app.log")).size() << " bytes";
    struct stat after {};
    ASSERT_EQ(::stat(Path("app.log").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log was replaced";
  }
  const std::string original = Slurp(Path("in.wav"));
  EXPECT_EQ(Bash("$F render in.wav /dev/fd/3 3<in.wav"), 2);
  EXPECT_EQ(mStderr, "ferromantle: render: cannot write '/dev/fd/3': descriptor 3 is open only for reading\n");
  EXPECT_EQ(Bash("$F render in.wav /dev/fd/9"), 2);
  EXPECT_EQ(mStderr, "ferromantle: render: cannot write '/dev/fd/9': descriptor 9 is not open\n");
  // The system has no name /dev/fd/01: it is a file that cannot be made
  // there, not descriptor 1, and the log is left as it was.
  std::ofstream(Path("app.log")) << "a log line\n";
  EXPECT_EQ(Bash("$F render in.wav /dev/fd/01 >> app.log"), 2);
  EXPECT_EQ(mStderr, "ferromantle: render: cannot write '/dev/fd/01': No such file or directory\n");
  EXPECT_TRUE(Slurp(Path("app.log")) == "a log line\n") << Slurp(Path("app.log")).size() << " bytes";
  EXPECT_TRUE(Slurp(Path("in.wav")) == original);
  // Without a folder for the temporary file, nothing reaches the descriptor.
  std::ofstream(Path("app.log")) << "a log line\n";
  EXPECT_EQ(Bash("TMPDIR=gone $F render in.wav /dev/fd/3 3>>app.log"), 2);
  EXPECT_EQ(mStderr, "ferromantle: render: cannot write '/dev/fd/3': no temporary file in 'gone': "
                     "No such file or directory\n");
  EXPECT_EQ(Slurp(Path("app.log")), "a log line\n");
}

// A standard descriptor closed by the caller is refused as not open, though
// the command covers it at start so that none of its own files takes the
// number: what it prints there is dropped, and a run that writes elsewhere
// goes on as usual.
TEST_F(Pipes, AClosedStandardDescriptorIsNamedAsClosed) {
  ASSERT_EQ(Run("render '" + Path("in.wav") + "' '" + Path("plain.wav") + "'"), 0) << mStderr;
  const std::string wav = Slurp(Path("plain.wav"));
  struct Case {
    const char* script;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"$F render in.wav /dev/stdout >&-", 2,
       "ferromantle: render: cannot write '/dev/stdout': descriptor 1 is not open\n"},
      {"$F render in.wav out.wav --save-state /dev/fd/1 >&-", 2,
       "ferromantle: render: cannot write '/dev/fd/1': descriptor 1 is not open\n"},
      {"$F render in.wav /dev/stdin <&-", 2,
       "ferromantle: render: cannot write '/dev/stdin': descriptor 0 is not open\n"},
      {"$F editor out.png --save-text /dev/stdout >&-", 2,
       "ferromantle: editor: cannot write '/dev/stdout': descriptor 1 is not open\n"},
      {"$F render /dev/stdin out.wav <&-", 2,
       "ferromantle: render: cannot read '/dev/stdin': descriptor 0 is not open\n"},
      {"$F render in.wav out.wav --text /dev/fd/0 <&-", 2,
       "ferromantle: render: cannot read '/dev/fd/0': descriptor 0 is not open\n"},
      {"$F render in.wav /dev/stderr 2>&-", 2, ""},
      {"$F render in.wav out.wav >&- 2>&-", 0, ""},
      {"$F render in.wav /dev/stdout 2>&- | cat > out.wav", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    fs::remove(Path("out.wav"));
    fs::remove(Path("out.png"));
    EXPECT_EQ(Bash(c.script), c.status) << mStderr;
    EXPECT_EQ(mStderr, c.message);
    if (c.status == 0) {
      EXPECT_TRUE(Slurp(Path("out.wav")) == wav) << Slurp(Path("out.wav")).size() << " bytes";
    } else {
      EXPECT_FALSE(fs::exists(Path("out.wav")));
      EXPECT_FALSE(fs::exists(Path("out.png")));
    }
  }
}

// A WAV's or an AIFF's header in a pipe leaves its length open: sox puts
// the largest count it dares (cut to whole frames), others 0 or the
// field's largest, or a RIFF size of 0 that the data runs past. What
// arrives renders, to its last frame, as the same audio does from a file
// with its true length; the same bytes as a regular file render so too.
// FLAC arrives through the first bytes the decoder looks at twice. Through
// a pipe, a FIFO and a process substitution alike.
TEST_F(Pipes, AudioFromAPipeRendersWhatArrives) {
  using header_chunks::Field;
  struct Case {
    const char* name;
    int format;
    std::vector<Field> fields;  // the sizes in the header, as the stream's writer left them
  };
  const Case cases[] = {
      {"max.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {{"RIFF", 4, 0x7ffff024u}, {"data", 4, 0x7ffff000u}}},
      {"max24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, {{"RIFF", 4, 0x7ffff020u}, {"data", 4, 0x7fffeffcu}}},
      {"maxfloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {{"RIFF", 4, 0x7ffff048u}, {"data", 4, 0x7ffff000u}}},
      {"largest.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {{"RIFF", 4, 0xffffffffu}, {"data", 4, 0xffffffffu}}},
      {"zero.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {{"RIFF", 4, 36}, {"data", 4, 0}}},
      {"zeros.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {{"RIFF", 4, 0}, {"data", 4, 0}}},
      {"past.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {{"RIFF", 4, 0}, {"data", 4, 4000}}},
      {"max.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16,
       {{"FORM", 4, 0x7ffff024u}, {"COMM", 10, 0x1ffffc00u}, {"SSND", 4, 0x7ffff008u}}},
      {"sox.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24,
       {{"FORM", 4, 0x7f00002au}, {"COMM", 10, 0x7f000000u / 6}, {"SSND", 4, 8 + 0x7f000000u / 6 * 6}}},
      {"sox.aifc", SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE,
       {{"FORM", 4, 0x7f000044u}, {"COMM", 10, 0x7f000000u / 4}, {"SSND", 4, 0x7f000008u}}},
      {"stream.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string plain = std::string("plain-") + c.name;
    ASSERT_TRUE(Write(Path(plain), c.format, 70001));
    std::string bytes = Slurp(Path(plain));
    for (Field f : c.fields) {
      const std::string container = bytes.substr(0, 4);
      if (f.chunk == std::string("RIFF") || f.chunk == std::string("FORM")) f.chunk = container.c_str();
      ASSERT_TRUE(header_chunks::Put(bytes, f)) << f.chunk;
    }
    std::ofstream(Path(c.name), std::ios::binary) << bytes;
    ASSERT_EQ(Run("render '" + Path(plain) + "' '" + Path("expected.wav") + "'"), 0) << mStderr;
    const Decoded expected = Read(Path("expected.wav"));
    const std::string summary = mStdout;
    const std::string name = c.name;
    for (const std::string& script :
         {"cat " + name + " | $F render /dev/stdin out.wav",
          "$F render <(cat " + name + ") out.wav",
          "rm -f p && mkfifo p && { cat " + name + " > p & } && $F render p out.wav",
          "$F render " + name + " out.wav"}) {
      SCOPED_TRACE(script);
      fs::remove(Path("out.wav"));
      ASSERT_EQ(Bash(script + " > summary"), 0) << mStderr;
      EXPECT_EQ(Slurp(Path("summary")), summary);
      const Decoded got = Read(Path("out.wav"));
      EXPECT_EQ(got.Frames(), 70001);
      EXPECT_TRUE(got.samples == expected.samples);
    }
  }
}

// libsndfile estimates an MP3's length; a file that decodes to fewer frames
// (here one cut short) renders all that decodes, from a file and from a
// pipe. A FLAC file cut short is still refused: its header gives its length.
TEST_F(Pipes, AnEstimatedLengthRendersAllThatDecodes) {
  if (!Write(Path("whole.mp3"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 200000, 44100))
    GTEST_SKIP() << "this libsndfile writes no MP3, so no MP3 can be made to read back";
  const std::string whole = Slurp(Path("whole.mp3"));
  std::ofstream(Path("cut.mp3"), std::ios::binary) << whole.substr(0, whole.size() * 2 / 3);
  for (const char* script : {"$F render cut.mp3 out.mp3", "cat cut.mp3 | $F render /dev/stdin out.mp3"}) {
    SCOPED_TRACE(script);
    fs::remove(Path("out.mp3"));
    ASSERT_EQ(Bash(script + std::string(" >/dev/null")), 0) << mStderr;
    const Decoded got = Read(Path("out.mp3"));
    EXPECT_GT(got.Frames(), 100000);
    EXPECT_LT(got.Frames(), 160000);
  }
  ASSERT_TRUE(Write(Path("whole.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 200000));
  const std::string flac = Slurp(Path("whole.flac"));
  std::ofstream(Path("cut.flac"), std::ios::binary) << flac.substr(0, flac.size() * 2 / 3);
  EXPECT_EQ(Bash("$F render cut.flac out.flac"), 2);
  EXPECT_NE(mStderr.find("'cut.flac'"), std::string::npos) << mStderr;
  EXPECT_FALSE(fs::exists(Path("out.flac")));
}

// A damaged input, or one that ends a whole frame or more before the
// length its header gives, exits 2 with one line that names it and says
// what happened, and writes nothing: the same bytes from a file, a pipe, a
// FIFO and a process substitution alike. An end inside the last frame (a
// writer's trailing part of one) is no shortfall.
TEST_F(Pipes, ADamagedOrCutInputIsRefusedFromAFileAndAPipeAlike) {
  ASSERT_TRUE(Write(Path("whole.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 192000));
  ASSERT_TRUE(Write(Path("whole.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 132300, 44100));
  ASSERT_TRUE(Write(Path("whole.aiff"), SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 132300, 44100));
  ASSERT_TRUE(Write(Path("whole-ima.wav"), SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 132300, 44100));
  const std::string flac = Slurp(Path("whole.flac")), wav = Slurp(Path("whole.wav")), aiff = Slurp(Path("whole.aiff"));
  const std::string ima = Slurp(Path("whole-ima.wav"));
  ASSERT_EQ(wav.size(), 44 + 132300u * 4);
  std::string damaged = flac;
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 4096; ++i) damaged[i] = char(~damaged[i]);
  struct Case {
    const char* name;
    std::string bytes;
    std::string what;  // after the name; empty where it renders
    long frames;       // rendered, where it renders
  };
  const long halfWav = long(wav.size() / 2 - 44) / 4;
  const Case cases[] = {
      {"damaged.flac", damaged, "is damaged at frame ", 0},
      {"cut.flac", flac.substr(0, flac.size() / 2), "ends early (read ", 0},
      {"cut.wav", wav.substr(0, wav.size() / 2),
       "ends early (read " + std::to_string(halfWav) + " of 132300 frames)", 0},
      {"cut.aiff", aiff.substr(0, aiff.size() / 2), "ends early (read ", 0},
      // whose missing blocks the audio library would make up with silence
      {"cut-ima.wav", ima.substr(0, ima.size() / 2), "ends early (read ", 0},
      {"header.wav", wav.substr(0, 44), "ends early (read 0 of 132300 frames)", 0},
      {"frame-short.wav", wav.substr(0, wav.size() - 4), "ends early (read 132299 of 132300 frames)", 0},
      {"part-short.wav", wav.substr(0, wav.size() - 1), "", 132299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(Path(c.name), std::ios::binary) << c.bytes;
    const std::string name = c.name;
    struct Source {
      std::string script, shown;  // shown: IN's name in the message; empty for /dev/fd/N
    };
    std::string fromFile;  // the file's message after its name
    for (const Source& source : {Source{"$F render " + name + " out.wav", name},
                                 Source{"cat " + name + " | $F render /dev/stdin out.wav", "/dev/stdin"},
                                 Source{"rm -f p && mkfifo p && { cat " + name + " > p & } && $F render p out.wav", "p"},
                                 Source{"$F render <(cat " + name + ") out.wav", ""}}) {
      SCOPED_TRACE(source.script);
      fs::remove(Path("out.wav"));
      const int status = Bash(source.script + " > summary");
      if (c.what.empty()) {
        ASSERT_EQ(status, 0) << mStderr;
        EXPECT_EQ(Read(Path("out.wav")).Frames(), c.frames);
        continue;
      }
      EXPECT_EQ(status, 2);
      EXPECT_FALSE(fs::exists(Path("out.wav")));
      EXPECT_EQ(std::count(mStderr.begin(), mStderr.end(), '\n'), 1) << mStderr;
      const std::string lead = "ferromantle: render: '";
      const size_t quote = mStderr.find("' ", lead.size());
      if (mStderr.rfind(lead, 0) != 0 || quote == std::string::npos) {
        ADD_FAILURE() << "not a message that names IN: " << mStderr;
        continue;
      }
      if (!source.shown.empty()) {
        EXPECT_EQ(mStderr.substr(lead.size(), quote - lead.size()), source.shown);
      }
      const std::string what = mStderr.substr(quote + 2);
      EXPECT_EQ(what.rfind(c.what, 0), 0u) << mStderr;
      if (fromFile.empty()) fromFile = what;
      EXPECT_EQ(what, fromFile) << "the same bytes, the same outcome";
    }
  }
}

// A header that leaves its length open in a sample encoding that cannot
// be read on past the mark (IMA ADPCM's blocks) is refused before any
// output is written, rather than cut short at the mark.
TEST_F(Pipes, AnOpenLengthThatCannotBeFollowedIsRefused) {
  ASSERT_TRUE(Write(Path("plain.wav"), SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 30000));
  std::string bytes = Slurp(Path("plain.wav"));
  ASSERT_TRUE(header_chunks::Put(bytes, {"data", 4, 0x7ffff000u}));
  std::ofstream(Path("open.wav"), std::ios::binary) << bytes;
  for (const char* shown : {"/dev/stdin", "open.wav"}) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(Bash(shown[0] == '/' ? "cat open.wav | $F render /dev/stdin out.wav" : "$F render open.wav out.wav"), 2);
    EXPECT_EQ(mStderr, "ferromantle: render: cannot read '" + std::string(shown) +
                           "': its header leaves the length open (as a stream's does), and its sample "
                           "encoding cannot be read on to the stream's end\n");
    EXPECT_FALSE(fs::exists(Path("out.wav")));
  }
}

// --state, --fxp and --text read from a pipe, a process substitution or a
// FIFO the setting a file gives, and refuse more than a file may hold.
TEST_F(Pipes, SettingFilesComeFromPipes) {
  ASSERT_EQ(Bash("$F render in.wav out.wav --set kMix=50 --set kOver=4X --save-state s.bin "
                 "--save-fxp p.fxp --save-text t.txt >/dev/null"),
            0)
      << mStderr;
  for (const char* option : {"--state s.bin", "--fxp p.fxp", "--text t.txt"}) {
    SCOPED_TRACE(option);
    const std::string flag = std::string(option).substr(0, std::string(option).find(' '));
    const std::string file = std::string(option).substr(flag.size() + 1);
    ASSERT_EQ(Bash("$F render in.wav out.wav " + flag + " " + file + " --save-text from-file.txt >/dev/null"), 0)
        << mStderr;
    const std::string expected = Slurp(Path("from-file.txt"));
    const std::string fifo = "rm -f p && mkfifo p && { cat " + file + " > p & } && ";
    struct Source {
      std::string before, option;
    };
    for (const Source& source : {Source{"", flag + " <(cat " + file + ")"},
                                 Source{"", flag + " /dev/stdin < " + file}, Source{fifo, flag + " p"}}) {
      SCOPED_TRACE(source.option);
      fs::remove(Path("from-pipe.txt"));
      ASSERT_EQ(Bash(source.before + "$F render in.wav out.wav " + source.option +
                     " --save-text from-pipe.txt >/dev/null"),
                0)
          << mStderr;
      EXPECT_EQ(Slurp(Path("from-pipe.txt")), expected);
    }
  }
  struct Limit {
    const char* flag;
    long size;
  };
  for (const Limit l : {Limit{"--text", 65536}, Limit{"--state", 1 << 20}, Limit{"--fxp", 1 << 20}}) {
    SCOPED_TRACE(l.flag);
    const std::string over = "head -c " + std::to_string(l.size + 1) + " /dev/zero | $F render in.wav out.wav " +
                             l.flag + " /dev/stdin";
    EXPECT_EQ(Bash(over), 2);
    EXPECT_EQ(mStderr, "ferromantle: render: cannot read '/dev/stdin': larger than " + std::to_string(l.size) +
                           " bytes\n");
    // At the limit it is read (and taken or refused for what it holds).
    Bash("head -c " + std::to_string(l.size) + " /dev/zero | $F render in.wav out.wav " + l.flag + " /dev/stdin");
    EXPECT_EQ(mStderr.find("larger than"), std::string::npos) << mStderr;
  }
}

// The peak memory of a render that reads its input from a pipe fed with
// the file and writes to the standard output, a file here (so the output
// takes the way through the unnamed temporary file); -1 when it fails.
long PeakKiBThroughPipes(const std::string& input, const std::string& output) {
  malloc_trim(0);
  const pid_t pid = fork();
  if (pid == 0) {
    int fds[2];
    if (pipe(fds) != 0) _exit(120);
    if (fork() == 0) {
      close(fds[0]);
      const int in = open(input.c_str(), O_RDONLY);
      char buffer[65536];
      for (ssize_t n; in >= 0 && (n = read(in, buffer, sizeof buffer)) > 0;)
        if (write(fds[1], buffer, size_t(n)) != n) break;
      _exit(0);
    }
    close(fds[1]);
    dup2(fds[0], 0);
    close(fds[0]);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    close(out);
    std::freopen("/dev/null", "w", stderr);
    execl(FERROMANTLE_BIN, FERROMANTLE_BIN, "render", "/dev/stdin", "/dev/stdout", static_cast<char*>(nullptr));
    _exit(127);
  }
  return PeakKiBOfCleanExit(pid);
}

TEST_F(Pipes, MemoryDoesNotGrowWithTheStreamsLength) {
  for (const int seconds : {1, 40})
    ASSERT_TRUE(Write(Path(std::to_string(seconds) + ".wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000L * seconds));
  const long shortPeak = PeakKiBThroughPipes(Path("1.wav"), Path("1-out.wav"));
  const long longPeak = PeakKiBThroughPipes(Path("40.wav"), Path("40-out.wav"));
  ASSERT_GT(shortPeak, 0);
  ASSERT_GT(longPeak, 0);
  EXPECT_EQ(Read(Path("40-out.wav")).Frames(), 48000L * 40);
  // Held whole, the 40 s would take 11 MiB for each copy of its samples.
  EXPECT_LT(longPeak - shortPeak, 4 * 1024) << shortPeak << " KiB for 1 s, " << longPeak << " KiB for 40 s";
}

// Metadata before the audio (a large chunk, tag or picture) renders from a
// pipe as from the file, sample for sample: the reader steps over it and
// comes back to the audio.
TEST_F(Pipes, AudioThatStartsFarIntoAStreamRendersAsFromAFile) {
  struct Case {
    const char* ext;
    int format;
    int rate;
    Metadata metadata;
  };
  const Case cases[] = {
      {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, Metadata::kWavList},
      {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000, Metadata::kAiffChunk},
      {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, Metadata::kMp3Id3Picture},
      {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, Metadata::kFlacPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ext);
    const std::string plain = "plain." + std::string(c.ext), tagged = "tagged." + std::string(c.ext);
    if (!Write(Path(plain), c.format, 70001, c.rate)) {
      ADD_FAILURE() << "libsndfile writes no " << c.ext;
      continue;
    }
    const std::string bytes = WithLeadingMetadata(Slurp(Path(plain)), c.metadata, 2'000'000);
    ASSERT_GT(bytes.size(), 2'000'000u);
    std::ofstream(Path(tagged), std::ios::binary) << bytes;
    ASSERT_EQ(Bash("$F render " + tagged + " file.out > file-summary"), 0) << mStderr;
    const Decoded expected = Read(Path("file.out"));
    ASSERT_GT(expected.Frames(), 60000);
    if (Bash("cat " + tagged + " | $F render /dev/stdin pipe.out > pipe-summary") != 0) {
      ADD_FAILURE() << "from a pipe: " << mStderr;
      continue;
    }
    EXPECT_EQ(Slurp(Path("pipe-summary")), Slurp(Path("file-summary")));
    const Decoded got = Read(Path("pipe.out"));
    EXPECT_EQ(got.format, expected.format);
    EXPECT_EQ(got.Frames(), expected.Frames());
    EXPECT_TRUE(got.samples == expected.samples);
  }
}

// 64 MiB of leading metadata render from a pipe as from the file, in the
// memory a plain stream takes: the stream's start waits on disk. More than
// the reader keeps is refused in one line that names the bound, and leaves
// the output as it was.
TEST_F(Pipes, SixtyFourMiBBeforeTheAudioRenderFromAPipeAndMoreIsRefused) {
  ASSERT_TRUE(Write(Path("plain.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000));
  const std::string plain = Slurp(Path("plain.wav"));
  std::ofstream(Path("far.wav"), std::ios::binary) << WithLeadingMetadata(plain, Metadata::kWavList, 64u << 20);
  ASSERT_EQ(Run("render '" + Path("far.wav") + "' '" + Path("expected.wav") + "'"), 0) << mStderr;
  const long plainPeak = PeakKiBThroughPipes(Path("plain.wav"), Path("plain-out.wav"));
  const long farPeak = PeakKiBThroughPipes(Path("far.wav"), Path("far-out.wav"));
  ASSERT_GT(plainPeak, 0);
  ASSERT_GT(farPeak, 0) << "the render from a pipe failed";
  EXPECT_TRUE(Read(Path("far-out.wav")).samples == Read(Path("expected.wav")).samples);
  EXPECT_LT(farPeak - plainPeak, 4 * 1024) << plainPeak << " KiB plain, " << farPeak << " KiB with 64 MiB before";
  fs::remove(Path("far.wav"));

  ASSERT_TRUE(Write(Path("plain.mp3"), SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 44100));
  struct Beyond {
    const char* name;
    std::string bytes;
  };
  const Beyond beyond[] = {
      {"list.wav", WithLeadingMetadata(plain, Metadata::kWavList, 65u << 20)},
      {"tag.mp3", WithLeadingMetadata(Slurp(Path("plain.mp3")), Metadata::kMp3Id3Picture, 65u << 20)},
  };
  for (const Beyond& b : beyond) {
    SCOPED_TRACE(b.name);
    std::ofstream(Path(b.name), std::ios::binary) << b.bytes;
    ASSERT_EQ(Bash("$F render " + std::string(b.name) + " from-file.out >/dev/null"), 0) << mStderr;
    std::ofstream(Path("out.wav")) << "old audio";
    EXPECT_EQ(Bash("cat " + std::string(b.name) + " | $F render /dev/stdin out.wav"), 2);
    EXPECT_EQ(mStderr, "ferromantle: render: cannot read '/dev/stdin': more than 64 MiB of the stream comes "
                       "before its audio, and a stream is read back only within its first 64 MiB (a file has "
                       "no such limit)\n");
    EXPECT_TRUE(Slurp(Path("out.wav")) == "old audio") << "the output was replaced";
    fs::remove(Path(b.name));
  }
}

// The stream's start is kept in TMPDIR: where no file can be made there,
// or written (a file size limit stands in for a full disk), the render
// fails in one line that names the folder, before the audio is read or
// while it is, and leaves the output as it was.
TEST_F(Pipes, ATemporaryFolderThatFailsTheStreamsStartIsNamed) {
  ASSERT_TRUE(Write(Path("long.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000 * 5));
  std::ofstream(Path("tagged.wav"), std::ios::binary)
      << WithLeadingMetadata(Slurp(Path("in.wav")), Metadata::kWavList, 2'000'000);
  ASSERT_EQ(::mkdir(Path("tmp").c_str(), 0700), 0);
  struct Case {
    std::string script, error;
  };
  const Case cases[] = {
      {"cat long.wav | TMPDIR=gone $F render /dev/stdin out.wav",
       "cannot read '/dev/stdin': no temporary file in 'gone': No such file or directory"},
      {"ulimit -f 1024 && cat tagged.wav | TMPDIR=tmp $F render /dev/stdin out.wav",
       "cannot read '/dev/stdin': cannot keep the stream's start in 'tmp': File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::ofstream(Path("out.wav")) << "old audio";
    EXPECT_EQ(Bash(c.script), 2);
    EXPECT_EQ(mStderr, "ferromantle: render: " + c.error + "\n");
    EXPECT_TRUE(Slurp(Path("out.wav")) == "old audio") << "the output was replaced";
  }
}

}  // namespace

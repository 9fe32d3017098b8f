// The stream reader over a pipe: 96 MiB read in order as libsndfile reads a
// stream's audio, in 16 KiB pieces, while a thread writes them in 64 KiB
// writes. The first 64 MiB pass through the kept start's temporary file
// (TMPDIR, else /tmp), the rest only through the window, so the figure
// shows what keeping the start costs a render from a pipe:
//   bytes_per_second   through the reader, per second of wall time
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "app/StreamSoundIO.h"

namespace {

void ReadThroughAPipe(benchmark::State& state) {
  constexpr size_t kTotal = size_t(96) << 20;
  std::vector<char> piece(16384);
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    std::thread writer([&] {
      std::vector<char> bytes(65536, 'x');
      for (size_t done = 0; done < kTotal;) {
        const ssize_t n = write(fds[1], bytes.data(), std::min(bytes.size(), kTotal - done));
        if (n <= 0) break;
        done += size_t(n);
      }
      close(fds[1]);
    });
    size_t read = 0;
    {
      StreamSoundIO io(fds[0]);
      for (sf_count_t n; (n = io.Callbacks()->read(piece.data(), sf_count_t(piece.size()), &io)) > 0;)
        read += size_t(n);
    }
    writer.join();
    close(fds[0]);
    if (read != kTotal) state.SkipWithError("the stream was not read to its end");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTotal));
}

}  // namespace

BENCHMARK(ReadThroughAPipe)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

#include <atomic>
#include <thread>

#include "DisplayEditor.h"

namespace {

// The audio thread feeds the displays while the editor draws them and the
// host changes their floor, colours and visibility: every hand-over is a
// relaxed atomic, so the race detector finds nothing to report.
TEST(EditorFeedRace, AudioFeedsWhileTheEditorDrawsAndParametersChange) {
  DisplayEditor e;
  e.g->OpenWindow();
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop.load()) e.Play(0.8, 1, 256);
  });
  for (int frame = 0; frame < 20; ++frame) {
    e.SetParam(kMeterScale, frame % 2 ? -60.0 : -12.0);
    e.SetParam(kInColor, 10.0 * frame);
    e.SetParam(kOutBypass, frame % 2);
    e.SetParam(kHistoryReset, 1);
    e.SetParam(kFadeHorzHx, frame % 2 ? 2.0 : 10.0);
    e.g->OnTimer();
  }
  stop = true;
  audio.join();
  SUCCEED();
}

}  // namespace

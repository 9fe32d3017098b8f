#pragma once
#include "controls/IMeter.h"

// A meter that shows only a thin bar of fixed thickness centred on the
// level, laid over an IMeter of the same rectangle to mark a slower peak.
class IMeterBar : public IMeter {
 public:
  using IMeter::IMeter;

  bool Draw(IGraphics* g) override;

  // Pixels; an odd thickness is drawn as the even one below it.
  int mThickness = 4;
};

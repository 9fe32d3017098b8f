#pragma once
#include <string>
#include <vector>

#include "framework/graphics/IControl.h"
#include "framework/plug/Relaxed.h"
#include "core/ZeroObject.h"

class IGraphics;
class IPlugBase;

// The decibel values the editor's scales mark, top to bottom.
inline constexpr double kScaleDb[32] = {0,   -0.1, -0.2, -0.3, -0.4, -0.6, -0.8, -1,
                                        -1.5, -2,  -2.5, -3,   -3.5, -4,   -5,   -6,
                                        -7,  -8,   -9,   -10,  -12,  -14,  -16,  -18,
                                        -20, -24,  -28,  -32,  -36,  -44,  -52,  -60};
inline constexpr int kScaleDbCount = 32;

// A decibel scale laid over a display: a short tick at each side and the
// value as a label in the middle, for each value of a table, skipping values
// that would crowd the edges or the previous label.
//
// Threads: drawn on the editor's thread; the floor is moved and Recalc run on
// the thread that changes dB Scale, under the plug mutex. The rows are relaxed
// atomics, so a frame drawn meanwhile may mix old and new rows, never torn ones.
class vuLines : public IControl, public ZeroObject {
 public:
  vuLines(IPlugBase* plug, IRECT rect, IColor color, const IText* style, const double* table,
          int count, bool dbScale, ZeroObjectHub* hub, double offsetDb, double floorDb);

  // Places every line for the current floor and offset, then asks for a redraw.
  void Recalc();
  bool Draw(IGraphics* g) override;
  // Redrawn at every frame, so that the displays beneath are redrawn too.
  bool IsDirty() override { return true; }

  void SetFloor(double floorDb, double floorAmp) noexcept {
    mFloorDb = floorDb;
    mFloorAmp = floorAmp;
  }
  // The lines a draw shows now, in table order: those clear of the edges and
  // of the previous shown line.
  std::vector<int> DrawnLines() const;
  // The box a label is drawn in for a line at row y: centred on the control
  // and on the line.
  IRECT LabelBox(double y) const;

  std::vector<Relaxed<double>> mTickY;
  std::vector<double> mTickDb;
  std::vector<std::string> mLabels;
  Relaxed<double> mFloorDb;
  double mOffsetDb;
  Relaxed<double> mFloorAmp;
  int mCount;
  IText mTextStyle;
  IColor mColor;
  double mTickFraction = 0.85;
  bool mDbScale;
};

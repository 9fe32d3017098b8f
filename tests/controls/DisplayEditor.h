/*
 * Attaches a full set of level displays to a test editor and stores each one where the plug-in
 * looks for it, so a test can run audio or parameter changes through the plug-in and read what the
 * displays received. The constructor attaches everything first and only then initialises and
 * resets the plug-in. After that, Play pushes a continuous sine through the plug-in's own
 * processing call, and SetParam changes a setting the way a host would.
 */
#pragma once
#include <cmath>
#include <vector>

#include "EditorFixture.h"
#include "controls/IMeter.h"
#include "controls/IMeterBar.h"
#include "controls/IMeterRange.h"
#include "controls/ITextVU.h"
#include "controls/IVUFireDisplay.h"
#include "controls/Palette.h"
#include "controls/rHx2.h"
#include "controls/vuLines.h"

// The editor's level displays at their places, wired into the plug-in's
// pointers as the editor layout wires them, on an initialised, reset plug-in.
class DisplayEditor : public TestEditor {
 public:
  DisplayEditor() {
    Ferromantle& p = *plug;
    const IText small(12, &kColorWhite, "Futura", IText::kStyleNormal, IText::kAlignCenter, 0,
                      IText::kQualityAntiAliased);
    const IText scale(12, &kColorBlack, "Futura", IText::kStyleNormal, IText::kAlignCenter, 0,
                      IText::kQualityAntiAliased);
    const IRECT meters[4] = {IRECT(576, 64, 596, 280), IRECT(596, 64, 616, 280),
                             IRECT(658, 64, 682, 280), IRECT(682, 64, 706, 280)};
    const IRECT gr[2] = {IRECT(621, 64, 637, 280), IRECT(637, 64, 653, 280)};
    // Indices 0 and 1 are the input pair and 2 and 3 the output pair; the bars below reuse the
    // same rectangles and order.
    for (int i = 0; i < 4; ++i)
      p.mMeter[i] = Attach(new IMeter(plug, meters[i], i < 2 ? kColorInput : kColorOutput, lo(),
                                      hi(), false, true, hub(), -24.0));
    for (int i = 0; i < 4; ++i) {
      p.mMeterBar[i] = Attach(
          new IMeterBar(plug, meters[i], kColorMeterBar, lo(), hi(), false, true, hub(), -24.0));
      p.mMeterBar[i]->mThickness = 4;
    }
    for (int i = 0; i < 2; ++i)
      p.mGrMeter[i] =
          Attach(new IMeter(plug, gr[i], kColorClip, lo(), hi(), true, true, hub(), -24.0));
    for (int i = 0; i < 2; ++i) {
      p.mGrMeterBar[i] =
          Attach(new IMeterBar(plug, gr[i], kColorClipBar, lo(), hi(), true, true, hub(), -24.0));
      p.mGrMeterBar[i]->mThickness = 2;
    }
    // Only the output pair gets a range. It is given the addresses of the plug-in's own level
    // fields, so the plug-in has to outlive these controls.
    for (int i = 0; i < 2; ++i)
      p.mMeterRange[i] = Attach(new IMeterRange(plug, meters[2 + i], kColorInput, &p.mSlowPeak[i],
                                                &p.mRms[i], lo(), hi(), 6, true, hub(), -24.0));
    p.mFireDisplay = Attach(new IVUFireDisplay(plug, IRECT(136, 448, 360, 468)));
    const IRECT outReadout[2] = {IRECT(658, 48, 682, 64), IRECT(682, 48, 706, 64)};
    // Kept as a control index rather than a pointer, which is why OutReadout has to look it up and
    // cast.
    for (int i = 0; i < 2; ++i)
      p.mOutReadoutIdx[i] = g->AttachControl(
          new ITextVU(plug, outReadout[i], &small, 30, kColorTransparent, true, hub(), 10.0));
    const IRECT grReadout[2] = {IRECT(619, 48, 637, 62), IRECT(637, 48, 655, 62)};
    for (int i = 0; i < 2; ++i) {
      ITextVU* r = new ITextVU(plug, grReadout[i], &small, 30, kColorTransparent, false, hub(), 10.0);
      r->mCompact = r->mGainReduction = true;
      p.mGrReadout[i] = Attach(r);
    }
    const IRECT hx(44, 64, 566, 280);
    const IColor colors[5] = {kColorInput, kColorOutput, IColor(200, 0, 0, 60),
                              IColor(200, 130, 0, 0), kColorClip};
    // Order matters to the tests: 0 input, 1 output, 2 and 3 the thresholds, 4 clip.
    for (int i = 0; i < 5; ++i)
      p.mHistory[i] = Attach(new rHx2(plug, hx, colors[i], kFadeHorzHx, lo(), hi(), i == 2 || i == 3,
                                      i == 4, true, hub(), p.mHistorySeconds, -24.0));
    // Each meter scale spans a pair: 658 to 706 joins the output rectangles 658 to 682 and 682 to
    // 706.
    const IRECT scales[4] = {hx, IRECT(658, 64, 706, 280), IRECT(576, 64, 616, 280),
                             IRECT(621, 64, 653, 280)};
    for (int i : {0, 2, 3, 1})
      p.mScale[i] = Attach(new vuLines(plug, scales[i], kColorBlack, &scale, kScaleDb,
                                       kScaleDbCount, true, hub(), 0.0, -24.0));
    p.mScale[2]->mTickFraction = p.mScale[3]->mTickFraction = 0.3;
    p.mScale[1]->mTickFraction = 0.4;
    // Comes after the attaching, so that every display pointer is set when initialisation runs.
    plug->OnHostInitialize();
    plug->Reset();
  }

  ITextVU* OutReadout(int ch) { return static_cast<ITextVU*>(g->GetControl(plug->mOutReadoutIdx[ch])); }

  // Blocks of a sine of the amplitude on both channels.
  void Play(double amplitude, int blocks, int frames = 512) {
    std::vector<double> in0(static_cast<size_t>(frames)), in1(in0), out0(in0), out1(in0);
    for (int b = 0; b < blocks; ++b) {
      for (int i = 0; i < frames; ++i) {
        // At 44100 Hz a 441 Hz sine repeats every 100 frames and frame 25 hits the crest, so a
        // 512-frame block reaches the full amplitude.
        const double t = static_cast<double>(mFrame++) / 44100.0;
        in0[static_cast<size_t>(i)] = in1[static_cast<size_t>(i)] =
            amplitude * std::sin(2.0 * M_PI * 441.0 * t);
      }
      double* ins[2] = {in0.data(), in1.data()};
      double* outs[2] = {out0.data(), out1.data()};
      plug->ProcessDoubleReplacing(ins, outs, frames);
    }
  }
  void SetParam(int id, double v) {
    plug->GetParam(id)->Set(v);
    plug->OnParamChange(id);
  }

 private:
  // Runs on across Play calls, so the sine has no phase jump between blocks. It is a plain long:
  // call Play from one thread at a time.
  long mFrame = 0;
};

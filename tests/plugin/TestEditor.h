#pragma once
#include <memory>

#include "controls/HLineControl.h"
#include "controls/QEX_IKnobControlText.h"
#include "framework/graphics/IGraphics.h"
#include "framework/host/HostEditor.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

// A stand-in for the editor layout: one probe control per parameter on a
// grid, knobs for the two thresholds, the channel labels and the threshold
// lines, all wired into the plug-in as the layout wires them.
class ProbeControl : public IControl {
 public:
  ProbeControl(IPlugBase* plug, IRECT r, int param) : IControl(plug, r, param) {}
  bool Draw(IGraphics*) override { return true; }
};

struct TestEditor {
  static IRECT CellOf(int param) {
    const int x = 10 + (param % 16) * 44, y = 300 + (param / 16) * 48;
    return IRECT(x, y, x + 40, y + 44);
  }

  TestEditor() : host(MakePlug) {
    host.Open();
    plug = static_cast<Ferromantle*>(host.Plug());
    g = plug->GetGUI();
    static IText style(14, &COLOR_BLACK);
    knobStrip = IBitmap(nullptr, 40, 40 * 32, 32);
    for (int p = 0; p < kNumParams; ++p) {
      if (p == kThreshStart || p == kThreshStop) {
        auto* k = new QEX_IKnobControlText(plug, CellOf(p), p, &knobStrip, &style, plug->GetHub());
        knob[p - kThreshStart] = k;
        g->AttachControl(k);
      } else {
        g->AttachControl(new ProbeControl(plug, CellOf(p), p));
      }
    }
    // The panel backgrounds are registered by the layout, not the table.
    plug->mControlSettings.AddControl(plug, kAShow, kGroupAdv);
    plug->mControlSettings.AddControl(plug, kMShow, kGroupMS);
    plug->mControlSettings.AddControl(plug, kEShow, kGroupEQ);
    plug->mControlSettings.AddControl(plug, kSettingsPanelShow, kGroupSettings);
    for (int c = 0; c < 2; ++c) {
      label[c] = new ITextControl(plug, IRECT(600, 10 + 20 * c, 620, 28 + 20 * c), &style, c ? "R" : "L");
      g->AttachControl(label[c]);
      plug->mChannelLabel[c] = label[c];
    }
    static const IColor start(255, 255, 0, 0), stop(255, 0, 0, 255);
    lines = new HLineControl(plug, IRECT(44, 64, 566, 280), &start, kThreshStart, &plug->mDisplayLo,
                             &plug->mDisplayHi, &plug->mUndo, true, plug->GetHub(), 1.0, 1.0, -24.0);
    lines->AddLine(kThreshStop, &stop);
    lines->SetParamInDb(true);
    g->AttachControl(lines);
    plug->mThreshLines = lines;
    plug->ResetPanels();
    editor = std::make_unique<HostEditor>(host);
    editor->Open();
  }

  IControl* ControlOf(int param) const {
    for (int i = 0; i < g->GetNControls(); ++i)
      if (g->GetControl(i)->ParamIdx() == param) return g->GetControl(i);
    return nullptr;
  }
  bool Hidden(int param) const { return ControlOf(param)->IsHidden(); }
  bool Grayed(int param) const { return ControlOf(param)->IsGrayed(); }
  double Value(int param) const { return plug->GetParam(param)->Value(); }
  double Shown(int param) const { return ControlOf(param)->GetValue(); }
  // A click on a parameter's control, as the mouse makes it.
  void ClickParam(int param) {
    const IRECT r = CellOf(param);
    editor->Click(r.L + 5, r.T + 5);
  }
  // The editor's way of changing a value: a gesture that ends on mouse-up.
  void Gesture(int param, double value) {
    const IRECT r = CellOf(param);
    editor->MouseDown(r.L + 5, r.T + 5);
    plug->SetParameterFromGUI(param, plug->GetParam(param)->GetNormalized(value));
    editor->MouseUp(r.L + 5, r.T + 5);
  }
  void Press(int param) { plug->SetParameterFromGUI(param, 1.0); }

  PluginHost host;
  Ferromantle* plug = nullptr;
  IGraphics* g = nullptr;
  IBitmap knobStrip;
  QEX_IKnobControlText* knob[2] = {};
  ITextControl* label[2] = {};
  HLineControl* lines = nullptr;
  std::unique_ptr<HostEditor> editor;
};

#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "controls/QEX_IKnobControlText.h"
#include "framework/graphics/IGraphics.h"
#include "framework/host/HostEditor.h"
#include "framework/host/PluginHost.h"
#include "plugin/Ferromantle.h"

// The plug-in as a host opens and initialises it, with its own editor
// layout open on a headless platform and drawn once: what a user sees and
// clicks.
struct LayoutEditor {
  LayoutEditor() {
    EXPECT_TRUE(host.Open());
    host.Initialize();
    plug = static_cast<Ferromantle*>(host.Plug());
    g = plug->GetGUI();
    editor = std::make_unique<HostEditor>(host);
    EXPECT_TRUE(editor->Open());
    editor->Tick();
  }

  double Value(int param) const { return plug->GetParam(param)->Value(); }
  // A click in the middle of the first control bound to the parameter.
  void ClickParam(int param) {
    for (int i = 0; i < g->GetNControls(); ++i)
      if (g->GetControl(i)->ParamIdx() == param) {
        const IRECT* r = g->GetControl(i)->GetRECT();
        editor->Click((r->L + r->R) / 2, (r->T + r->B) / 2);
        editor->Tick();
        return;
      }
    ADD_FAILURE() << "no control for " << param;
  }
  // The editor's knob for a parameter, or null.
  QEX_IKnobControlText* KnobOf(int param) const {
    for (int i = 0; i < g->GetNControls(); ++i) {
      IControl* c = g->GetControl(i);
      if (c->ParamIdx() == param && typeid(*c) == typeid(QEX_IKnobControlText))
        return static_cast<QEX_IKnobControlText*>(c);
    }
    return nullptr;
  }
  // The range knob's centre, away from its value text.
  static void KnobPoint(const QEX_IKnobControlText* knob, int& x, int& y) {
    const IRECT& r = knob->KnobRect();
    x = (r.L + r.R) / 2;
    y = (r.T + r.B) / 2;
  }
  // Chooses a range set from the knob's context menu, as a right click does.
  void ChooseRangeSet(QEX_IKnobControlText* knob, int set) {
    int x = 0, y = 0;
    KnobPoint(knob, x, y);
    editor->Platform().QueueMenuChoice({QEX_IKnobControlText::kFirstSetItem + set});
    editor->Click(x, y, IMouseMod(false, true));
    editor->Tick();
  }
  // Types a value into the knob's text entry.
  void TypeInto(QEX_IKnobControlText* knob, const char* text) {
    const IRECT& r = knob->TextRect();
    editor->Platform().QueueText(std::string(text));
    editor->Click((r.L + r.R) / 2, (r.T + r.B) / 2);
    editor->Tick();
  }

  PluginHost host{MakePlug};
  Ferromantle* plug = nullptr;
  IGraphics* g = nullptr;
  std::unique_ptr<HostEditor> editor;
};

#include <gtest/gtest.h>

#include <unistd.h>

#include "framework/host/PluginHost.h"
#include "tests/framework/graphics/TestEditorPlug.h"

namespace {

struct EditorFixture : ::testing::Test {
  TestEditorPlug plug;
  IGraphics* g = plug.Editor();
  ProbeControl* Add(IRECT r, int param = -1) {
    auto* c = new ProbeControl(&plug, r, param);
    g->AttachControl(c);
    return c;
  }
  // Opens the view and draws the first full frame, so that later frames
  // show only what changed.
  void OpenAndSettle() {
    plug.Attach();
    g->OpenWindow();
    g->OnTimer();
  }
};

// Strict drawing: every visible control overlapping the union of the dirty
// rectangles is drawn, not only the dirty ones, and nothing else.
TEST_F(EditorFixture, StrictDrawingRedrawsExactlyTheControlsOverlappingTheDirtyUnion) {
  ProbeControl* a = Add({0, 0, 20, 20});     // dirty
  ProbeControl* b = Add({60, 60, 80, 80});   // dirty: the union is (0,0)-(80,80)
  ProbeControl* inside = Add({30, 30, 40, 40});
  ProbeControl* edge = Add({80, 0, 90, 10});  // touches x = 80 only: outside
  ProbeControl* far = Add({150, 90, 190, 110});
  ProbeControl* hidden = Add({10, 10, 15, 15});
  OpenAndSettle();
  hidden->Hide(true);
  g->OnTimer();  // repaints the hidden one's area
  for (ProbeControl* c : {a, b, inside, edge, far, hidden}) c->draws = 0;

  a->SetDirty(false);
  b->SetDirty(false);
  g->OnTimer();
  EXPECT_EQ(g->LastDrawnRECT(), IRECT(0, 0, 80, 80));
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(b->draws, 1);
  EXPECT_EQ(inside->draws, 1);
  EXPECT_EQ(edge->draws, 0);
  EXPECT_EQ(far->draws, 0);
  EXPECT_EQ(hidden->draws, 0);

  // Cleaned after drawing: a quiet frame draws nothing.
  g->OnTimer();
  EXPECT_EQ(a->draws, 1);
  EXPECT_TRUE(g->LastDrawnRECT().Empty());
}

TEST_F(EditorFixture, DrawingIsClippedToTheDirtyUnionAndStopsWhileClosed) {
  ProbeControl* back = Add({0, 0, 200, 120});
  ProbeControl* small = Add({10, 10, 20, 20});
  OpenAndSettle();
  back->mColor = COLOR_RED;  // redrawn only inside the union
  small->SetDirty(false);
  g->OnTimer();
  EXPECT_EQ(PixelAt(g, 50, 50), COLOR_GRAY);  // outside: unchanged
  EXPECT_EQ(PixelAt(g, 12, 12), COLOR_GRAY);  // small drawn over back
  EXPECT_EQ(back->draws, 2);

  g->CloseWindow();
  small->SetDirty(false);
  EXPECT_FALSE(g->OnTimer());
  EXPECT_EQ(small->draws, 2);
}

// A redraw request survives exactly one SetClean.
TEST_F(EditorFixture, RedrawFlagAsksForOneMoreFrame) {
  ProbeControl* c = Add({0, 0, 10, 10});
  OpenAndSettle();
  c->draws = 0;
  c->SetDirty(false);
  c->Redraw();
  g->OnTimer();
  g->OnTimer();
  g->OnTimer();
  EXPECT_EQ(c->draws, 2);
}

// A control that attaches another on its first draw, as an about box adds
// its link: the pass draws the newcomer in the same frame.
class AttachingControl : public ProbeControl {
 public:
  using ProbeControl::ProbeControl;
  bool Draw(IGraphics* gr) override {
    if (!child) {
      child = new ProbeControl(mPlug, {0, 0, 5, 5});
      childIdx = gr->AttachControl(child);
    }
    return ProbeControl::Draw(gr);
  }
  ProbeControl* child = nullptr;
  int childIdx = -1;
};

TEST_F(EditorFixture, AControlAttachedDuringTheDrawPassIsDrawnInIt) {
  Add({0, 0, 200, 120});
  auto* parent = new AttachingControl(&plug, {0, 0, 50, 50});
  g->AttachControl(parent);
  OpenAndSettle();
  ASSERT_NE(parent->child, nullptr);
  EXPECT_EQ(parent->childIdx, 2);
  EXPECT_EQ(parent->child->draws, 1);
  EXPECT_EQ(g->GetNControls(), 3);
}

struct HitCase {
  const char* name;
  bool hideTop, grayTop;
  int expected;  // index of the receiver
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public EditorFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, LastAttachedVisibleUngrayedControlUnderThePointTakesTheClick) {
  const HitCase& hc = GetParam();
  Add({0, 0, 100, 100}, kGain);
  Add({20, 20, 60, 60}, kMix);
  ProbeControl* top = Add({40, 40, 80, 80}, kOn);
  OpenAndSettle();
  if (hc.hideTop) g->HideControl(kOn, true);
  if (hc.grayTop) g->GrayOutControl(kOn, true);
  EXPECT_EQ(g->GetMouseControlIdx(50, 50), hc.expected);
  EXPECT_EQ(top->IsHidden(), hc.hideTop);
  EXPECT_EQ(top->IsGrayed(), hc.grayTop);
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTest,
                         ::testing::Values(HitCase{"topmost", false, false, 2},
                                           HitCase{"hidden", true, false, 1},
                                           HitCase{"grayed", false, true, 1}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EditorFixture, HitAreaIsTheTargetRectangleWithExclusiveRightAndBottom) {
  ProbeControl* c = Add({10, 10, 20, 20});
  OpenAndSettle();
  EXPECT_EQ(g->GetMouseControlIdx(19, 19), 0);
  EXPECT_EQ(g->GetMouseControlIdx(20, 15), -1);
  c->SetTargetArea({100, 100, 110, 110});
  EXPECT_EQ(g->GetMouseControlIdx(15, 15), -1);
  EXPECT_EQ(g->GetMouseControlIdx(105, 105), 0);
}

TEST_F(EditorFixture, CaptureKeepsTheDragAndTheMouseUpOnTheControlPressed) {
  ProbeControl* left = Add({0, 0, 50, 50});
  ProbeControl* right = Add({50, 0, 100, 50});
  OpenAndSettle();
  IMouseMod mod(true);
  g->OnMouseDown(10, 10, &mod);
  g->OnMouseDrag(70, 20, &mod);  // over the other control
  g->OnMouseDrag(70, 20, &mod);  // no movement: no drag
  g->OnMouseUp(70, 20, &mod);
  EXPECT_EQ(left->events, (std::vector<std::string>{"down 10,10", "drag 70,20 60,10", "up 70,20"}));
  EXPECT_TRUE(right->events.empty());
  EXPECT_EQ(g->GetCapturedControlIdx(), -1);
  g->OnMouseDrag(10, 10, &mod);  // not captured: nobody drags
  EXPECT_EQ(left->events.size(), 3u);
}

// The value arrives in the controls (bound ones and auxiliary holders), but
// the parameter keeps its own value and nothing is sent anywhere.
TEST_F(EditorFixture, SetParameterFromPlugMovesControlsAndLeavesTheParameterAlone) {
  ProbeControl* bound = Add({0, 0, 10, 10}, kGain);
  ProbeControl* other = Add({20, 0, 30, 10}, kMix);
  ProbeControl* holder = Add({40, 0, 50, 10});
  holder->AddAuxParam(kGain);
  OpenAndSettle();
  plug.mChanges.clear();
  g->SetParameterFromPlug(kGain, 12.0, false);  // -24..24: 0.75
  EXPECT_DOUBLE_EQ(bound->GetValue(), 0.75);
  EXPECT_DOUBLE_EQ(other->GetValue(), plug.GetParam(kMix)->GetNormalized());
  EXPECT_TRUE(holder->IsDirty());
  EXPECT_DOUBLE_EQ(plug.GetParam(kGain)->Value(), 0.0);
  EXPECT_TRUE(plug.mChanges.empty());
  g->SetParameterFromPlug(kGain, 0.25, true);
  EXPECT_DOUBLE_EQ(bound->GetValue(), 0.25);
}

TEST_F(EditorFixture, SetValueFromPlugMarksDirtyOnlyOnChangeAndSetDirtyClamps) {
  ProbeControl* c = Add({0, 0, 10, 10}, kMix);
  OpenAndSettle();
  c->SetValueFromPlug(c->GetValue());
  EXPECT_FALSE(c->IsDirty());
  c->SetValueFromPlug(0.3);
  EXPECT_TRUE(c->IsDirty());
  g->SetControlFromPlug(0, 1.7);  // stored as it comes, clamped only on a push
  EXPECT_DOUBLE_EQ(c->GetValue(), 1.7);
  c->SetDirty(true);
  EXPECT_DOUBLE_EQ(c->GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(plug.GetParam(kMix)->Value(), 100.0);
}

struct RecordingUndo : IUndoRecorder {
  void Record(int param, int group) override { log.push_back({param, group}); }
  std::vector<std::pair<int, int>> log;
};

// A knob-like control that pushes on every drag.
class PushingControl : public ProbeControl {
 public:
  using ProbeControl::ProbeControl;
  void OnMouseDrag(int, int, int, int dY, IMouseMod*) override {
    mValue = mValue - dY * 0.01;
    SetDirty(true);
  }
};

}  // namespace

// Through a real host: the change reaches the plug-in and the host once,
// inside a gesture; the undo record comes before the gesture ends.
TEST(EditorHostTraffic, SetDirtyInsideAMouseGestureReachesPlugInAndHostOnce) {
  TestEditorPlug* raw = nullptr;
  PluginHost host([&raw] { return raw = new TestEditorPlug(); });
  ASSERT_TRUE(host.Open());
  auto* knob = new PushingControl(raw, {0, 0, 50, 50}, kMix);
  raw->Editor()->AttachControl(knob);
  IGraphics* g = raw->Attach();
  RecordingUndo undo;
  g->mUndo = &undo;
  g->mRecordUndo = true;
  g->OpenWindow();
  host.ClearEvents();
  raw->mChanges.clear();

  IMouseMod mod(true);
  g->OnMouseDown(10, 40, &mod);
  g->OnMouseDrag(10, 30, &mod);  // +0.1 from 0.5
  ASSERT_EQ(undo.log.size(), 0u);
  g->OnMouseUp(10, 30, &mod);

  const auto& ev = host.Events();
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, PluginHost::Event::Begin);
  EXPECT_EQ(ev[1].kind, PluginHost::Event::Value);
  EXPECT_NEAR(ev[1].value, 0.6, 1e-12);
  EXPECT_EQ(ev[2].kind, PluginHost::Event::End);
  for (const auto& e : ev) EXPECT_EQ(e.param, kMix);
  EXPECT_EQ(raw->mChanges, std::vector<int>{kMix});
  EXPECT_DOUBLE_EQ(raw->GetParam(kMix)->Value(), 60.0);
  EXPECT_EQ(undo.log, (std::vector<std::pair<int, int>>{{kMix, -1}}));

  // A push without a mouse gesture (wheel, draw-time sync) has no gesture.
  host.ClearEvents();
  knob->SetDirty(true);
  ASSERT_EQ(host.Events().size(), 1u);
  EXPECT_EQ(host.Events()[0].kind, PluginHost::Event::Value);
  // SetDirty(false) pushes nothing.
  host.ClearEvents();
  knob->SetDirty(false);
  EXPECT_TRUE(host.Events().empty());
}

TEST(EditorHostTraffic, DoubleClickReplacesTheMouseDownAndIsFramedByAGesture) {
  TestEditorPlug* raw = nullptr;
  PluginHost host([&raw] { return raw = new TestEditorPlug(); });
  ASSERT_TRUE(host.Open());
  auto* c = new ProbeControl(raw, {0, 0, 50, 50}, kGain);
  raw->Editor()->AttachControl(c);
  IGraphics* g = raw->Attach();
  g->OpenWindow();
  host.ClearEvents();
  IMouseMod mod(true);
  EXPECT_TRUE(g->OnMouseDblClick(5, 5, &mod));
  g->OnMouseUp(5, 5, &mod);
  EXPECT_EQ(c->events, (std::vector<std::string>{"dbl 5,5", "up 5,5"}));
  ASSERT_EQ(host.Events().size(), 2u);
  EXPECT_EQ(host.Events()[0].kind, PluginHost::Event::Begin);
  EXPECT_EQ(host.Events()[1].kind, PluginHost::Event::End);
  EXPECT_FALSE(g->OnMouseDblClick(150, 100, &mod));
}

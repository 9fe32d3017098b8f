#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "controls/DisplayMapping.h"
#include "controls/EditorStyle.h"
#include "controls/ITextVU.h"
#include "controls/QEX_IKnobControlText.h"
#include "controls/QEX_ITextMSGControl.h"
#include "controls/qexAboutBox.h"
#include "controls/vuLines.h"
#include "framework/graphics/IGraphics.h"
#include "framework/graphics/TextLayout.h"
#include "framework/host/PluginHost.h"
#include "framework/plug/HostIdentity.h"
#include "plugin/Ferromantle.h"
#include "tests/framework/graphics/InkBounds.h"
#include "tests/plugin/OpenedPlug.h"

// Every text the editor draws in a box of fixed size, at the longest it can
// be, lies inside that box at a size that stays legible. "Futura" is drawn
// in a wider substitute here, which is what made the readouts print over
// each other.
namespace {

constexpr std::uint32_t kBlack = PackColor(COLOR_BLACK);
const IRECT kEditor(0, 0, 720, 504);
constexpr int kOutL = 30, kOutR = 31, kGrL = 32, kGrR = 33, kStatus = 45, kLabelL = 46,
              kLabelR = 47, kAbout = 95;

std::string Str(const IRECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", r.L, r.T, r.R, r.B);
  return text;
}

struct EditorTexts : OpenedPlug {
  // What a control draws by itself on a black editor.
  IRECT DrawnBy(IControl* c, IRECT area = kEditor) {
    IColor black = COLOR_BLACK;
    IRECT all = kEditor;
    g->FillIRect(&black, &all);
    c->Draw(g);
    return InkBounds(g, area, kBlack);
  }
  // The text laid out in its box lies inside it; unless it may be set
  // smaller, at the style's own size (its ink as in a box with room to spare).
  void ExpectInside(IText style, const std::string& text, IRECT box, bool mayShrink = false) {
    SCOPED_TRACE("\"" + text + "\" in " + Str(box));
    const IRECT measured = g->MeasureIText(&style, text.c_str(), &box);
    ASSERT_FALSE(measured.Empty());
    EXPECT_TRUE(box.Contains(measured)) << Str(measured);
    IRECT roomy(box.L - 200, box.T - 20, box.R + 200, box.B + 20);
    const IRECT natural = g->MeasureIText(&style, text.c_str(), &roomy);
    if (mayShrink) {
      EXPECT_GE(measured.H(), natural.H() * kMinFitScale - 1);
    } else {
      EXPECT_EQ(measured.W(), natural.W());
      EXPECT_EQ(measured.H(), natural.H());
    }
  }
};

// Every reading a readout can show, from below its floor to +40 dB (the
// reductions over their whole range), with the widest of them drawn: inside
// the box, and a blank column between the two readouts of each pair.
TEST_F(EditorTexts, ReadoutsKeepEveryReadingInsideTheirBoxes) {
  std::map<int, double> widestHeld;
  for (int idx : {kOutL, kOutR, kGrL, kGrR}) {
    SCOPED_TRACE(idx);
    auto* r = dynamic_cast<ITextVU*>(g->GetControl(idx));
    ASSERT_NE(r, nullptr);
    const IRECT box = *r->GetRECT();
    std::map<std::string, double> texts;  // text -> a held level that shows it
    if (r->mGainReduction) {
      for (int i = 0; i <= 100000; ++i) {
        r->mHeld = i / 100000.0;
        texts.emplace(r->Text(), r->mHeld.load());
      }
    } else {
      for (int cdb = -7000; cdb <= 4000; ++cdb) {
        r->mHeld = std::pow(10.0, cdb / 2000.0);
        texts.emplace(r->Text(), r->mHeld.load());
      }
    }
    int widest = -1;
    for (const auto& [text, held] : texts) {
      const IRECT m = g->MeasureIText(&r->mTextStyle, text.c_str(), &box);
      EXPECT_TRUE(box.Contains(m)) << "\"" << text << "\" " << Str(m);
      EXPECT_GE(m.H(), 6) << text;  // legible: digits of about 8 pixels at the size asked for
      const int w = g->MeasureIText(&r->mTextStyle, text.c_str()).W();
      if (w > widest) {
        widest = w;
        widestHeld[idx] = held;
      }
    }
  }
  for (auto [left, right] : {std::pair{kOutL, kOutR}, std::pair{kGrL, kGrR}}) {
    SCOPED_TRACE(left);
    auto* a = static_cast<ITextVU*>(g->GetControl(left));
    auto* b = static_cast<ITextVU*>(g->GetControl(right));
    a->mHeld = widestHeld[left];
    b->mHeld = widestHeld[right];
    const IRECT inkA = DrawnBy(a), inkB = DrawnBy(b);
    ASSERT_FALSE(inkA.Empty());
    ASSERT_FALSE(inkB.Empty());
    EXPECT_TRUE(a->GetRECT()->Contains(inkA)) << a->Text() << " " << Str(inkA);
    EXPECT_TRUE(b->GetRECT()->Contains(inkB)) << b->Text() << " " << Str(inkB);
    // Apart by a gap that reads as a space between two numbers, not as the
    // spacing of one ("0.0 0.0", not "0.00.0").
    EXPECT_GE(inkB.L - inkA.R, 4) << a->Text() << " " << b->Text();
  }
  // The empty editor's readings, "-60.0" twice: what the user saw overlap.
  for (int idx : {kOutL, kOutR}) {
    auto* r = static_cast<ITextVU*>(g->GetControl(idx));
    r->mHeld = 0.0;
    EXPECT_EQ(r->Text(), "-60.0");
    EXPECT_TRUE(r->GetRECT()->Contains(DrawnBy(r)));
  }
}

// Each knob's value, over every range set, lies in its value box at the
// style's size; the boxes stay in the editor and clear of each other on
// every panel; and what a knob draws below its image stays in that box.
TEST_F(EditorTexts, KnobValuesKeepToTheirValueBoxes) {
  std::vector<QEX_IKnobControlText*> knobs;
  std::map<QEX_IKnobControlText*, int> indexOf;
  for (int i = 0; i < g->GetNControls(); ++i)
    if (typeid(*g->GetControl(i)) == typeid(QEX_IKnobControlText)) {
      knobs.push_back(static_cast<QEX_IKnobControlText*>(g->GetControl(i)));
      indexOf[knobs.back()] = i;
    }
  ASSERT_EQ(knobs.size(), 25u);
  std::map<QEX_IKnobControlText*, IRECT> room;  // the union of a knob's boxes over its sets
  for (QEX_IKnobControlText* k : knobs) {
    IParam* p = k->GetParam();
    SCOPED_TRACE(p->GetNameForHost());
    const IText style = k->TextRect().H() == kTextLarge.mSize ? kTextLarge : kTextSmall;
    for (int s = 0; s < k->NRangeSets(); ++s) {
      SCOPED_TRACE(k->GetRangeSet(s).mName);
      k->SelectRangeSet(s, false);
      const IRECT box = k->ValueBox(g);
      EXPECT_TRUE(kEditor.Contains(box));
      EXPECT_TRUE(box.Contains(IRECT(k->TextRect()).Intersect(kEditor)));
      room[k] = room[k].Union(box);
      const bool cutByEdge = box != k->TextRect() && (box.L == 0 || box.R == kEditor.R);
      const double lo = p->GetMin(), hi = p->GetMax();
      std::vector<double> values = {lo, hi, -p->GetStep() / 3.0};
      for (int i = 1; i < 400; ++i) values.push_back(lo + (hi - lo) * i / 400.0);
      for (double v : values) {
        if (v < lo || v > hi) continue;
        std::string text;
        p->GetDisplayForHost(v, false, text, false);
        ExpectInside(style, text + k->UnitText(), box, cutByEdge);
      }
    }
    k->SelectRangeSet(0, false);
  }
  const std::vector<std::pair<int, int>> panels = {{55, 58}, {62, 66}, {76, 82}, {87, 89}};
  for (auto [first, last] : panels) {
    std::vector<QEX_IKnobControlText*> shown;
    for (QEX_IKnobControlText* k : knobs) {
      const int idx = indexOf[k];
      if (idx <= 29 || (idx >= first && idx <= last)) shown.push_back(k);
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(room[shown[i]].Intersects(room[shown[j]]))
            << indexOf[shown[i]] << " " << Str(room[shown[i]]) << " and " << indexOf[shown[j]]
            << " " << Str(room[shown[j]]);
  }
  // Drawn at both ends of their ranges: the knobs the advanced panel shows.
  for (QEX_IKnobControlText* k : knobs) {
    if (k->IsHidden()) continue;
    IParam* p = k->GetParam();
    SCOPED_TRACE(p->GetNameForHost());
    for (double v : {p->GetMin(), p->GetMax()}) {
      p->Set(v);
      g->SetParameterFromPlug(k->ParamIdx(), v, false);
      const IRECT below(0, k->KnobRect().B, kEditor.R, kEditor.B);
      const IRECT ink = DrawnBy(k, below);
      EXPECT_FALSE(ink.Empty());
      EXPECT_TRUE(k->ValueBox(g).Contains(ink)) << v << " " << Str(ink);
    }
  }
}

TEST_F(EditorTexts, StatusLabelsScalesAndAboutCardKeepToTheirBoxes) {
  auto* status = dynamic_cast<QEX_ITextMSGControl*>(g->GetControl(kStatus));
  ASSERT_NE(status, nullptr);
  const IRECT statusBox = *status->GetRECT();
  const std::string messages[] = {"Set New A/B Point", "Reset to Default A/B Point",
                                  "Default Values Loaded", "Mastering Loaded", "Fine Detail Loaded",
                                  "Saved to FXB", "Saved to FXP", "Loaded from FXB",
                                  "Loaded from FXP", "Preset Saved to Clipboard",
                                  "Preset File Saved", "Error Saving", "Error Loading Preset",
                                  "Preset Loaded-> preset", "Preset Loaded-> Stomp Box(Fuzz) - FREQ"};
  for (const std::string& m : messages) ExpectInside(kTextStatus, m, statusBox);
  // A clipboard preset's name can be as long as its text: set smaller, then cut.
  std::string longest = "Preset Loaded-> " + std::string(300, 'W');
  ExpectInside(kTextStatus, longest, statusBox, true);
  plug->GetHub()->Broadcast(kMsgStatusText, &longest);
  const IRECT ink = DrawnBy(status);
  EXPECT_TRUE(statusBox.Contains(ink)) << Str(ink);
  EXPECT_GT(ink.W(), statusBox.W() * 9 / 10);

  for (int idx : {kLabelL, kLabelR}) {
    auto* label = static_cast<ITextControl*>(g->GetControl(idx));
    for (const char* text : {"L", "R", "M", "S"}) {
      ExpectInside(kTextChannel, text, *label->GetRECT(), true);
      label->SetTextFromPlug(text);
      EXPECT_TRUE(label->GetRECT()->Contains(DrawnBy(label))) << idx << " " << text;
    }
  }

  for (int idx = 39; idx <= 42; ++idx) {
    auto* scale = dynamic_cast<vuLines*>(g->GetControl(idx));
    ASSERT_NE(scale, nullptr);
    for (double floorDb : {-60.0, -24.0, -1.0}) {
      scale->SetFloor(floorDb, FloorAmpFromDb(floorDb));
      scale->Recalc();
      for (int i : scale->DrawnLines())
        ExpectInside(scale->mTextStyle, scale->mLabels[static_cast<size_t>(i)],
                     scale->LabelBox(scale->mTickY[static_cast<size_t>(i)]), true);
    }
  }

  auto* about = dynamic_cast<qexAboutBox*>(g->GetControl(kAbout));
  ASSERT_NE(about, nullptr);
  ExpectInside(kTextLarge, about->NameText(), about->NameRECT());
  ExpectInside(kTextLarge, about->VersionText(), about->VersionRECT());
  ExpectInside(kTextLarge, about->ArchText(), about->ArchRECT());
  for (int host : {kHostUnknown, kHostReaper, kHostLogic, kHostGarageBand, kHostAbletonLive,
                   kHostCubase, kHostProTools, kHostStudioOne, kHostBitwig, kHostAudition,
                   kHostAuLab, kHostTwistedWave})
    ExpectInside(kTextLarge, GetHostNameStr(host), about->HostRECT());
  for (int api = 0; api <= 5; ++api)
    ExpectInside(kTextLarge, qexAboutBox::FormatName(api), about->FormatRECT());
}

}  // namespace

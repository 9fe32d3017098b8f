#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/qexAboutBox.h"
#include "framework/graphics/IGraphics.h"
#include "framework/platform/HeadlessPlatform.h"
#include "framework/plug/HostIdentity.h"
#include "framework/plug/IPlugBase.h"
#include "plugin/FerromantleIdentity.h"

namespace {

using namespace FerromantleIdentity;

constexpr IColor kGround(255, 0, 200, 0);
const std::string kFirst = "https://example.com/product";
const std::string kSecond = "https://example.com/";

// A plug-in with the effect's identity, an editor with a plain panel under
// the box, and the box itself as the last control.
struct AboutFixture : ::testing::Test {
  IPlugBase plug{IPlugInstanceInfo{kBundleID, kViewFactoryClass}, kSavedParams, kChannelIO,
                 kPresetSlots, kEffectName, kProductName, kMfrName, kVersion, kUniqueID, kMfrID,
                 kInitialLatency, false, true, false, 0};
  ZeroObjectHub hub;
  HeadlessPlatform platform;
  std::unique_ptr<IGraphics> g = std::make_unique<IGraphics>(&plug, 720, 504, 30);
  IText style{14, &COLOR_WHITE, "Futura", IText::kStyleNormal, IText::kAlignCenter, 0,
              IText::kQualityAntiAliased};
  qexAboutBox* box = nullptr;
  int boxIdx = -1;

  void SetUp() override {
    g->SetPlatform(&platform);
    g->SetStrictDrawing(true);
    g->AttachControl(new IPanelControl(&plug, IRECT(0, 0, 720, 504), &kGround));
    IBitmap card = g->LoadIBitmap(127, "resources/img/about.png", 1);
    ASSERT_NE(card.mData, nullptr) << "the build draws the editor's images";
    IRECT closed(2, 2, 96, 26);
    box = new qexAboutBox(&plug, 2, 2, &card, &style, &closed, &hub, kFirst.c_str(),
                          kSecond.c_str());
    boxIdx = g->AttachControl(box);
    g->OpenWindow();
  }
  void Click(int x, int y) {
    IMouseMod left(true);
    g->OnMouseDown(x, y, &left);
    g->OnMouseUp(x, y, &left);
    g->OnTimer();
  }
};

TEST_F(AboutFixture, TextsAndRectanglesFollowTheCorner) {
  EXPECT_EQ(box->NameText(), "Ferromantle");
  EXPECT_EQ(box->VersionText(), "v2.3.3");
  EXPECT_EQ(box->FormatText(), "Audio Units");
  EXPECT_EQ(box->ArchText(), plug.GetArchString());
  EXPECT_EQ(box->HostText(), "");
  EXPECT_EQ(*box->GetRECT(), IRECT(2, 2, 242, 186));
  EXPECT_EQ(box->LinkRECT(), IRECT(7, 158, 179, 178));
  EXPECT_EQ(box->NameRECT(), IRECT(99, 10, 199, 34));
  EXPECT_EQ(box->VersionRECT(), IRECT(66, 34, 166, 50));
  EXPECT_EQ(box->HostRECT(), IRECT(86, 57, 226, 73));
  EXPECT_EQ(box->FormatRECT(), IRECT(111, 80, 211, 96));
  EXPECT_EQ(box->ArchRECT(), IRECT(98, 102, 170, 118));
  EXPECT_EQ(*box->GetTargetRECT(), IRECT(2, 2, 96, 26));
  EXPECT_EQ(box->ParamIdx(), -1);
  EXPECT_EQ(box->GetHub(), &hub);
  EXPECT_EQ(hub.Count(), 1);
}

TEST(AboutBoxFormat, NamesTheKnownPluginFormats) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "VST"}, {1, "VST3"}, {2, "Audio Units"}, {3, "RTAS"}, {4, "AAX"},
      {5, "Unknown"}, {-1, "Unknown"}};
  for (const auto& [api, name] : cases) EXPECT_EQ(qexAboutBox::FormatName(api), name) << api;
}

TEST_F(AboutFixture, FirstDrawAttachesTheLinkAfterTheBox) {
  EXPECT_EQ(box->LinkIndex(), -1);
  EXPECT_EQ(g->GetNControls(), boxIdx + 1);
  g->OnTimer();
  EXPECT_EQ(box->LinkIndex(), boxIdx + 1);
  EXPECT_EQ(g->GetNControls(), boxIdx + 2);
  EXPECT_EQ(g->GetControl(boxIdx + 1), static_cast<IControl*>(box->LinkControl()));
  EXPECT_TRUE(box->LinkControl()->IsHidden());
  g->OnTimer();
  EXPECT_EQ(g->GetNControls(), boxIdx + 2) << "attached once only";
}

// Each step clicks, lets a frame draw, and checks where the click went, the
// box's state afterwards and the addresses opened so far.
TEST_F(AboutFixture, ClicksOpenCloseAndFollowTheLink) {
  g->OnTimer();
  struct Step {
    int x, y;
    int receiver;  // 0 the panel, 1 the box, 2 the link
    bool openAfter;
    size_t urlsOpened;
  };
  const std::vector<Step> steps = {
      {50, 300, 0, false, 0},   // closed: elsewhere the click goes beneath
      {10, 170, 0, false, 0},   // closed: the hidden link takes nothing
      {95, 25, 1, true, 0},     // last pixel of the closed area opens
      {10, 170, 2, true, 1},    // open: the link opens the page, the card stays
      {600, 400, 1, false, 1},  // open: anywhere else closes
      {96, 14, 0, false, 1},    // just outside the closed area
      {50, 14, 1, true, 1},
      {50, 14, 1, false, 1},    // the opening area closes it again too
  };
  const int receivers[] = {0, boxIdx, boxIdx + 1};
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    EXPECT_EQ(g->GetMouseControlIdx(s.x, s.y), receivers[s.receiver]) << "step " << i;
    Click(s.x, s.y);
    EXPECT_EQ(box->IsOpen(), s.openAfter) << "step " << i;
    EXPECT_EQ(platform.URLsOpened().size(), s.urlsOpened) << "step " << i;
  }
  EXPECT_EQ(platform.URLsOpened()[0], kFirst);
}

TEST_F(AboutFixture, DoubleClickTogglesAsAClick) {
  g->OnTimer();
  IMouseMod left(true);
  EXPECT_TRUE(g->OnMouseDblClick(50, 14, &left));
  g->OnMouseUp(50, 14, &left);
  g->OnTimer();
  EXPECT_TRUE(box->IsOpen());
  EXPECT_EQ(*box->GetTargetRECT(), IRECT(0, 0, 720, 504));
}

TEST_F(AboutFixture, LinkFallsBackToTheSecondAddress) {
  Click(50, 14);
  platform.SetOpenURLResult(false);
  Click(100, 160);
  EXPECT_EQ(platform.URLsOpened(), (std::vector<std::string>{kFirst, kSecond}));
  EXPECT_TRUE(box->IsOpen());
}

TEST_F(AboutFixture, CardShowsOnlyWhileOpen) {
  g->OnTimer();
  const int probes[][2] = {{20, 20}, {120, 140}, {230, 180}};
  for (const auto& p : probes) EXPECT_EQ(UnpackColor(g->GetPixel(p[0], p[1])), kGround);
  Click(50, 14);
  for (const auto& p : probes) EXPECT_NE(UnpackColor(g->GetPixel(p[0], p[1])), kGround);
  EXPECT_EQ(UnpackColor(g->GetPixel(300, 300)), kGround);
  EXPECT_EQ(box->HostText(), GetHostNameStr(plug.GetHost())) << "host line filled at open";
  Click(50, 14);
  for (const auto& p : probes) EXPECT_EQ(UnpackColor(g->GetPixel(p[0], p[1])), kGround);
}

TEST_F(AboutFixture, BoxNeverDrawnFreesItsOwnLink) {
  // Run under the address sanitiser this shows a leak or a double free.
  g.reset();
  SUCCEED();
}

TEST_F(AboutFixture, EditorFreesTheAttachedLink) {
  g->OnTimer();
  g.reset();
  EXPECT_EQ(hub.Count(), 0);
}

}  // namespace

// The editor's whole layout, built once by the constructor. The order in
// which controls are attached is the editor's control order: drawing runs
// from the first to the last, and a click goes to the last visible control
// under the pointer. Several of the plug-in's members and saved files rely
// on indices (the two output readouts are reached as controls 30 and 31), so
// the order below is part of the editor's contract.

#include <memory>

#include "controls/EditorStyle.h"
#include "controls/HLineControl.h"
#include "controls/IMeter.h"
#include "controls/IMeterBar.h"
#include "controls/IMeterRange.h"
#include "controls/ITextVU.h"
#include "controls/IVUFireDisplay.h"
#include "controls/QEX_IKnobControlText.h"
#include "controls/QEX_ITextMSGControl.h"
#include "controls/RangeSet.h"
#include "controls/qexAboutBox.h"
#include "controls/rHx2.h"
#include "controls/vuLines.h"
#include "framework/graphics/IGraphics.h"
#include "plugin/Ferromantle.h"
#include "plugin/FerromantleIdentity.h"
#include "presets/QEX_IPresetControl.h"

namespace {

// Every image of the editor, loaded once each and shared by the controls
// that show it.
struct EditorImages {
  // Members are initialised in the order declared here, whatever the constructor's list says, so a
  // new image should go to the same place in both.
  IBitmap toggle, pause, historyReset, undo, redo, abCompare, abCopy;
  IBitmap smallKnob, gainKnob, threshKnob, faderHandle;
  IBitmap advTab, eqTab, msTab, advPanel, msPanel, eqPanel;
  IBitmap oversample, threshCalc, gainSelect, settingsTab, settingsPanel, aboutCard;

  // The last argument of each load is the number of frames in the image: 75 for the small knob, 4
  // for the oversampling switch, 1 for a still picture. An image redrawn with another number of
  // frames needs that number changed here too.
  explicit EditorImages(IGraphics& g)
      : toggle(g.LoadIBitmap(105, "resources/img/button_2.png", 2)),
        pause(g.LoadIBitmap(112, "resources/img/but_pause_2.png", 2)),
        historyReset(g.LoadIBitmap(113, "resources/img/but_reset_1.png", 1)),
        undo(g.LoadIBitmap(217, "resources/img/but_undo.png", 1)),
        redo(g.LoadIBitmap(218, "resources/img/but_redo.png", 1)),
        abCompare(g.LoadIBitmap(221, "resources/img/but_AB.png", 2)),
        abCopy(g.LoadIBitmap(222, "resources/img/but_ABCopy.png", 2)),
        smallKnob(g.LoadIBitmap(101, "resources/img/knobsmall_32_75f.png", 75)),
        gainKnob(g.LoadIBitmap(109, "resources/img/knobS_64_101f.png", 101)),
        threshKnob(g.LoadIBitmap(102, "resources/img/knobR_64_101f.png", 101)),
        faderHandle(g.LoadIBitmap(107, "resources/img/fade.png", 1)),
        advTab(g.LoadIBitmap(122, "resources/img/but_ADV_2.png", 2)),
        eqTab(g.LoadIBitmap(123, "resources/img/but_EQ_2.png", 2)),
        msTab(g.LoadIBitmap(124, "resources/img/but_MS_2.png", 2)),
        advPanel(g.LoadIBitmap(119, "resources/img/back_ADV.png", 1)),
        msPanel(g.LoadIBitmap(121, "resources/img/back_MS.png", 1)),
        eqPanel(g.LoadIBitmap(120, "resources/img/back_EQ.png", 1)),
        oversample(g.LoadIBitmap(108, "resources/img/OverSwitch_4.png", 4)),
        threshCalc(g.LoadIBitmap(125, "resources/img/ThreshLink_3.png", 3)),
        gainSelect(g.LoadIBitmap(126, "resources/img/GainSelect_3.png", 3)),
        settingsTab(g.LoadIBitmap(111, "resources/img/but_settings_2.png", 2)),
        settingsPanel(g.LoadIBitmap(110, "resources/img/settings.png", 1)),
        aboutCard(g.LoadIBitmap(127, "resources/img/about.png", 1)) {}
};

// Meters, histories and lines share one decibel floor until dB Scale moves it.
constexpr double kFloorDb = -24.0;
// The readouts' peak decay: a frame rate and the seconds a fall takes.
constexpr int kReadoutFrameRate = 30;
constexpr double kReadoutSeconds = 10.0;

// A knob position and parameter.
struct KnobRow {
  // Left, top, right, bottom in editor pixels; the small knobs of the tables below are all 32 wide
  // and 42 high.
  IRECT rect;
  int param;
};
// A switch's corner, image and parameter.
struct SwitchRow {
  // No size is listed: the switch is handed only its corner and its image.
  int x, y;
  // A pointer to member lets a table name an image without naming the EditorImages object;
  // attachSwitch joins the two with img.*row.image.
  IBitmap EditorImages::*image;
  int param;
};

}  // namespace

// Creates the graphics object, then attaches the controls group by group, each attachment taking
// the next index. Controls the plug-in needs later are also stored in its members on the way;
// those pointers refer to controls attached to the returned object, which the caller owns. The
// numbers in the section headings are the resulting indices and have to be kept in step with the
// code.
std::unique_ptr<IGraphics> Ferromantle::BuildEditor() {
  using namespace FerromantleIdentity;
  std::unique_ptr<IGraphics> graphics(MakeGraphics(this, kEditorWidth, kEditorHeight, kEditorFPS));
  IGraphics& g = *graphics;
  g.SetBundleID(kBundleID);
  // The background counts as control 0, which is why the meters begin at 1.
  g.AttachBackground(104, "resources/img/background.png");
  // Every mouse change of a parameter-bound control lands in the history.
  g.mRecordUndo = true;
  // Points into the plug-in, so the history must live as long as the graphics object uses it. The
  // threshold lines are given the same history further down.
  g.mUndo = &mUndo;

  EditorImages img(g);
  IText large = kTextLarge, small = kTextSmall, scale = kTextScale, channel = kTextChannel,
        status = kTextStatus;
  // Addresses of the plug-in's display range, not its values: meters, bars, histories and
  // threshold lines are all given this one pair, so that they measure against the same scale.
  const double* lo = &mDisplayLo;
  const double* hi = &mDisplayHi;

  // A row added to a table moves every later control up by one. An eighth row in mainSwitches, for
  // example, would push the output readouts from 30 and 31 to 31 and 32.
  auto attachSwitch = [&](const SwitchRow& row) {
    g.AttachControl(new ISwitchControl(this, row.x, row.y, row.param, &(img.*row.image)));
  };
  // The small knobs share one image and one text style; only rectangle and parameter differ.
  auto attachSmallKnob = [&](const KnobRow& row) {
    g.AttachControl(new QEX_IKnobControlText(this, row.rect, row.param, &img.smallKnob, &small, mHub));
  };

  // ---- level meters, their bars, gain reduction and the range bands (1..14)
  const IRECT meterRect[4] = {{576, 64, 596, 280}, {596, 64, 616, 280},
                              {658, 64, 682, 280}, {682, 64, 706, 280}};
  // The input meters span 576 to 616 across, gain reduction 621 to 653 and the outputs 658 to 706.
  // scaleRect further down repeats these spans as numbers of its own, so a meter that moves needs
  // its scale moved by hand.
  const IRECT grRect[2] = {{621, 64, 637, 280}, {637, 64, 653, 280}};
  for (int i = 0; i < 4; ++i)
    mMeter[i] = new IMeter(this, meterRect[i], i < 2 ? kColorInput : kColorOutput, lo, hi, false,
                           true, mHub, kFloorDb);
  for (IMeter* m : mMeter) g.AttachControl(m);
  // The bars take the meters' own rectangles and are attached after all four meters, as 5 to 8, so
  // each is drawn over its meter.
  for (int i = 0; i < 4; ++i) {
    mMeterBar[i] = new IMeterBar(this, meterRect[i], kColorMeterBar, lo, hi, false, true, mHub, kFloorDb);
    mMeterBar[i]->mThickness = 4;
  }
  for (IMeterBar* b : mMeterBar) g.AttachControl(b);
  for (int i = 0; i < 2; ++i)
    mGrMeter[i] = new IMeter(this, grRect[i], kColorClip, lo, hi, true, true, mHub, kFloorDb);
  for (IMeter* m : mGrMeter) g.AttachControl(m);
  for (int i = 0; i < 2; ++i) {
    mGrMeterBar[i] = new IMeterBar(this, grRect[i], kColorClipBar, lo, hi, true, true, mHub, kFloorDb);
    mGrMeterBar[i]->mThickness = 2;
  }
  for (IMeterBar* b : mGrMeterBar) g.AttachControl(b);
  // Only the output meters get a range band: 2 + i picks rectangles 2 and 3. The slow peak and RMS
  // values are passed by address, one pair for each channel.
  for (int i = 0; i < 2; ++i)
    mMeterRange[i] = new IMeterRange(this, meterRect[2 + i], kColorInput, &mSlowPeak[i], &mRms[i],
                                     lo, hi, 6, true, mHub, kFloorDb);
  for (IMeterRange* r : mMeterRange) g.AttachControl(r);

  // ---- threshold trail (15)
  mFireDisplay = new IVUFireDisplay(this, IRECT(136, 448, 360, 468));
  g.AttachControl(mFireDisplay);

  // ---- main switches (16..23)
  const SwitchRow mainSwitches[] = {
      {236, 381, &EditorImages::toggle, kLink},        {40, 444, &EditorImages::toggle, kBypass},
      {46, 46, &EditorImages::pause, kPause},          {66, 46, &EditorImages::historyReset, kHistoryReset},
      {416, 488, &EditorImages::undo, kUndo},          {437, 488, &EditorImages::redo, kRedo},
      {553, 488, &EditorImages::abCompare, kABCompare}};
  for (const SwitchRow& row : mainSwitches) attachSwitch(row);
  // A contact control rather than a switch, so it cannot be a row of the table; it takes 23 after
  // the seven switches at 16 to 22.
  g.AttachControl(new IContactControl(this, 588, 488, kABCopy, &img.abCopy));

  // ---- main knobs (24..29); the four with range sets are listed for the
  // state chunk in the order they are attached
  auto attachRangeKnob = [&](int slot, QEX_IKnobControlText* knob) {
    // The slot fixes a knob's place in mRangeKnob, while its place in mRangeKnobs comes from the
    // order of the calls. The two agree as long as the calls use slots 0, 1, 2, 3 in turn.
    // Swapping two calls would leave the first array alone but change the order the state chunk
    // goes by.
    mRangeKnob[slot] = knob;
    g.AttachControl(knob);
    // Appended without clearing the list first, so a second build on the same plug-in would list
    // the four knobs twice.
    mRangeKnobs.push_back(knob);
  };
  attachRangeKnob(0, new QEX_IKnobControlText(this, IRECT(126, 345, 190, 423), kThreshStart,
                                              &img.threshKnob, &large, mHub));
  attachRangeKnob(1, new QEX_IKnobControlText(this, IRECT(306, 345, 370, 423), kThreshStop,
                                              &img.threshKnob, &large, mHub));
  // Input gain and mix have no range set and bypass attachRangeKnob: they take 26 and 28 but stay
  // out of mRangeKnobs.
  g.AttachControl(new QEX_IKnobControlText(this, IRECT(16, 336, 80, 414), kInGain, &img.gainKnob,
                                           &large, mHub));
  attachRangeKnob(2, new QEX_IKnobControlText(this, IRECT(641, 336, 705, 414), kOutGain,
                                              &img.gainKnob, &large, mHub));
  attachSmallKnob({IRECT(656, 438, 688, 480), kMix});
  attachRangeKnob(3, new QEX_IKnobControlText(this, IRECT(8, 240, 40, 282), kMeterScale,
                                              &img.smallKnob, &small, mHub));
  mRangeKnob[0]->AddRangeSet(RangeSet{0.0, -10.0, 0.0, 1.0, 0.01, "dB", "Mastering"});
  mRangeKnob[1]->AddRangeSet(RangeSet{0.0, -10.0, 0.0, 1.0, 0.01, "dB", "Mastering"});
  // Slot 3 is the meter scale and slot 2 the output gain; the sets go by slot, not by the order of
  // these lines.
  mRangeKnob[3]->AddRangeSet(RangeSet{-3.0, -10.0, -0.5, 1.5, 0.01, "dB", "Fine Detail"});
  mRangeKnob[2]->AddRangeSet(RangeSet{0.0, -3.0, 3.0, 1.0, 0.01, "dB", "Fine Detail"});

  // ---- readouts (30..33): the output ones are reached by index
  const IRECT outReadoutRect[2] = {{658, 48, 682, 64}, {682, 48, 706, 64}};
  // The index that AttachControl answers is kept here, whereas the gain reduction readouts below
  // are kept as pointers. With 29 controls after the background, the two indices come out as 30
  // and 31.
  for (int i = 0; i < 2; ++i)
    mOutReadoutIdx[i] = g.AttachControl(new ITextVU(this, outReadoutRect[i], &small, kReadoutFrameRate,
                                                    kColorTransparent, true, mHub, kReadoutSeconds));
  const IRECT grReadoutRect[2] = {{619, 48, 637, 62}, {637, 48, 655, 62}};
  for (int i = 0; i < 2; ++i)
    mGrReadout[i] = new ITextVU(this, grReadoutRect[i], &small, kReadoutFrameRate, kColorTransparent,
                                false, mHub, kReadoutSeconds);
  // These readouts are 18 pixels wide against 24 for the output ones, and only they are made
  // compact.
  for (ITextVU* r : mGrReadout) {
    r->mCompact = true;
    r->mGainReduction = true;
  }
  for (ITextVU* r : mGrReadout) g.AttachControl(r);

  // ---- histories (34..38), all over the same area
  const IRECT historyRect(44, 64, 566, 280);
  // What differs between the histories; area, range, fade parameter, duration and floor are the
  // same for all five.
  struct HistoryRow {
    IColor color;
    bool lineMode, inverted;
  };
  // A row's place is both its index in mHistory and its layer: the input is drawn first, at the
  // bottom, and the inverted gain reduction last, over the other four.
  const HistoryRow histories[5] = {{kColorInput, false, false},
                                   {kColorOutput, false, false},
                                   {kColorThreshHistoryL, true, false},
                                   {kColorThreshHistoryR, true, false},
                                   {kColorClip, false, true}};
  // Each history is given kFadeHorzHx, the parameter that the fader below the history area is
  // bound to.
  for (int i = 0; i < 5; ++i)
    mHistory[i] = new rHx2(this, historyRect, histories[i].color, kFadeHorzHx, lo, hi,
                           histories[i].lineMode, histories[i].inverted, true, mHub,
                           mHistorySeconds, kFloorDb);
  for (rHx2* h : mHistory) g.AttachControl(h);

  // ---- scales (39..42): built history, output, input, gain reduction;
  // attached left to right
  const IRECT scaleRect[4] = {historyRect, {658, 64, 706, 280}, {576, 64, 616, 280}, {621, 64, 653, 280}};
  for (int i = 0; i < 4; ++i)
    mScale[i] = new vuLines(this, scaleRect[i], kColorBlack, &scale, kScaleDb, kScaleDbCount, true,
                            mHub, 0.0, kFloorDb);
  // mScale keeps the build order while the indices follow the screen: 39 is the history, 40 the
  // input, 41 gain reduction and 42 the output.
  for (int i : {0, 2, 3, 1}) g.AttachControl(mScale[i]);
  // The meter scales sit in narrow strips, so their ticks are shorter.
  mScale[2]->mTickFraction = 0.3;
  mScale[3]->mTickFraction = 0.3;
  // Counted in build order, so 2 is the input scale, 3 gain reduction and 1 the output.
  mScale[1]->mTickFraction = 0.4;

  // ---- history fader (43) and the threshold lines over the history (44)
  g.AttachControl(new IFaderControl(this, 44, 285, 522, kFadeHorzHx, &img.faderHandle, kHorizontal));
  // One control carries both threshold lines: it is built for the start threshold and AddLine
  // gives it the stop threshold. It shares the histories' rectangle and display range, so that a
  // line stands at the level the histories show. Attached after them, it also gets the clicks in
  // that area, except where a later visible control such as the settings card lies over it.
  mThreshLines = new HLineControl(this, historyRect, &kColorThreshStartLine, kThreshStart, lo, hi,
                                  &mUndo, true, mHub, 1.0, 1.0, kFloorDb);
  mThreshLines->AddLine(kThreshStop, &kColorThreshStopLine);
  mThreshLines->SetParamInDb(true);
  g.AttachControl(mThreshLines);

  // ---- status line (45), channel labels (46, 47), preset menu (48)
  g.AttachControl(new QEX_ITextMSGControl(this, IRECT(100, 2, 540, 28), &status, "", mHub));
  // Each label is centred under one of the two input meters, to within a pixel.
  mChannelLabel[0] = new ITextControl(this, IRECT(580, 285, 594, 309), &channel, "L");
  mChannelLabel[1] = new ITextControl(this, IRECT(599, 285, 613, 309), &channel, "R");
  for (ITextControl* label : mChannelLabel) g.AttachControl(label);
  mPresetControl = new QEX_IPresetControl(this, IRECT(1, 488, 16, 503), IRECT(20, 488, 35, 503),
                                          &kColorTransparent, &mTextPresets, "", mHub);
  g.AttachControl(mPresetControl);

  // ---- panel tabs (49..51) and the three panel backgrounds (52..54)
  const SwitchRow tabs[] = {{389, 308, &EditorImages::advTab, kAdv},
                            {423, 308, &EditorImages::eqTab, kEQ},
                            {456, 308, &EditorImages::msTab, kMS}};
  for (const SwitchRow& row : tabs) attachSwitch(row);
  struct PanelRow {
    IBitmap EditorImages::*image;
    int param, group;
  };
  // The tabs run advanced, EQ, mid/side, but the panels run advanced, mid/side, EQ, so a tab and
  // its panel cannot be matched by position. They are also bound to different parameters, such as
  // kAdv for the tab and kAShow for the panel.
  const PanelRow panels[] = {{&EditorImages::advPanel, kAShow, kGroupAdv},
                             {&EditorImages::msPanel, kMShow, kGroupMS},
                             {&EditorImages::eqPanel, kEShow, kGroupEQ}};
  // The backgrounds are attached before any control that sits on a panel; the other way round they
  // would be drawn over the knobs and take their clicks.
  for (const PanelRow& row : panels) {
    // All three panels have the same corner and lie over one another, so it is visibility that
    // keeps them apart.
    g.AttachControl(new IBitmapControl(this, 390, 324, row.param, &(img.*row.image)));
    // Enters the background's parameter under its panel's group; the knobs and switches on the
    // panel are not entered here.
    mControlSettings.AddControl(this, row.param, row.group);
  }

  // ---- advanced panel (55..61)
  for (const KnobRow& row : {KnobRow{{411, 426, 443, 468}, kHarm}, KnobRow{{411, 354, 443, 396}, kClipShape},
                             KnobRow{{479, 354, 511, 396}, kThreshTime},
                             KnobRow{{479, 426, 511, 468}, kReleaseTime}})
    attachSmallKnob(row);
  // Each row spells out its type because a loop over bare nested braces gives the compiler nothing
  // to deduce it from.
  for (const SwitchRow& row : {SwitchRow{590, 360, &EditorImages::oversample, kOver},
                               SwitchRow{593, 435, &EditorImages::toggle, kDouble},
                               SwitchRow{538, 388, &EditorImages::threshCalc, kThreshLink}})
    attachSwitch(row);

  // ---- equaliser panel (62..73)
  for (const KnobRow& row : {KnobRow{{428, 330, 460, 372}, kFilterLow}, KnobRow{{558, 330, 590, 372}, kFilterHigh},
                             KnobRow{{396, 402, 428, 444}, kLowGain}, KnobRow{{495, 402, 527, 444}, kMidGain},
                             KnobRow{{592, 402, 624, 444}, kHighGain}})
    attachSmallKnob(row);
  // The rows go by function, while on screen they form three columns: low at x 402, mid at 503,
  // high at 598. Controls of different panels share pixels: the low gain knob (396 to 428 across,
  // 402 to 444 down) overlaps the harmonics knob (411 to 443, 426 to 468). A click there reaches
  // the right one only while the other panel's controls are hidden.
  for (const SwitchRow& row : {SwitchRow{402, 455, &EditorImages::toggle, kLowSolo},
                               SwitchRow{503, 455, &EditorImages::toggle, kMidSolo},
                               SwitchRow{598, 455, &EditorImages::toggle, kHiSolo},
                               SwitchRow{402, 375, &EditorImages::toggle, kLowProcess},
                               SwitchRow{503, 375, &EditorImages::toggle, kMidProcess},
                               SwitchRow{598, 375, &EditorImages::toggle, kHighProcess},
                               SwitchRow{481, 334, &EditorImages::gainSelect, kGainSelect}})
    attachSwitch(row);

  // ---- settings button (74) and the settings card (75..86)
  mControlSettings.AddControl(this, kSettingsPanelShow, kGroupSettings);
  // As with the tabs, the button and what it opens have separate parameters: kSettingsShow here,
  // kSettingsPanelShow for the card.
  attachSwitch({549, 46, &EditorImages::settingsTab, kSettingsShow});
  // The card's picture is 75, ahead of the eleven controls that lie on it, so that they are drawn
  // over it.
  g.AttachControl(new IBitmapControl(this, 356, 2, kSettingsPanelShow, &img.settingsPanel));
  // Colours stand in the column at 432 and smoothing in the one at 492, with rows 49 pixels apart
  // for input, output, threshold and clip. The threshold row has no smoothing knob, which makes
  // seven knobs rather than eight.
  for (const KnobRow& row : {KnobRow{{432, 25, 464, 67}, kInColor}, KnobRow{{432, 74, 464, 116}, kOutColor},
                             KnobRow{{432, 172, 464, 214}, kClipColor}, KnobRow{{432, 123, 464, 165}, kThreshColor},
                             KnobRow{{492, 25, 524, 67}, kInSmooth}, KnobRow{{492, 74, 524, 116}, kOutSmooth},
                             KnobRow{{492, 172, 524, 214}, kClipSmooth}})
    attachSmallKnob(row);
  // Listed as input, threshold, output, clip, though output stands above threshold on screen (94
  // against 143); the indices 83 to 86 follow the list.
  for (const SwitchRow& row : {SwitchRow{370, 45, &EditorImages::toggle, kInBypass},
                               SwitchRow{370, 143, &EditorImages::toggle, kThreshBypass},
                               SwitchRow{370, 94, &EditorImages::toggle, kOutBypass},
                               SwitchRow{370, 193, &EditorImages::toggle, kClipBypass}})
    attachSwitch(row);

  // ---- mid/side panel (87..94)
  for (const KnobRow& row : {KnobRow{{565, 390, 597, 432}, kStereoWidth}, KnobRow{{399, 390, 431, 432}, kMGain},
                             KnobRow{{477, 390, 509, 432}, kSGain}})
    attachSmallKnob(row);
  // The background of these controls is 53, attached with the other panels long before them.
  for (const SwitchRow& row : {SwitchRow{408, 347, &EditorImages::toggle, kMProc},
                               SwitchRow{484, 347, &EditorImages::toggle, kSProc},
                               SwitchRow{408, 451, &EditorImages::toggle, kMsolo},
                               SwitchRow{484, 451, &EditorImages::toggle, kSsolo},
                               SwitchRow{572, 347, &EditorImages::toggle, kmsMode}})
    attachSwitch(row);

  // ---- the about card, last so that it covers everything while open (95)
  IRECT aboutOpener(2, 2, 96, 26);
  // The card and the area passed as aboutOpener both start at (2, 2); the area is 94 by 24 pixels.
  // A new control is best attached just before this one: 1 to 94 then keep their indices and the
  // open card still covers the newcomer.
  g.AttachControl(new qexAboutBox(this, 2, 2, &img.aboutCard, &large, &aboutOpener, mHub,
                                  kProductPageURL, kHomePageURL));
  // Only ownership moves to the caller; the graphics object stays where it is, so the control
  // pointers stored in members remain good.
  return graphics;
}

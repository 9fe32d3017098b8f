#include "presets/TextPresets.h"

#include <algorithm>
#include <vector>

#include "framework/graphics/IGraphics.h"
#include "framework/plug/IPlugBase.h"
#include "core/TextHelpers.h"
#include "core/ZeroObject.h"

namespace {
void RemoveAll(std::string& text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
}
}  // namespace

TextPresets::TextPresets(IPlugBase* plug, const char* const* names, bool* loadingFlag,
                         ZeroObjectHub* hub)
    : mPlug(plug), mParamNames(names), mLoadingFlag(loadingFlag), mHub(hub) {}

void TextPresets::Post(const char* text) const {
  std::string message = text;
  if (mHub) mHub->Broadcast(kMsgStatusText, &message);
}

void TextPresets::SetLoading(bool loading) {
  // The state reader writes the same flag under the plug mutex.
  WDL_MutexLock lock(mPlug->GetMutexPtr());
  if (mLoadingFlag) *mLoadingFlag = loading;
}

std::string TextPresets::SavedText() const {
  std::string text = MakePresetText(mPlug, mParamNames, "preset");
  CleanString(text, false);
  return text;
}

bool TextPresets::LoadFileText(std::string text) {
  if (text.size() > kMaxPresetTextBytes) {
    Post("Error Loading Preset");
    return false;
  }
  CleanString(text, false);
  // The name inside only decides acceptance: a file preset is reported
  // under "preset" whatever it is called.
  if (ExtractName(text) == kNameError) {
    Post("Error Loading Preset");
    return false;
  }
  return Apply(text, "preset");
}

std::string TextPresets::ExtractName(const std::string& text) const {
  if (text.find(NamedParamsHead(*mPlug) + "(") == std::string::npos) return kNameError;
  const size_t open = text.find('"');
  if (open == std::string::npos) return kNameError;
  const size_t close = text.find('"', open + 1);
  if (close == std::string::npos) return kNameError;
  return text.substr(open + 1, close - open - 1);
}

void TextPresets::Parse(PresetParseContext& context, const std::string& text) const {
  context.pairs.fill({});
  context.nPairs = 0;

  std::vector<std::string> tokens;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    std::string token = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    CleanString(token, true);
    RemoveAll(token, ");");
    tokens.push_back(std::move(token));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }

  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].empty()) continue;
    const auto found = std::find(context.names.begin(), context.names.end(), tokens[i]);
    if (found == context.names.end()) continue;
    const int id = static_cast<int>(found - context.names.begin());
    // The next token is the value, whatever it holds; a name at the very
    // end reads as 0.
    const std::string value = i + 1 < tokens.size() ? tokens[i + 1] : std::string();
    ++i;
    // Pairs beyond the table are dropped: a text cannot name more settings
    // than the table has room for.
    if (context.nPairs >= kPairTableSize) continue;
    double v = 0.0;
    switch (mPlug->GetParam(id)->Type()) {
      case IParam::kTypeBool: v = value == "true" ? 1.0 : 0.0; break;
      case IParam::kTypeInt: v = ParseLeadingInt(value); break;
      default: v = ParseLeadingDouble(value); break;
    }
    context.pairs[static_cast<size_t>(context.nPairs++)] = {id, v};
  }
}

bool TextPresets::Apply(const std::string& text, const std::string& name) {
  std::lock_guard modelLock(mMutex);
  // Taken after the model's own: a state save on the host's thread waits
  // until the whole preset is in, instead of catching it half applied.
  WDL_MutexLock plugLock(mPlug->GetMutexPtr());
  if (mLoadingFlag) *mLoadingFlag = true;

  PresetParseContext context;
  const int nNames = std::min(mPlug->SavedParamCount(), kMaxAppliedPairs);
  for (int i = 0; i < nNames && mParamNames[i]; ++i) context.names[static_cast<size_t>(i)] = mParamNames[i];

  const size_t minLength = 7 * static_cast<size_t>(mPlug->NParams());
  if (text.size() > kMaxPresetTextBytes || text.size() <= minLength ||
      text.find(NamedParamsHead(*mPlug)) == std::string::npos) {
    Post("Error Loading Preset");
    if (mLoadingFlag) *mLoadingFlag = false;
    return false;
  }

  Parse(context, text);
  IGraphics* gui = mPlug->GetGUI();
  for (int i = 0; i < std::min(context.nPairs, kMaxAppliedPairs); ++i) {
    const auto& pair = context.pairs[static_cast<size_t>(i)];
    if (pair.paramIdx < 0) continue;
    // A knob with range sets first moves to a set that holds the value, so
    // that the value is not cut to the set it showed before.
    if (gui) {
      for (int c = 0; c < gui->GetNControls(); ++c) {
        IControl* control = gui->GetControl(c);
        if (control && control->ParamIdx() == pair.paramIdx && control->HasRangeSets())
          control->SelectRangeSetForValue(pair.value);
      }
    }
    IParam* param = mPlug->GetParam(pair.paramIdx);
    param->Set(pair.value);
    if (gui) gui->SetParameterFromPlug(pair.paramIdx, param->Value(), false);
  }

  Post(("Preset Loaded-> " + (name.size() >= 3 ? name : std::string())).c_str());
  mPlug->PresetsChangedByHost();
  if (mLoadingFlag) *mLoadingFlag = false;
  // What the loading flag held back (which crossover bands exist) is worked
  // out now, so that a text preset sounds as the same preset chosen by the
  // host does.
  if (mAfterLoad) mAfterLoad();
  return true;
}

/*
 * Turns a NAME=VALUE text into a parameter id and a value inside that parameter's range.
 * ParseParamSetting splits the text, looks the name up among the saved parameters, then tries the
 * value as a display text before it tries it as a number. When the lookup fails, NearestParamNames
 * ranks the known names by edit distance to supply the suggestions in the error.
 */
#include "app/ParamLookup.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/plug/IPlugBase.h"
#include "framework/plug/NumberText.h"
#include "core/ParamIds.h"

namespace {

std::string Lower(const std::string& s) {
  std::string out(s);
  // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
  // bytes; hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Levenshtein distance kept in a single row: until row[j] is overwritten it holds the result for
// the previous prefix of a, and diag saves that older result for the column to the left. A swap
// counts as two edits, so "gian" is 2 away from "gain".
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diag = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

std::string Format(double v) { return GeneralText(v); }

}  // namespace

std::vector<std::string> NearestParamNames(const IPlugBase& plug, const std::string& name) {
  struct Candidate {
    size_t distance;
    std::string text;
  };
  std::vector<Candidate> all;
  const std::string key = Lower(name);
  for (int id = 0; id < kNumSavedParams; ++id) {
    const std::string names[2] = {ParamSourceName(id), plug.GetParam(id)->GetNameForHost()};
    for (const auto& n : names) {
      const std::string l = Lower(n);
      size_t d = EditDistance(key, l);
      // A name that contains what was typed is a good guess too.
      if (!key.empty() && l.find(key) != std::string::npos) d = std::min(d, l.size() - key.size());
      all.push_back({d, n});
    }
  }
  // Stable, so names at equal distance stay in parameter order, the enum name ahead of the host
  // name.
  std::stable_sort(all.begin(), all.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<std::string> out;
  for (const auto& c : all) {
    if (out.size() == 3) break;
    if (std::find(out.begin(), out.end(), c.text) == out.end()) out.push_back(c.text);
  }
  return out;
}

bool ParseParamSetting(const IPlugBase& plug, const std::string& assignment,
                       ParamSetting& setting, std::string& error,
                       std::vector<std::string>& warnings) {
  // Only the first '=' splits, so "a=b=c" gives the name "a" and the value "b=c".
  const size_t eq = assignment.find('=');
  if (eq == std::string::npos) {
    error = "--set needs NAME=VALUE, not '" + assignment + "'";
    return false;
  }
  const std::string name = Trim(assignment.substr(0, eq));
  const std::string valueText = Trim(assignment.substr(eq + 1));
  int id = -1;
  for (int i = 0; i < kNumSavedParams && id < 0; ++i)
    if (Lower(name) == Lower(ParamSourceName(i)) ||
        Lower(name) == Lower(plug.GetParam(i)->GetNameForHost()))
      id = i;
  if (id < 0) {
    std::string list;
    for (const auto& n : NearestParamNames(plug, name)) list += (list.empty() ? "" : ", ") + ("'" + n + "'");
    error = "unknown parameter '" + name + "'" + (list.empty() ? "" : " (nearest: " + list + ")");
    return false;
  }
  const IParam* p = plug.GetParam(id);
  const std::string display = p->GetNameForHost();
  double value = 0.0;
  bool found = false;
  for (const auto& t : p->DisplayTexts())
    if (Lower(t.mText) == Lower(valueText)) {
      value = t.mValue;
      found = true;
    }
  if (!found) {
    // A number must take up the whole text. Infinity and NaN are refused here because a NaN would
    // pass through the clamp below unchanged.
    if (valueText.empty() || ReadNumber(valueText, value) != valueText.size() ||
        !std::isfinite(value)) {
      std::string texts;
      for (const auto& t : p->DisplayTexts()) texts += (texts.empty() ? "" : ", ") + t.mText;
      error = "cannot read '" + valueText + "' as a value of '" + display + "'" +
              (texts.empty() ? " (a number is expected)" : " (a number or one of: " + texts + ")");
      return false;
    }
  }
  const double clamped = std::clamp(value, p->GetMin(), p->GetMax());
  if (clamped != value)
    warnings.push_back("'" + display + "' " + Format(value) + " is outside " + Format(p->GetMin()) +
                       ".." + Format(p->GetMax()) + "; using " + Format(clamped));
  // Reached only on success, so a refused assignment leaves setting untouched.
  setting.id = id;
  setting.value = clamped;
  return true;
}

/*
 * Turns the plug-in's current parameter values into one line of text and reads numbers back out of
 * hand-edited tokens. The writer walks the saved parameters in id order and picks a spelling by
 * parameter type. The readers first measure the numeric prefix of a token, then hand only that
 * slice to std::from_chars, so trailing text never reaches the conversion. No state is kept
 * between calls.
 */
#include "presets/PresetText.h"

#include <cfloat>
#include <charconv>
#include <climits>

#include "framework/plug/IPlugBase.h"
#include "framework/plug/NumberText.h"

std::string NamedParamsHead(const IPlugBase& plug) {
  return std::string(plug.GetEffectName()) + std::string(kNamedParamsSuffix);
}

// names is indexed without a check, so it must hold an entry for every saved id. A null name is
// written as an empty one between the quotes.
std::string MakePresetText(IPlugBase* plug, const char* const* names, const char* name) {
  std::string text = NamedParamsHead(*plug) + "(\"" + (name ? name : "") + "\",";
  const int count = plug->SavedParamCount();
  text += std::to_string(count);
  for (int id = 0; id < count; ++id) {
    const IParam* param = plug->GetParam(id);
    const double v = param->Value();
    text += ", ";
    text += names[id];
    text += ", ";
    switch (param->Type()) {
      case IParam::kTypeBool: text += v >= 0.5 ? "true" : "false"; break;
      // The cast drops any fraction toward zero, so 2.9 is written as 2.
      case IParam::kTypeInt: text += std::to_string(static_cast<int>(v)); break;
      default: text += FixedText(v, 6); break;
    }
  }
  text += ");\n";
  return text;
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the leading "[+-]digits" of token; 0 when there is none.
size_t LeadingIntLength(std::string_view t) {
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  const size_t digitsStart = i;
  while (i < t.size() && IsDigit(t[i])) ++i;
  // A lone sign leaves i at digitsStart and so counts as no number.
  return i > digitsStart ? i : 0;
}

// Length of the leading "[+-]digits[.digits][e[+-]digits]" (one digit at
// least before the exponent); 0 when there is none.
size_t LeadingDoubleLength(std::string_view t) {
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  // Digits on either side of the point are enough: "5." and ".5" pass, while "." and "-" do not.
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    // Looks ahead with j and moves i only once an exponent digit is found, so "3e+" keeps length 1
    // and reads as 3.
    size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    const size_t expStart = j;
    while (j < t.size() && IsDigit(t[j])) ++j;
    if (j > expStart) i = j;
  }
  return i;
}

// The power of ten of a decimal number's leading digit (1234.5 gives 3,
// 0.012 gives -2, 5e7 gives 7), limited so that it cannot overflow; only
// its sign matters to the caller.
long DecimalExponent(std::string_view number) {
  size_t i = number[0] == '-' ? 1 : 0;
  const size_t ePos = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(i, ePos == std::string_view::npos ? number.npos : ePos - i);
  const size_t point = mantissa.find('.');
  const size_t intDigits = point == std::string_view::npos ? mantissa.size() : point;
  const size_t first = mantissa.find_first_of("123456789");
  // A mantissa of zeros has no leading digit; the very negative result makes the caller treat it
  // as tiny.
  if (first == std::string_view::npos) return LONG_MIN / 2;
  // For 1234.5, intDigits is 4 and first is 0, giving 3; for 0.012, intDigits is 1 and first is 3,
  // giving -2.
  long exponent = first < intDigits ? static_cast<long>(intDigits - first) - 1
                                    : -static_cast<long>(first - intDigits);
  if (ePos != std::string_view::npos) {
    std::string_view e = number.substr(ePos + 1);
    const bool negative = !e.empty() && e[0] == '-';
    if (!e.empty() && (e[0] == '+' || e[0] == '-')) e.remove_prefix(1);
    long written = 0;
    if (std::from_chars(e.data(), e.data() + e.size(), written).ec == std::errc::result_out_of_range)
      written = LONG_MAX / 2;
    // A quarter of the range leaves room for adding the mantissa's own exponent below.
    if (written > LONG_MAX / 4) written = LONG_MAX / 4;
    exponent += negative ? -written : written;
  }
  return exponent;
}

// from_chars reads no leading "+".
std::string_view WithoutPlus(std::string_view t) {
  return (!t.empty() && t[0] == '+') ? t.substr(1) : t;
}
}  // namespace

int ParseLeadingInt(std::string_view token) {
  const size_t n = LeadingIntLength(token);
  if (n == 0) return 0;
  const std::string_view number = WithoutPlus(token.substr(0, n));
  const bool negative = number[0] == '-';
  int value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)end;
  // from_chars leaves value untouched when out of range, so the sign picks the limit:
  // "-99999999999" gives INT_MIN.
  if (ec == std::errc::result_out_of_range) return negative ? INT_MIN : INT_MAX;
  return value;
}

double ParseLeadingDouble(std::string_view token) {
  const size_t n = LeadingDoubleLength(token);
  if (n == 0) return 0.0;
  const std::string_view number = WithoutPlus(token.substr(0, n));
  double value = 0.0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                         std::chars_format::general);
  (void)end;
  // The same error covers too large and too small: "1e999" becomes DBL_MAX, "1e-999" becomes 0.
  if (ec == std::errc::result_out_of_range)
    return DecimalExponent(number) > 0 ? (number[0] == '-' ? -DBL_MAX : DBL_MAX) : 0.0;
  return value;
}

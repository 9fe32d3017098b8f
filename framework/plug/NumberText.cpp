#include "framework/plug/NumberText.h"

#include <charconv>
#include <cstdlib>
#include <system_error>

#include <locale.h>

namespace {
// The characters of value as to_chars writes them. Short texts, the
// readouts' among them, go through the stack buffer into the string's own
// storage and allocate nothing; longer ones (a fixed-point DBL_MAX alone has
// 309 digits) grow a buffer until they fit.
template <typename... Format>
std::string Chars(double value, Format... format) {
  char small[64];
  const auto [smallEnd, smallEc] = std::to_chars(small, small + sizeof small, value, format...);
  if (smallEc == std::errc()) return std::string(small, smallEnd);
  std::string text(4 * sizeof small, '\0');
  for (;;) {
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value, format...);
    if (ec == std::errc()) {
      text.resize(static_cast<size_t>(end - text.data()));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The C locale's white space, as strtod skips it.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// ASCII letters only: isalpha would follow the process locale.
bool IsUnitChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%'; }

// glibc hands out its built-in C locale here without allocating; it is never
// freed, as nothing owns it.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}
}  // namespace

std::string FixedText(double value, int decimals) {
  // printf reads a negative precision as none given, that is six.
  return Chars(value, std::chars_format::fixed, decimals < 0 ? 6 : decimals);
}

std::string FixedText(double value, int decimals, int width) {
  std::string text = FixedText(value, decimals);
  if (width > 0 && text.size() < static_cast<size_t>(width))
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::string GeneralText(double value) { return Chars(value, std::chars_format::general, 6); }

size_t ReadNumber(std::string_view text, double& value) {
  const std::string terminated(text);  // strtod_l reads up to a null
  char* end = nullptr;
  value = strtod_l(terminated.c_str(), &end, CLocale());
  const size_t read = static_cast<size_t>(end - terminated.c_str());
  if (read == 0) value = 0.0;
  return read;
}

bool ReadTypedNumber(std::string_view text, double& value) {
  const size_t n = text.size();
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < n && IsSpace(text[i])) ++i;
  };
  auto takeDigits = [&](std::string& to) {
    size_t count = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++count) to += text[i];
    return count;
  };
  skipSpaces();
  // The number as the C locale writes it, for ReadNumber to convert.
  std::string number;
  if (i < n && (text[i] == '+' || text[i] == '-')) number += text[i++];
  // "0x10" would otherwise read as 0 with the unit "x10", "0xA" as 0 "xA".
  if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) return false;
  size_t digits = takeDigits(number);
  if (i < n && (text[i] == '.' || text[i] == ',')) {
    number += '.';
    ++i;
    digits += takeDigits(number);
  }
  if (digits == 0) return false;
  // An 'e' without digits after it is the start of a unit.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    const size_t mark = i;
    std::string exponent = "e";
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
    if (takeDigits(exponent) > 0) number += exponent;
    else i = mark;
  }
  skipSpaces();
  while (i < n && IsUnitChar(text[i])) ++i;
  skipSpaces();
  if (i != n) return false;
  double read = 0.0;
  if (ReadNumber(number, read) != number.size()) return false;
  value = read;
  return true;
}

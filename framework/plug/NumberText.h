#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Numbers as text, always with '.' for the decimal point. The C library's
// printf and strtod follow the process locale, and many host applications
// set the user's locale at start: under a decimal-comma locale 2.5 would be
// written "2,500000", which the text presets read as the two fields 2 and
// 500000. So the numbers that go into text (presets, the clipboard, display
// texts, the command's figures) are written here, and those typed or given
// as options are read here (the text presets' own reader keeps to
// std::from_chars, which knows no locale either). Safe on any thread.

// As printf's "%.*f" in the C locale: FixedText(-7.6609694, 6) is "-7.660969",
// FixedText(2.5, 0) is "2" (halves round to even, as printf does).
std::string FixedText(double value, int decimals);

// As "%*.*f": FixedText(3.0, 0, 2) is " 3"; a longer text is not cut.
std::string FixedText(double value, int decimals, int width);

// As "%g": six significant digits without trailing zeros, switching to an
// exponent for very large and very small values ("0.5", "20000", "1e-07").
std::string GeneralText(double value);

// Reads the number at the start of text as strtod does in the C locale
// (leading white space, a sign, decimal or hexadecimal digits, an exponent,
// "inf" and "nan"; an overflow reads as infinity). Answers how many
// characters it read, 0 when text does not start with a number (value is then
// 0). The text needs no terminating null.
size_t ReadNumber(std::string_view text, double& value);

// Reads a number typed by hand, as a whole: white space around it, a sign,
// decimal digits with one decimal point or comma (a user with a decimal-comma
// keyboard types "5,5"), an exponent, and a unit of letters or '%' after it
// ("5 dB", "50 %", "5dB"). Anything else is refused rather than read in part,
// since the part read would be another value than the one meant: "1.5.5",
// "1 000", "5 5", "0x10", "nan", "abc" and "" answer false and leave value as
// it was. Knows no locale.
bool ReadTypedNumber(std::string_view text, double& value);

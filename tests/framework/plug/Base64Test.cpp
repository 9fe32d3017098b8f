#include "framework/plug/Base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct DecodeCase {
  const char* text;
  int size;
  std::vector<int> expected;  // every byte of the buffer after decoding; 0xEE untouched
  int written;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << "'" << c.text << "' into " << c.size << " bytes"; }

class Base64Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Base64Decode, StopsAtTheFirstForeignCharacterAndNeverPastTheSize) {
  const DecodeCase& c = GetParam();
  std::vector<uint8_t> buf(c.expected.size(), 0xEE);
  EXPECT_EQ(DecodeBase64(c.text, buf.data(), c.size), c.written);
  for (size_t i = 0; i < buf.size(); ++i) EXPECT_EQ(buf[i], c.expected[i]) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Base64Decode,
    testing::Values(
        DecodeCase{"TWFu", 3, {'M', 'a', 'n'}, 3},
        DecodeCase{"TWE=", 3, {'M', 'a', 0xEE}, 2},
        DecodeCase{"TQ==", 3, {'M', 0xEE, 0xEE}, 1},
        // "=" ends the text even with more characters after it.
        DecodeCase{"TQ==TWFu", 4, {'M', 0xEE, 0xEE, 0xEE}, 1},
        // A foreign character (here a blank, then "!") ends it as well.
        DecodeCase{"TWFu TWFu", 6, {'M', 'a', 'n', 0xEE, 0xEE, 0xEE}, 3},
        DecodeCase{"TW!u", 3, {'M', 0xEE, 0xEE}, 1},
        // A lone trailing character carries too few bits for a byte.
        DecodeCase{"TWFuT", 4, {'M', 'a', 'n', 0xEE}, 3},
        // The size is never exceeded, the rest of the buffer keeps its bytes.
        DecodeCase{"TWFuTWFu", 4, {'M', 'a', 'n', 'M', 0xEE, 0xEE}, 4},
        DecodeCase{"+/+/", 3, {0xFB, 0xFF, 0xBF}, 3},
        DecodeCase{"", 2, {0xEE, 0xEE}, 0},
        DecodeCase{"TWFu", 0, {0xEE}, 0}));

TEST(Base64, EncodesWithPaddingAndDecodesBackWhole) {
  std::mt19937 rng(7);
  for (int size : {0, 1, 2, 3, 428}) {
    std::vector<uint8_t> data(static_cast<size_t>(size));
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    const std::string text = EncodeBase64(data.data(), size);
    EXPECT_EQ(text.size(), static_cast<size_t>((size + 2) / 3 * 4));
    std::vector<uint8_t> back(static_cast<size_t>(size) + 1, 0);
    EXPECT_EQ(DecodeBase64(text.c_str(), back.data(), size), size);
    back.resize(static_cast<size_t>(size));
    EXPECT_EQ(back, data);
  }
  EXPECT_EQ(EncodeBase64(reinterpret_cast<const uint8_t*>("Ma"), 2), "TWE=");
  const std::vector<uint8_t> state(428, 0x5A);
  EXPECT_EQ(EncodeBase64(state.data(), 428).size(), 572u);
}

}  // namespace

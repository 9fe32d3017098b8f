#include "framework/graphics/FontResolver.h"

#include <gtest/gtest.h>

// fonts-dejavu-core and fonts-dejavu-extra (the condensed faces) are among the
// build's packages, so these faces exist.
TEST(FontResolver, InstalledFamiliesStayAndMissingOnesTakeACondensedSans) {
  struct Case { const char* requested; const char* resolved; };
  for (const Case c : {Case{"DejaVu Sans", "DejaVu Sans"}, {"Futura", "DejaVu Sans Condensed"},
                       {"No Such Face 12345", "DejaVu Sans Condensed"}, {"", "sans-serif"}})
    EXPECT_EQ(ResolveFontFamily(c.requested), c.resolved) << c.requested;
}

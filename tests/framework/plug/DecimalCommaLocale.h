#pragma once
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

// Puts the whole process under the German locale, with its decimal comma, for
// as long as it lives, as a host application does that calls
// setlocale(LC_ALL, "") for a German user; the locale in force before comes
// back when it goes. The locale is the one the build compiles into
// FERRO_TEST_LOCPATH (ferro_test(... LOCALE)).
class DecimalCommaLocale {
 public:
  DecimalCommaLocale() : mPrevious(std::setlocale(LC_ALL, nullptr)) {
    if (const char* path = std::getenv("LOCPATH")) mPreviousLocPath = path;
    ::setenv("LOCPATH", FERRO_TEST_LOCPATH, 1);
    mSet = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  }
  ~DecimalCommaLocale() {
    std::setlocale(LC_ALL, mPrevious.c_str());
    if (mPreviousLocPath) ::setenv("LOCPATH", mPreviousLocPath->c_str(), 1);
    else ::unsetenv("LOCPATH");
  }
  DecimalCommaLocale(const DecimalCommaLocale&) = delete;
  DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

  // Whether the locale is in force and the C library really writes a comma,
  // so that a test under it can show the fault it guards against.
  ::testing::AssertionResult Active() const {
    if (!mSet)
      return ::testing::AssertionFailure()
             << "de_DE.UTF-8 is not in " FERRO_TEST_LOCPATH
                " (the build compiles it with localedef from Debian's \"locales\" package; "
                "scripts/install-deps installs it)";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    if (std::string(text) != "2,5")
      return ::testing::AssertionFailure() << "printf writes " << text << " under de_DE.UTF-8";
    return ::testing::AssertionSuccess();
  }

 private:
  std::string mPrevious;
  std::optional<std::string> mPreviousLocPath;
  bool mSet = false;
};

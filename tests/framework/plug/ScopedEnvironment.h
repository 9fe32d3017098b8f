#pragma once
#include <cstdlib>
#include <optional>
#include <string>

// An environment variable set for the life of the object, then restored to
// what it was (or to its absence), however the test that set it ends.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : mName(name) {
    if (const char* old = std::getenv(name)) mOld = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (mOld) ::setenv(mName, mOld->c_str(), 1);
    else ::unsetenv(mName);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* mName;
  std::optional<std::string> mOld;
};

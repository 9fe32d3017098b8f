#pragma once
#include <cstring>
#include <string>

// The framework's text buffer, handed to the dialogs that fill it in.
class WDL_String {
 public:
  WDL_String() = default;
  WDL_String(const char* text) : mText(text ? text : "") {}  // NOLINT: implicit on purpose
  const char* Get() const { return mText.c_str(); }
  void Set(const char* text) { mText = text ? text : ""; }
  void Set(const std::string& text) { mText = text; }
  void Append(const char* text) { if (text) mText += text; }
  int GetLength() const { return static_cast<int>(mText.size()); }
  const std::string& Str() const { return mText; }

 private:
  std::string mText;
};

#pragma once
#include <deque>
#include <optional>

#include "framework/platform/IPlatform.h"

// A platform without a screen: the answers of the user are queued in
// advance (by a test or by a command's script), and every question asked is
// recorded so that it can be inspected afterwards. With nothing queued, a
// menu chooses nothing, a dialog and a text entry are cancelled.
class HeadlessPlatform : public IPlatform {
 public:
  // ---- answers
  // The next menu chooses the item at this path (top index, submenu index...);
  // an empty path chooses nothing.
  void QueueMenuChoice(std::vector<int> path) { mMenuChoices.push_back(std::move(path)); }
  // The next file dialog answers this path; an empty path cancels it.
  void QueueFilePath(std::string path) { mFilePaths.push_back(std::move(path)); }
  // The next text entry answers this text; nullopt cancels it.
  void QueueText(std::optional<std::string> text) { mTexts.push_back(std::move(text)); }
  // What the next OpenURL answers (true until set).
  void SetOpenURLResult(bool ok) { mOpenURLResult = ok; }
  // Makes the clock answer this value instead of the real time.
  void SetWallClock(std::int64_t seconds) { mFixedClock = seconds; }

  // ---- what was asked
  struct MenuShown {
    PlatformMenu menu;
    PlatformRect anchor;
  };
  const std::vector<MenuShown>& MenusShown() const { return mMenusShown; }
  const std::vector<FileDialogRequest>& FileDialogs() const { return mFileDialogs; }
  const std::vector<TextEntryRequest>& TextEntries() const { return mTextEntries; }
  const std::vector<std::string>& URLsOpened() const { return mURLsOpened; }
  void ClearRecords();
  // Answers still queued (a test checks that each one was used).
  int PendingAnswers() const;

  // ---- IPlatform
  std::vector<int> ShowPopupMenu(const PlatformMenu& menu, const PlatformRect& anchor) override;
  bool PromptForFile(const FileDialogRequest& request, std::string& chosenPath) override;
  bool PromptForText(const TextEntryRequest& request, std::string& typed) override;
  std::string GetClipboardText() override { return mClipboard; }
  bool SetClipboardText(const std::string& text) override;
  bool OpenURL(const std::string& url) override;
  std::int64_t WallClockSeconds() override;
  std::string ModulePath(const void* address) override;

 private:
  std::deque<std::vector<int>> mMenuChoices;
  std::deque<std::string> mFilePaths;
  std::deque<std::optional<std::string>> mTexts;
  std::string mClipboard;
  bool mOpenURLResult = true;
  std::optional<std::int64_t> mFixedClock;

  std::vector<MenuShown> mMenusShown;
  std::vector<FileDialogRequest> mFileDialogs;
  std::vector<TextEntryRequest> mTextEntries;
  std::vector<std::string> mURLsOpened;
};

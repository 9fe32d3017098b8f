/*
 * Answers the editor's requests from prepared replies instead of showing anything. Menu, file and
 * text requests are each recorded first and then use up the front reply of their own queue, so
 * replies must be queued in the order the requests will come; an empty queue gives an empty choice
 * or false. Clipboard text and opened URLs are merely stored.
 */
#include "framework/platform/HeadlessPlatform.h"

#include <dlfcn.h>

#include <ctime>
#include <filesystem>

// Clears only the record of requests; queued replies and the clipboard text stay.
void HeadlessPlatform::ClearRecords() {
  mMenusShown.clear();
  mFileDialogs.clear();
  mTextEntries.clear();
  mURLsOpened.clear();
}

int HeadlessPlatform::PendingAnswers() const {
  return static_cast<int>(mMenuChoices.size() + mFilePaths.size() + mTexts.size());
}

std::vector<int> HeadlessPlatform::ShowPopupMenu(const PlatformMenu& menu,
                                                 const PlatformRect& anchor) {
  mMenusShown.push_back({menu, anchor});
  if (mMenuChoices.empty()) return {};
  std::vector<int> path = std::move(mMenuChoices.front());
  mMenuChoices.pop_front();
  return path;
}

bool HeadlessPlatform::PromptForFile(const FileDialogRequest& request, std::string& chosenPath) {
  mFileDialogs.push_back(request);
  if (mFilePaths.empty()) return false;
  std::string path = std::move(mFilePaths.front());
  mFilePaths.pop_front();
  // An empty path plays a cancelled dialog: the reply is used up and chosenPath is left alone.
  if (path.empty()) return false;
  chosenPath = std::move(path);
  return true;
}

bool HeadlessPlatform::PromptForText(const TextEntryRequest& request, std::string& typed) {
  mTextEntries.push_back(request);
  if (mTexts.empty()) return false;
  std::optional<std::string> text = std::move(mTexts.front());
  mTexts.pop_front();
  // A reply without a value is a cancelled entry, whereas an empty string counts as text typed and
  // answers true.
  if (!text) return false;
  typed = *text;
  if (request.maxLength > 0 && static_cast<int>(typed.size()) > request.maxLength)
    typed.resize(static_cast<size_t>(request.maxLength));  // the entry field takes no more
  return true;
}

bool HeadlessPlatform::SetClipboardText(const std::string& text) {
  mClipboard = text;
  return true;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
  mURLsOpened.push_back(url);
  return mOpenURLResult && !url.empty();
}

std::int64_t HeadlessPlatform::WallClockSeconds() {
  if (mFixedClock) return *mFixedClock;
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::string HeadlessPlatform::ModulePath(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  // The loader names the main program as it was invoked, possibly relative.
  if (path.empty() || path.front() != '/') {
    // The error code keeps read_symlink from throwing; if the link cannot be read, the loader's
    // own name is returned.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) path = exe.string();
  }
  return path;
}

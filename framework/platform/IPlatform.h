#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A menu as the operating system shows it: a tree of texts with check marks.
struct PlatformMenu {
  struct Item {
    std::string text;
    bool separator = false, checked = false, enabled = true, title = false;
    std::vector<Item> submenu;  // empty unless the item opens a submenu
  };
  std::vector<Item> items;
};

// Where a menu or a text entry opens, in editor pixels.
struct PlatformRect {
  int L = 0, T = 0, R = 0, B = 0;
};

enum class FileAction { Open = 0, Save = 1 };

struct FileDialogRequest {
  FileAction action = FileAction::Open;
  std::string folder;         // empty: the platform's default folder
  std::string suggestedName;  // for saving; may be empty
  std::string extensions;     // space-separated, without dots ("fxp")
};

struct TextEntryRequest {
  PlatformRect rect;
  std::string initialText;
  int maxLength = 0;  // 0: no limit
  std::uint32_t background = 0xffffffff, foreground = 0xff000000;  // packed 0xAARRGGBB
  int fontSize = 14;
};

// What the operating system provides to the editor and the plug-in. All of
// it runs on the editor's thread; menus, dialogs and text entry are modal.
class IPlatform {
 public:
  virtual ~IPlatform() = default;

  // Answers the path to the chosen item: its index in the top menu, then in
  // each submenu down to it. Empty when nothing was chosen.
  virtual std::vector<int> ShowPopupMenu(const PlatformMenu& menu, const PlatformRect& anchor) = 0;
  // On OK stores the chosen path and answers true; on cancel answers false.
  virtual bool PromptForFile(const FileDialogRequest& request, std::string& chosenPath) = 0;
  // On OK stores the typed text and answers true; on cancel answers false.
  virtual bool PromptForText(const TextEntryRequest& request, std::string& typed) = 0;
  // Plain text only; empty when the clipboard holds none.
  virtual std::string GetClipboardText() = 0;
  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual bool OpenURL(const std::string& url) = 0;
  // Seconds since 1970, as the C library's time() counts them.
  virtual std::int64_t WallClockSeconds() = 0;
  // The file that holds the code at address (this program or a shared
  // library); empty when the address lies in no loaded module.
  virtual std::string ModulePath(const void* address) = 0;
};

// The platform the editor uses unless it is given another: the headless one
// below, shared by the process. Never null.
IPlatform& DefaultPlatform();
// Replaces the process's default platform (null restores the built-in one).
void SetDefaultPlatform(IPlatform* platform);

#pragma once
#include <string>
#include <vector>

class IPopupMenu;

// One entry of a pop-up menu: a text, flags, and optionally a submenu.
class IPopupMenuItem {
 public:
  enum Flags { kNoFlags = 0, kDisabled = 1 << 0, kTitle = 1 << 1, kChecked = 1 << 2, kSeparator = 1 << 3 };

  IPopupMenuItem(const char* text, int flags = kNoFlags) : mText(text ? text : ""), mFlags(flags) {}
  IPopupMenuItem(const char* text, IPopupMenu* submenu)
      : mText(text ? text : ""), mSubmenu(submenu) {}

  const char* GetText() const { return mText.c_str(); }
  void SetText(const char* text) { mText = text ? text : ""; }
  int GetFlags() const { return mFlags; }
  IPopupMenu* GetSubmenu() const { return mSubmenu; }
  bool GetEnabled() const { return !(mFlags & kDisabled); }
  bool GetChecked() const { return (mFlags & kChecked) != 0; }
  bool GetIsTitle() const { return (mFlags & kTitle) != 0; }
  bool GetIsSeparator() const { return (mFlags & kSeparator) != 0; }
  void SetEnabled(bool on) { SetFlag(kDisabled, !on); }
  void SetChecked(bool on) { SetFlag(kChecked, on); }
  void SetTitle(bool on) { SetFlag(kTitle, on); }

 private:
  void SetFlag(int flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~flag); }

  std::string mText;
  IPopupMenu* mSubmenu = nullptr;
  int mFlags = kNoFlags;
};

// A pop-up menu. Items are numbered from 0 in list order; a separator takes
// an index like any item. After the menu is shown, the chosen index of the
// menu that holds the chosen item is set and every other menu of the tree
// keeps -1: a choice in a submenu leaves the top menu at -1.
//
// A menu does not own its submenus; the caller keeps them alive while the
// menu is in use.
class IPopupMenu {
 public:
  IPopupMenu() = default;

  // Inserts at index (appends for -1 or an index past the end); answers the
  // item's index.
  int AddItem(const char* text, int index = -1, int itemFlags = IPopupMenuItem::kNoFlags);
  int AddItem(const char* text, IPopupMenu* submenu);
  int AddSeparator(int index = -1);

  bool CheckItem(int index, bool checked);
  bool EnableItem(int index, bool enabled);
  bool SetItemText(int index, const char* text);
  bool IsItemChecked(int index) const;
  void CheckItemAlone(int index);  // checks index, unchecks the others

  int GetNItems() const { return static_cast<int>(mItems.size()); }
  IPopupMenuItem* GetItem(int index);
  const IPopupMenuItem* GetItem(int index) const;
  const char* GetItemText(int index) const;

  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  // -1 here and in every submenu, as before a menu is shown.
  void ClearChosenItems();

 private:
  std::vector<IPopupMenuItem> mItems;
  int mChosenItemIdx = -1;
};

/*
 * Keeps a menu's entries in a vector and finds them by position. The single-item calls go through
 * GetItem, whose null for a bad index becomes false or an empty text, so callers need not check
 * the range first.
 */
#include "framework/graphics/IPopupMenu.h"

int IPopupMenu::AddItem(const char* text, int index, int itemFlags) {
  if (index < 0 || index >= GetNItems()) {
    mItems.emplace_back(text, itemFlags);
    return GetNItems() - 1;
  }
  // Later items move up by one: in a menu of three, inserting at 1 turns old items 1 and 2 into 2
  // and 3. Item pointers obtained earlier must not be used after any insertion.
  mItems.insert(mItems.begin() + index, IPopupMenuItem(text, itemFlags));
  return index;
}

int IPopupMenu::AddItem(const char* text, IPopupMenu* submenu) {
  mItems.emplace_back(text, submenu);
  return GetNItems() - 1;
}

int IPopupMenu::AddSeparator(int index) {
  return AddItem("", index, IPopupMenuItem::kSeparator);
}

IPopupMenuItem* IPopupMenu::GetItem(int index) {
  if (index < 0 || index >= GetNItems()) return nullptr;
  return &mItems[static_cast<size_t>(index)];
}

const IPopupMenuItem* IPopupMenu::GetItem(int index) const {
  if (index < 0 || index >= GetNItems()) return nullptr;
  return &mItems[static_cast<size_t>(index)];
}

const char* IPopupMenu::GetItemText(int index) const {
  const IPopupMenuItem* item = GetItem(index);
  return item ? item->GetText() : "";
}

bool IPopupMenu::CheckItem(int index, bool checked) {
  IPopupMenuItem* item = GetItem(index);
  if (!item) return false;
  item->SetChecked(checked);
  return true;
}

bool IPopupMenu::EnableItem(int index, bool enabled) {
  IPopupMenuItem* item = GetItem(index);
  if (!item) return false;
  item->SetEnabled(enabled);
  return true;
}

bool IPopupMenu::SetItemText(int index, const char* text) {
  IPopupMenuItem* item = GetItem(index);
  if (!item) return false;
  item->SetText(text);
  return true;
}

bool IPopupMenu::IsItemChecked(int index) const {
  const IPopupMenuItem* item = GetItem(index);
  return item && item->GetChecked();
}

void IPopupMenu::CheckItemAlone(int index) {
  // An index that matches no item, such as -1, leaves everything unchecked.
  for (int i = 0; i < GetNItems(); ++i) mItems[static_cast<size_t>(i)].SetChecked(i == index);
}

void IPopupMenu::ClearChosenItems() {
  mChosenItemIdx = -1;
  // Skipping a menu that lists itself avoids endless recursion. Longer loops are not caught, so
  // submenus must not lead back to a parent.
  for (IPopupMenuItem& item : mItems)
    if (item.GetSubmenu() && item.GetSubmenu() != this) item.GetSubmenu()->ClearChosenItems();
}

/*
 * Runs the editor along two paths. Input from the mouse or the plug-in reaches controls through
 * the attached list and can leave them dirty; OnTimer later gathers the dirty rectangles, and
 * DrawControlsIn repaints the visible controls that touch them, in list order. Controls are only
 * appended until the editor is destroyed, so a stored index such as the mouse capture keeps its
 * meaning. Menus, file dialogs and text entry go through the platform and deliver their result
 * before the call returns.
 */
#include "framework/graphics/IGraphics.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "framework/graphics/BitmapImage.h"
#include "framework/graphics/PngImage.h"
#include "framework/platform/IPlatform.h"
#include "framework/plug/IPlugBase.h"
#include "framework/plug/ReplacingFile.h"

IGraphics::IGraphics(IPlugBase* plug, int width, int height, int fps)
    : mPlug(plug),
      mWidth(std::max(1, width)),
      mHeight(std::max(1, height)),
      mFPS(fps > 0 ? fps : 30),
      mControls(new std::atomic<IControl*>[kMaxControls]) {
  // Relaxed order is enough because no other thread can hold the object yet.
  for (int i = 0; i < kMaxControls; ++i) mControls[i].store(nullptr, std::memory_order_relaxed);
}

DrawSurface& IGraphics::Surface() const {
  // Surface and context are made together, so testing the surface covers both. The member is
  // mutable because const readers such as GetPixel may be the first to need it.
  if (!mSurface.surface) {
    mSurface.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, mWidth, mHeight);
    mSurface.context = cairo_create(mSurface.surface);
    mSurface.width = mWidth;
    mSurface.height = mHeight;
    // An opaque black page until the first frame paints it.
    cairo_set_source_rgb(mSurface.context, 0, 0, 0);
    cairo_paint(mSurface.context);
  }
  return mSurface;
}

IGraphics::~IGraphics() {
  // Going backwards, controls attached earlier still exist while a later one is destroyed.
  for (int i = GetNControls() - 1; i >= 0; --i) {
    delete mControls[i].exchange(nullptr);
  }
  mNControls.store(0);
  mImages.clear();
  mImageFiles.clear();
  if (mSurface.surface) {
    cairo_destroy(mSurface.context);
    cairo_surface_destroy(mSurface.surface);
  }
}

IGraphics* MakeGraphics(IPlugBase* plug, int width, int height, int fps) {
  return new IGraphics(plug, width, height, fps);
}

// ---- view and timer

void IGraphics::OpenWindow() {
  mWindowOpen = true;
  SetAllControlsDirty();
}

void IGraphics::CloseWindow() {
  mWindowOpen = false;
  // Without this, a drag arriving after the view closed would still go to the control pressed
  // before.
  mMouseCapture = -1;
}

bool IGraphics::OnTimer() {
  mLastDrawn = IRECT();
  if (!mWindowOpen) return false;
  const int n = GetNControls();
  if (mStrict) {
    // One rectangle covers all changes: dirty controls at (10, 10, 30, 30) and (50, 20, 70, 40)
    // give (10, 10, 70, 40), and whatever lies between them is repainted too.
    IRECT area;
    for (int i = 0; i < n; ++i) {
      IControl* c = GetControl(i);
      if (c->IsDirty()) area = area.Union(*c->GetRECT());
    }
    area = area.Intersect(IRECT(0, 0, mWidth, mHeight));
    if (area.Empty()) return false;
    mLastDrawn = area;
    return DrawControlsIn(area);
  }
  // Loose drawing: each dirty control's own rectangle, with what lies in it.
  std::vector<IRECT> areas;
  // The areas are gathered before anything is drawn because each pass cleans the controls it
  // draws, and dirty ones outside its area as well. Testing IsDirty between passes would miss
  // controls whose own rectangle is not yet fully repainted.
  for (int i = 0; i < n; ++i) {
    IControl* c = GetControl(i);
    if (c->IsDirty()) areas.push_back(c->GetRECT()->Intersect(IRECT(0, 0, mWidth, mHeight)));
  }
  bool drew = false;
  for (const IRECT& a : areas) {
    if (a.Empty()) continue;
    mLastDrawn = mLastDrawn.Union(a);
    drew = DrawControlsIn(a) || drew;
  }
  return drew;
}

void IGraphics::SetupClip(const IRECT& area) {
  cairo_t* cr = Surface().context;
  cairo_reset_clip(cr);
  cairo_rectangle(cr, area.L, area.T, area.W(), area.H());
  cairo_clip(cr);
}

bool IGraphics::DrawControlsIn(const IRECT& area) {
  cairo_t* cr = Surface().context;
  cairo_save(cr);
  SetupClip(area);
  bool drew = false;
  // By index, re-reading the length: a control may attach another while it
  // draws, and parameter changes run from inside Draw.
  for (int i = 0; i < GetNControls(); ++i) {
    IControl* c = GetControl(i);
    const bool dirty = c->IsDirty();
    if (!c->IsHidden() && c->GetRECT()->Intersects(area)) {
      // The save and restore pair keeps a clip, transform or colour set by one control from
      // reaching the next.
      cairo_save(cr);
      c->Draw(this);
      cairo_restore(cr);
      if (static_cast<int>(mDrawCounts.size()) <= i) mDrawCounts.resize(static_cast<size_t>(i) + 1, 0);
      ++mDrawCounts[static_cast<size_t>(i)];
      drew = true;
      // This must follow Draw, so that a Redraw() made while drawing carries over to the next
      // tick.
      c->SetClean();
    } else if (dirty) {
      c->SetClean();  // a hidden dirty control has had its area repainted
    }
  }
  cairo_restore(cr);
  cairo_reset_clip(cr);
  // Finishes pending cairo drawing so that code reading the pixels directly sees this pass.
  cairo_surface_flush(Surface().surface);
  return drew;
}

// ---- controls

void IGraphics::AttachBackground(int id, const char* name) {
  IBitmap bitmap = LoadIBitmap(id, name, 1);
  // The local bitmap may go out of scope because IBitmapControl keeps its own copy.
  AttachControl(new IBitmapControl(mPlug, 0, 0, -1, &bitmap, IChannelBlend::kBlendCopy));
}

int IGraphics::AttachControl(IControl* control) {
  const int n = GetNControls();
  if (!control) return -1;
  if (n >= kMaxControls) {
    // Ownership passed to this call, so a full table deletes the control; the caller must not use
    // the pointer after getting -1.
    delete control;
    return -1;
  }
  control->SetGUI(this);
  // The slot is filled before the count is raised, both with release order, so a thread that sees
  // the new count also finds the pointer. Swapped, the audio thread could read a null slot that
  // counts as attached.
  mControls[n].store(control, std::memory_order_release);
  mNControls.store(n + 1, std::memory_order_release);
  return n;
}

IControl* IGraphics::GetControl(int idx) const {
  if (idx < 0 || idx >= GetNControls()) return nullptr;
  return mControls[idx].load(std::memory_order_acquire);
}

// ---- plug-in to controls

void IGraphics::SetParameterFromPlug(int paramIdx, double value, bool normalized) {
  // A raw value needs the parameter's range to be normalised, so without a plug-in or parameter
  // nothing is updated. An already normalised value needs neither.
  if (!normalized) {
    IParam* param = mPlug ? mPlug->GetParam(paramIdx) : nullptr;
    if (!param) return;
    value = param->GetNormalized(value);
  }
  const int n = GetNControls();
  for (int i = 0; i < n; ++i) {
    IControl* c = GetControl(i);
    if (c->ParamIdx() == paramIdx) c->SetValueFromPlug(value);
    // Not an else branch: a control that has the parameter both as its own and as an auxiliary one
    // gets both calls.
    const int aux = c->AuxParamIdx(paramIdx);
    if (aux >= 0) c->SetAuxParamValueFromPlug(aux, value);
  }
}

void IGraphics::SetAllControlsDirty() {
  const int n = GetNControls();
  for (int i = 0; i < n; ++i) GetControl(i)->SetDirty(false);
}

void IGraphics::SetControlFromPlug(int controlIdx, double normalizedValue) {
  if (IControl* c = GetControl(controlIdx)) c->SetValueFromPlug(normalizedValue);
}

void IGraphics::HideControl(int paramIdx, bool hide) {
  const int n = GetNControls();
  for (int i = 0; i < n; ++i)
    if (GetControl(i)->ParamIdx() == paramIdx) GetControl(i)->Hide(hide);
}

void IGraphics::GrayOutControl(int paramIdx, bool gray) {
  const int n = GetNControls();
  for (int i = 0; i < n; ++i)
    if (GetControl(i)->ParamIdx() == paramIdx) GetControl(i)->GrayOut(gray);
}

// ---- mouse

int IGraphics::GetMouseControlIdx(int x, int y) const {
  // Searches from the last attached, which is drawn on top, so overlapping controls answer in the
  // order the user sees them.
  for (int i = GetNControls() - 1; i >= 0; --i) {
    IControl* c = GetControl(i);
    if (!c->IsHidden() && !c->IsGrayed() && c->GetTargetRECT()->Contains(x, y)) return i;
  }
  return -1;
}

void IGraphics::OnMouseDown(int x, int y, IMouseMod* mod) {
  mMouseX = x;
  mMouseY = y;
  const int idx = GetMouseControlIdx(x, y);
  mMouseCapture = idx;
  if (idx < 0) return;
  IControl* c = GetControl(idx);
  // The gesture opens before the control's handler because the handler may push a new value at
  // once, as ISwitchControl does.
  if (c->ParamIdx() >= 0 && mPlug) mPlug->BeginInformHostOfParamChange(c->ParamIdx());
  c->OnMouseDown(x, y, mod);
}

void IGraphics::OnMouseUp(int x, int y, IMouseMod* mod) {
  // The captured control gets the release even when the pointer has left it; otherwise an
  // IContactControl would stay at 1.
  const int idx = mMouseCapture >= 0 ? mMouseCapture : GetMouseControlIdx(x, y);
  mMouseCapture = -1;
  if (idx < 0) return;
  IControl* c = GetControl(idx);
  c->OnMouseUp(x, y, mod);
  const int param = c->ParamIdx();
  if (param >= 0) {
    // Undo and the end of the gesture come after the control's own OnMouseUp, which may still
    // change the value.
    if (mRecordUndo && mUndo) mUndo->Record(param, -1);
    if (mPlug) mPlug->EndInformHostOfParamChange(param);
  }
}

void IGraphics::OnMouseDrag(int x, int y, IMouseMod* mod) {
  // Movement counts from the last press, double click or drag: a press at (100, 50) and a drag to
  // (103, 48) give 3 and -2. The position is stored even without a capture, so the next difference
  // stays small.
  const int dX = x - mMouseX, dY = y - mMouseY;
  mMouseX = x;
  mMouseY = y;
  if (mMouseCapture < 0 || (dX == 0 && dY == 0)) return;
  GetControl(mMouseCapture)->OnMouseDrag(x, y, dX, dY, mod);
}

bool IGraphics::OnMouseDblClick(int x, int y, IMouseMod* mod) {
  mMouseX = x;
  mMouseY = y;
  const int idx = GetMouseControlIdx(x, y);
  mMouseCapture = idx;
  if (idx < 0) return false;
  IControl* c = GetControl(idx);
  // The mouse-up that follows ends a gesture, so the double click opens one.
  if (c->ParamIdx() >= 0 && mPlug) mPlug->BeginInformHostOfParamChange(c->ParamIdx());
  c->OnMouseDblClick(x, y, mod);
  return true;
}

void IGraphics::OnMouseWheel(int x, int y, IMouseMod* mod, int d) {
  const int idx = GetMouseControlIdx(x, y);
  if (idx >= 0) GetControl(idx)->OnMouseWheel(x, y, mod, d);
}

// ---- modal interaction

IPlatform& IGraphics::Platform() const { return mPlatform ? *mPlatform : DefaultPlatform(); }

namespace {
void ToPlatformMenu(const IPopupMenu& menu, std::vector<PlatformMenu::Item>& out, int depth) {
  for (int i = 0; i < menu.GetNItems(); ++i) {
    const IPopupMenuItem* item = menu.GetItem(i);
    PlatformMenu::Item p;
    p.text = item->GetText();
    p.separator = item->GetIsSeparator();
    p.checked = item->GetChecked();
    p.enabled = item->GetEnabled();
    p.title = item->GetIsTitle();
    // The depth limit ends the recursion for a menu that contains itself.
    if (item->GetSubmenu() && depth < 16) ToPlatformMenu(*item->GetSubmenu(), p.submenu, depth + 1);
    // Every item is copied, separators and titles included, so the platform's indices match those
    // of the original menu.
    out.push_back(std::move(p));
  }
}
}  // namespace

IPopupMenu* IGraphics::CreateIPopupMenu(IPopupMenu* menu, IRECT* anchor) {
  if (!menu) return nullptr;
  // Cleared before showing, so that a cancelled menu does not report an earlier choice.
  menu->ClearChosenItems();
  PlatformMenu shown;
  ToPlatformMenu(*menu, shown.items, 0);
  PlatformRect at;
  if (anchor) at = {anchor->L, anchor->T, anchor->R, anchor->B};
  const std::vector<int> path = Platform().ShowPopupMenu(shown, at);
  // Walk the path; a choice is valid only on an enabled item that is
  // neither a separator, a title nor a submenu heading.
  IPopupMenu* holder = menu;
  // Each index but the last must lead into a submenu. For the path {2, 0}, holder becomes the
  // submenu of item 2, its item 0 is marked as chosen and that submenu is returned. An empty path
  // skips the loop and answers null.
  for (size_t level = 0; level < path.size(); ++level) {
    IPopupMenuItem* item = holder->GetItem(path[level]);
    if (!item) return nullptr;
    const bool last = level + 1 == path.size();
    if (!last) {
      if (!item->GetSubmenu()) return nullptr;
      holder = item->GetSubmenu();
      continue;
    }
    if (item->GetSubmenu() || item->GetIsSeparator() || item->GetIsTitle() || !item->GetEnabled())
      return nullptr;
    holder->SetChosenItemIdx(path[level]);
    return holder;
  }
  return nullptr;
}

void IGraphics::PromptForFile(WDL_String* file, int action, WDL_String* folder, const char* extensions) {
  FileDialogRequest request;
  request.action = action == 1 ? FileAction::Save : FileAction::Open;
  if (folder) request.folder = folder->Get();
  if (file) request.suggestedName = file->Get();
  if (extensions) request.extensions = extensions;
  std::string chosen;
  if (!Platform().PromptForFile(request, chosen)) {
    if (file) file->Set("");
    return;
  }
  if (file) file->Set(chosen);
  if (folder) {
    const std::string parent = std::filesystem::path(chosen).parent_path().string();
    // A chosen "/a/b/x.wav" gives "/a/b/", while a bare file name has no parent and gives an empty
    // folder.
    folder->Set(parent.empty() ? std::string() : parent + "/");
  }
}

bool IGraphics::PromptUserInput(IControl* control, IParam* param, IRECT* rect) {
  if (!control) return false;
  TextEntryRequest request;
  if (rect) request.rect = {rect->L, rect->T, rect->R, rect->B};
  if (param) request.initialText = param->GetDisplayForHost(false);
  request.maxLength = control->GetTextEntryLength();
  std::string typed;
  // On cancel the control is left untouched; an empty text that was confirmed still goes to
  // TextFromTextEntry, which decides what to do with it.
  if (!Platform().PromptForText(request, typed)) return false;
  control->TextFromTextEntry(typed.c_str());
  return true;
}

bool IGraphics::OpenURL(const char* url) {
  if (!url || !*url) return false;
  return Platform().OpenURL(url);
}

bool IGraphics::EncodePNG(std::vector<unsigned char>& png, std::string& error) const {
  // An editor that has not drawn yet gets its surface here and encodes as a black picture.
  cairo_surface_t* surface = Surface().surface;
  cairo_surface_flush(surface);
  return EncodePNGSurface(surface, png, error);
}

bool IGraphics::WritePNG(const char* path, std::string* error) const {
  std::string reason;
  std::vector<unsigned char> png;
  if (!path) reason = "no file name given";
  // The chain stops at the first failure, so nothing is written unless encoding succeeded, and
  // reason describes the step that failed.
  const bool ok = path && EncodePNG(png, reason) && WriteFileReplacing(path, png.data(), png.size(), &reason);
  if (!ok && error) *error = reason;
  return ok;
}

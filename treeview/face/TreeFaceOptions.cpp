// Option sets, colours, scroll-bar options, the published properties with their setter
// reactions, and the tree's construction and destruction.
#include "platform/ApplicationError.h"
#include "treeview/LazyTreeAnimation.h"
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTrees.h"
#include "treeview/face/TreeFaceHintHost.h"
#include "treeview/face/TreeFaceInteractionHost.h"
#include "treeview/face/TreeFaceLayoutHost.h"
#include "treeview/face/TreeFaceDragDropHost.h"
#include "treeview/face/TreeFaceRowPainterHost.h"
#include "treeview/face/TreeFaceSortStreamHost.h"
#include "treeview/face/TreeFaceTransferHost.h"
#include "treeview/face/TreeFaceInputHost.h"
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeReference.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QScrollBar>

#include <map>

// ---- Option sets ----------------------------------------------------------------------

void TCustomLazyTreeOptions::SetPaintOptions(TLTPaintOptions value) {
  // An equal value returns early, so the owner's reaction runs only on a real change. The old set
  // is passed along so the reaction can compare single flags.
  if (value == paint_) return;
  const auto old = paint_;
  paint_ = value;
  owner_->PaintOptionsChanged(old, value);
}

// Unlike the other setters, this one stores the value without any equality check and without
// notifying the owner.
void TCustomLazyTreeOptions::SetAnimationOptions(TLTAnimationOptions value) { animation_ = value; }

void TCustomLazyTreeOptions::SetAutoOptions(TLTAutoOptions value) {
  if (value == auto_) return;
  const auto old = auto_;
  auto_ = value;
  owner_->AutoOptionsChanged(old, value);
}

void TCustomLazyTreeOptions::SetSelectionOptions(TLTSelectionOptions value) {
  if (value == selection_) return;
  const auto old = selection_;
  selection_ = value;
  owner_->SelectionOptionsChanged(old, value);
}

void TCustomLazyTreeOptions::SetMiscOptions(TLTMiscOptions value) {
  if (value == misc_) return;
  const auto old = misc_;
  misc_ = value;
  owner_->MiscOptionsChanged(old, value);
}

// Goes through the setters, so each set that differs triggers its owner reaction, in the order
// paint, animation, auto, selection, misc.
void TCustomLazyTreeOptions::Assign(const TCustomLazyTreeOptions& source) {
  SetPaintOptions(source.paint_);
  SetAnimationOptions(source.animation_);
  SetAutoOptions(source.auto_);
  SetSelectionOptions(source.selection_);
  SetMiscOptions(source.misc_);
}

// Rebuilds all five sets from the listed names alone. Options not named are cleared, and unknown
// names are skipped. For example, {" voMultiSelect", "voShowRoot"} gives selection
// {toMultiSelect}, paint {toShowRoot} and nothing in the other three sets.
void TCustomLazyTreeOptions::ReadLegacyOptions(const QStringList& names) {
  // The old single list named each option once; "vo" names map to the "to" element of
  // the same name in whichever set holds it now.
  enum Set { Paint, Animation, Auto, Selection, Misc };
  static const std::map<QString, std::pair<Set, int>> kLegacy = {
      {"voAcceptOLEDrop", {Misc, toAcceptOLEDrop}}, {"voAnimatedToggle", {Animation, toAnimatedToggle}},
      {"voAutoDropExpand", {Auto, toAutoDropExpand}}, {"voAutoExpand", {Auto, toAutoExpand}},
      {"voAutoScroll", {Auto, toAutoScroll}}, {"voAutoSort", {Auto, toAutoSort}},
      {"voAutoSpanColumns", {Auto, toAutoSpanColumns}}, {"voAutoTristateTracking", {Auto, toAutoTristateTracking}},
      {"voCheckSupport", {Misc, toCheckSupport}}, {"voDisableDrawSelection", {Selection, toDisableDrawSelection}},
      {"voEditable", {Misc, toEditable}}, {"voExtendedFocus", {Selection, toExtendedFocus}},
      {"voFullRowSelect", {Selection, toFullRowSelect}}, {"voGridExtensions", {Misc, toGridExtensions}},
      {"voHideFocusRect", {Paint, toHideFocusRect}}, {"voHideSelection", {Paint, toHideSelection}},
      {"voHotTrack", {Paint, toHotTrack}}, {"voInitOnSave", {Misc, toInitOnSave}},
      {"voLevelSelectConstraint", {Selection, toLevelSelectConstraint}},
      {"voMiddleClickSelect", {Selection, toMiddleClickSelect}}, {"voMultiSelect", {Selection, toMultiSelect}},
      {"voRightClickSelect", {Selection, toRightClickSelect}}, {"voPopupMode", {Paint, toPopupMode}},
      {"voShowBackground", {Paint, toShowBackground}}, {"voShowButtons", {Paint, toShowButtons}},
      {"voShowDropmark", {Paint, toShowDropmark}}, {"voShowHorzGridLines", {Paint, toShowHorzGridLines}},
      {"voShowRoot", {Paint, toShowRoot}}, {"voShowTreeLines", {Paint, toShowTreeLines}},
      {"voShowVertGridLines", {Paint, toShowVertGridLines}},
      {"voSiblingSelectConstraint", {Selection, toSiblingSelectConstraint}},
      {"voToggleOnDblClick", {Misc, toToggleOnDblClick}},
  };
  TLTPaintOptions paint;
  TLTAnimationOptions animation;
  TLTAutoOptions autoOptions;
  TLTSelectionOptions selection;
  TLTMiscOptions misc;
  for (const QString& name : names) {
    // Names are trimmed before lookup, so surrounding spaces in the stored list do not hide an
    // option.
    auto it = kLegacy.find(name.trimmed());
    if (it == kLegacy.end()) continue;
    const int e = it->second.second;
    switch (it->second.first) {
      case Paint: paint.Include(TLTPaintOption(e)); break;
      case Animation: animation.Include(TLTAnimationOption(e)); break;
      case Auto: autoOptions.Include(TLTAutoOption(e)); break;
      case Selection: selection.Include(TLTSelectionOption(e)); break;
      case Misc: misc.Include(TLTMiscOption(e)); break;
    }
  }
  // Applied through the setters, so owner reactions run for each set that differs from the current
  // one.
  SetPaintOptions(paint);
  SetAnimationOptions(animation);
  SetAutoOptions(autoOptions);
  SetSelectionOptions(selection);
  SetMiscOptions(misc);
}

// ---- Colours and scroll-bar options ---------------------------------------------------

TLTColors::TLTColors(TBaseLazyTree* owner) : owner_(owner) {
  // The defaults come from the application palette at construction. The fifteen entries in index
  // order are built from four palette roles: Dark, Highlight, Button and WindowText.
  const QPalette p = QApplication::palette();
  const QColor shadow = p.color(QPalette::Dark), highlight = p.color(QPalette::Highlight),
               face = p.color(QPalette::Button), text = p.color(QPalette::WindowText);
  colors_ = {shadow, highlight, highlight, highlight, face, shadow,    face,     face,
             text,   highlight, face,      highlight, highlight, highlight, shadow};
}

// Only a real change is stored and reported to the owner, with the index of the colour that
// changed.
void TLTColors::SetColor(Index index, const QColor& value) {
  if (colors_[index] == value) return;
  colors_[index] = value;
  owner_->ColorChanged(index);
}

// Copies every colour at once and reports a single change with index -1, and only when the owner
// is outside an update block (UpdateCount zero).
void TLTColors::Assign(const TLTColors& source) {
  colors_ = source.colors_;
  if (owner_->UpdateCount() == 0) owner_->ColorChanged(-1);
}

// Notifies the owner only when the value actually changes.
void TScrollBarOptions::SetAlwaysVisible(bool value) {
  if (value == alwaysVisible_) return;
  alwaysVisible_ = value;
  owner_->ScrollBarOptionsChanged();
}

void TScrollBarOptions::SetScrollBars(TScrollStyle value) {
  if (value == scrollBars_) return;
  scrollBars_ = value;
  owner_->ScrollBarOptionsChanged();
}

// Only sbmRegular is accepted. Any other style throws ELazyTreeError with code 0 before style_ is
// touched, so the current style stays.
void TScrollBarOptions::SetScrollBarStyle(TScrollBarStyle value) {
  if (value != sbmRegular)
    throw ELazyTreeError(QStringLiteral("Flat scrollbars styles are disabled. Enable UseFlatScrollbars in LazyTrees "
                                        "forflat scrollbar support."),
                         0);
  style_ = value;
}

// Copies the fields directly rather than through the setters, then notifies the owner once, even
// if nothing differed.
void TScrollBarOptions::Assign(const TScrollBarOptions& source) {
  alwaysVisible_ = source.alwaysVisible_;
  horizontalIncrement_ = source.horizontalIncrement_;
  verticalIncrement_ = source.verticalIncrement_;
  scrollBars_ = source.scrollBars_;
  style_ = source.style_;
  owner_->ScrollBarOptionsChanged();
}

// ---- Construction and destruction -----------------------------------------------------

TBaseLazyTree::TBaseLazyTree(QWidget* parent)
    : QAbstractScrollArea(parent),
      TLazyTreeAppearanceProperties(this),
      TLazyTreeBehaviourSettings(this),
      // A failing owner event behind a timer is reported like any error of the program.
      TLazyTreeInteraction(std::make_unique<TInteractionHost>(*this), view_,
                           [this](int id) { RunGuarded([&] { HandleTimer(id); }); }),
      TLazyTreeDataTransfer(this, std::make_unique<TTransferHost>(*this), selection_),
      layoutHost_(std::make_unique<TLayoutHost>(*this)),
      layouter_(store_, *layoutHost_),
      dragDropHost_(std::make_unique<TDragDropHost>(*this)),
      dragDrop_(*dragDropHost_, view_, selection_, *this, drag_, dragManager_, *dragImage_),
      sortStreamHost_(std::make_unique<TSortStreamHost>(*this)),
      sorter_(*sortStreamHost_, *this, store_, view_),
      streamer_(*sortStreamHost_, store_, selection_),
      header_(std::make_unique<TLTHeader>(*this)),
      rowPainterHost_(std::make_unique<TRowPainterHost>(*this)),
      rowPainter_(std::make_unique<TLazyTreeRowPainter>(*rowPainterHost_, appearance_, paint_, view_)),
      hints_(std::make_unique<THintHost>(*this)),
      inputHost_(std::make_unique<TInputHost>(*this)),
      inputs_(std::make_unique<TLazyTreeInputHandler>(*inputHost_, view_, selection_, *input_)) {
  // Runs after all members are built, since the attached parts keep references to the store,
  // layouter, selection and header.
  AttachLayouter(layouter_);
  // The layout host initialises nodes as the tree does, so the plain navigation uses it.
  AttachNavigation(store_, *layoutHost_, selection_);
  AttachTotalsAudit(store_);
  // The header reads client width, alignment and right-to-left layout through these callbacks at
  // the moment it needs them, not as values fixed here.
  AttachHeader(header_.get(), {[this] { return ClientWidth(); }, [this] { return Alignment(); },
                               [this] { return BiDiMode() != bdLeftToRight; }});
  // A custom check list that goes away leaves the light check images in its place.
  AttachImageLists(this, {[this] { InvalidateTree(); },
                          [this] {
                            if (CheckImageKind() == ckCustom && !CustomCheckImages()) SetCheckImageKind(ckLightCheck);
                          },
                          [this] { return IsLoading(); }});
  RegisterStandardTreeFormats();
  // The returned id is kept so the destructor can remove this tree from the live-tree registry.
  treeId_ = RegisterLiveTree(this);
  // The drop target itself is made on first use, when the owner had its say.
  if (options_->MiscOptions().Contains(toAcceptOLEDrop)) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
  }
  // Default size of a newly built tree, 200 by 100 pixels.
  resize(200, 100);
  setFocusPolicy(Qt::StrongFocus);
  // With key compression off, Qt delivers each key press as its own event instead of merging
  // consecutive ones.
  setAttribute(Qt::WA_KeyCompression, false);
  // Mouse moves reach the viewport even when no button is pressed.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  // The viewport paints every pixel itself, so Qt skips erasing its background first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  ApplyFrame();
  ApplyScrollBarPolicies();
  // The initial theme state follows the toThemeAware paint option.
  if (options_->PaintOptions().Contains(toThemeAware)) DoStateChange({tsUseThemes});
  // The state-change report reaches the owner, whose error must not cross the signal.
  const auto thumbPressed = [this] { RunGuarded([this] { DoStateChange({tsThumbTracking}); }); };
  // Releasing the thumb clears tsThumbTracking first, and only then updates the scroll bars.
  const auto thumbReleased = [this] {
    RunGuarded([this] {
      DoStateChange({}, {tsThumbTracking});
      UpdateScrollBars(false);
    });
  };
  // Both scroll bars share the same pressed and released handlers, so either thumb sets and clears
  // the same state.
  connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, thumbPressed);
  connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, thumbReleased);
  connect(horizontalScrollBar(), &QScrollBar::sliderPressed, this, thumbPressed);
  connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, thumbReleased);
}

// The order matters. The clipboard and registry are settled first, the drag manager is dropped,
// and read-only is lifted so Clear frees the nodes. Timers and animation stop next, then
// destroying_ silences state reports before the layouter closes, any editor is cancelled and the
// nodes are released.
TBaseLazyTree::~TBaseLazyTree() {
  // The clipboard keeps what this tree put there, rendered; references to it resolve no more.
  FlushClipboard();
  UnregisterLiveTree(treeId_);
  if (dragManager_) dragManager_->ForceDragLeave();
  dragManager_.reset();
  // Read-only would keep the nodes; the owner still hears OnFreeNode for each of them.
  options_->SetMiscOptions(options_->MiscOptions() - TLTMiscOptions{toReadOnly});
  StopValidation();
  StopWheelPanning();
  // Timer ids run from 1 to kLazyTreeTimerCount, and each one is stopped.
  for (int id = 1; id <= kLazyTreeTimerCount; ++id) StopTimer(id);
  animation_.reset();
  // From here on, StatesChanging no longer calls the owner's OnStateChange.
  destroying_ = true;
  layouter_.Close();
  // An open editor is cancelled before Clear removes the node it edits.
  if (IsEditing()) CancelEditNode();
  Clear();
  store_.ReleaseBlocks();
}

// ---- Option reactions -----------------------------------------------------------------

void TBaseLazyTree::PaintOptionsChanged(TLTPaintOptions old, TLTPaintOptions now) {
  // Toggling toThemeAware sets or clears tsUseThemes to match, even while loading.
  if (old.Contains(toThemeAware) != now.Contains(toThemeAware)) {
    if (now.Contains(toThemeAware))
      DoStateChange({tsUseThemes});
    else
      DoStateChange({}, {tsUseThemes});
    update();  // the frame
  }
  // Any paint option change repaints the whole tree, except during loading.
  if (!loading_) InvalidateTree();
}

// Of the auto options, only a change to toAutoSpanColumns needs a repaint.
void TBaseLazyTree::AutoOptionsChanged(TLTAutoOptions old, TLTAutoOptions now) {
  if (!loading_ && old.Contains(toAutoSpanColumns) != now.Contains(toAutoSpanColumns)) InvalidateTree();
}

// Nothing reacts during loading. Switching multi-select either way, or newly turning on a level or
// sibling constraint, clears the selection. Turning a constraint off keeps it.
void TBaseLazyTree::SelectionOptionsChanged(TLTSelectionOptions old, TLTSelectionOptions now) {
  if (loading_) return;
  const bool multiChanged = old.Contains(toMultiSelect) != now.Contains(toMultiSelect);
  const bool constrained = (!old.Contains(toLevelSelectConstraint) && now.Contains(toLevelSelectConstraint)) ||
                           (!old.Contains(toSiblingSelectConstraint) && now.Contains(toSiblingSelectConstraint));
  if (multiChanged || constrained) UnselectAll();
  // Without extended focus, the focused column is forced back to the main column and the tree is
  // repainted.
  if (!now.Contains(toExtendedFocus) && view_.focusedColumn != MainColumn()) {
    view_.focusedColumn = MainColumn();
    InvalidateTree();
  }
}

// Nothing reacts during loading.
void TBaseLazyTree::MiscOptionsChanged(TLTMiscOptions old, TLTMiscOptions now) {
  if (loading_) return;
  if (old.Contains(toCheckSupport) != now.Contains(toCheckSupport)) InvalidateTree();
  // Turning drops off ends any drag in progress and drops the manager. In both directions, the
  // widget and its viewport are set to accept drops together.
  if (old.Contains(toAcceptOLEDrop) != now.Contains(toAcceptOLEDrop)) {
    if (!now.Contains(toAcceptOLEDrop)) {
      if (dragManager_) dragManager_->ForceDragLeave();
      dragManager_.reset();
    }
    setAcceptDrops(now.Contains(toAcceptOLEDrop));
    viewport()->setAcceptDrops(now.Contains(toAcceptOLEDrop));
  }
  // Full repaint on resize needs nothing re-created here: a resize always repaints the rows.
}

// The border colour belongs to the frame, so only the widget is updated. Every other index
// repaints the tree.
void TBaseLazyTree::ColorChanged(int index) {
  if (loading_) return;
  if (index == TLTColors::BorderColor)
    update();
  else
    InvalidateTree();
}

void TBaseLazyTree::ScrollBarOptionsChanged() {
  if (loading_) return;
  ApplyScrollBarPolicies();
  UpdateScrollBars(true);
}

// ---- Property setters -----------------------------------------------------------------

void TBaseLazyTree::SetAnimationDuration(int v) {
  // A duration of 0 clears toAnimatedToggle and any other value sets it. SetAnimationOptions does
  // not notify the owner.
  animationDuration_ = v;
  auto animation = options_->AnimationOptions();
  if (v == 0)
    animation.Exclude(toAnimatedToggle);
  else
    animation.Include(toAnimatedToggle);
  options_->SetAnimationOptions(animation);
}

void TBaseLazyTree::SetAutoExpandDelay(int v) {
  autoExpandDelay_ = v;
  // A running expand timer restarts with the new delay; a stopped one stays stopped.
  input_->RestartIfRunning(ExpandTimer, v);
}

void TBaseLazyTree::SetChangeDelay(int v) {
  // Negative delays are stored as 0.
  changeDelay_ = std::max(v, 0);
  input_->RestartIfRunning(ChangeTimer, changeDelay_);
}

// A value of 0 means 18, and the result is clamped to 1..65535; for example -5 becomes 1 and 70000
// becomes 65535. Inside an update block or while loading, only the store's height changes.
void TBaseLazyTree::SetDefaultNodeHeight(int v) {
  if (v == 0) v = 18;
  v = std::clamp(v, 1, 0xFFFF);
  if (v == DefaultNodeHeight()) return;
  store_.SetDefaultNodeHeight(v);
  if (view_.updateCount == 0 && !loading_) {
    InvalidateCache();
    RestartValidation();
    UpdateScrollBars(true);
    // Keeps the focused node visible after every row changes height.
    if (view_.focusedNode) ScrollIntoView(view_.focusedNode, options_->SelectionOptions().Contains(toCenterScrollIntoView));
    InvalidateTree();
  }
}

// The tree's own colour is the palette's Base role.
QColor TBaseLazyTree::Color() const { return palette().color(QPalette::Base); }

// Does nothing when d is zero, when toAutoChangeScale is off, or when m equals d. The product is
// taken in 64 bits before dividing, so large heights cannot overflow int. For example, height 18
// with m=144 and d=96 gives 27, which then passes through the clamping in SetDefaultNodeHeight.
void TBaseLazyTree::ChangeScale(int m, int d) {
  if (d == 0 || !options_->AutoOptions().Contains(toAutoChangeScale) || m == d) return;
  SetDefaultNodeHeight(static_cast<int>(std::int64_t(DefaultNodeHeight()) * m / d));
  header_->ScaleFont(m, d);
  header_->SetHeight(static_cast<int>(std::int64_t(header_->Height()) * m / d));
}

void TBaseLazyTree::BeginLoading() { loading_ = true; }

// loading_ is cleared first so the option reactions below run again.
void TBaseLazyTree::Loaded() {
  loading_ = false;
  if (view_.states.Contains(tsNeedRootCountUpdate)) {
    DoStateChange({}, {tsNeedRootCountUpdate});
    // A root count stored while loading is applied with read-only lifted for the moment, then the
    // misc options are restored. A count of zero is skipped.
    if (storedRootCount_ > 0) {
      const auto misc = options_->MiscOptions();
      options_->SetMiscOptions(misc - TLTMiscOptions{toReadOnly});
      SetRootNodeCount(storedRootCount_);
      options_->SetMiscOptions(misc);
    }
  }
  // Header, frame and scroll bars are reapplied here, because the reactions that would have done
  // so were skipped while loading.
  header_->TreeLoaded();
  ApplyFrame();
  ApplyScrollBarPolicies();
  UpdateScrollBars(true);
}

// A read-only tree ignores Assign entirely. Most properties go through their setters so their
// reactions run, while plain fields are copied directly. The option sets are assigned near the
// end, so the source's animation options replace the toAnimatedToggle choice made by
// SetAnimationDuration. The root count is applied last.
void TBaseLazyTree::Assign(const TBaseLazyTree& s) {
  if (options_->MiscOptions().Contains(toReadOnly)) return;
  SetAlignment(s.appearance_.alignment);
  SetAnimationDuration(s.animationDuration_);
  SetAutoExpandDelay(s.autoExpandDelay_);
  autoScrollDelay_ = s.autoScrollDelay_;
  autoScrollInterval_ = s.autoScrollInterval_;
  SetBackground(s.appearance_.background);
  SetBackgroundOffset(s.appearance_.backgroundOffset);
  SetBorderStyle(s.appearance_.borderStyle);
  SetButtonFillMode(s.appearance_.buttonFillMode);
  SetButtonStyle(s.appearance_.buttonStyle);
  SetChangeDelay(s.changeDelay_);
  SetCheckImageKind(s.appearance_.checkImageKind);
  appearance_.colors->Assign(*s.appearance_.colors);
  SetDefaultNodeHeight(s.DefaultNodeHeight());
  defaultPasteMode_ = s.defaultPasteMode_;
  dragOperations_ = s.dragOperations_;
  dragType_ = s.dragType_;
  dragImageKind_ = s.dragImageKind_;
  dragWidth_ = s.dragWidth_;
  dragHeight_ = s.dragHeight_;
  dragMode_ = s.dragMode_;
  clipboardFormats_.Assign(s.clipboardFormats_.List());
  SetDrawSelectionMode(s.appearance_.drawSelectionMode);
  SetSelectionBlendFactor(s.appearance_.selectionBlendFactor);
  SetSelectionCurveRadius(s.appearance_.selectionCurveRadius);
  SetEditDelay(s.EditDelay());
  hintAnimation_ = s.hintAnimation_;
  hintMode_ = s.hintMode_;
  appearance_.hotCursor = s.appearance_.hotCursor;
  SetIncrementalSearch(s.IncrementalSearch());
  SetIncrementalSearchDirection(s.IncrementalSearchDirection());
  SetIncrementalSearchStart(s.IncrementalSearchStart());
  SetIncrementalSearchTimeout(s.IncrementalSearchTimeout());
  SetIndent(s.appearance_.indent);
  SetLineMode(s.appearance_.lineMode);
  SetLineStyle(s.appearance_.lineStyle);
  SetMargin(s.appearance_.margin);
  SetTextMargin(s.appearance_.textMargin);
  SetNodeAlignment(s.appearance_.nodeAlignment);
  SetNodeDataSize(s.NodeDataSize());
  wantTabs_ = s.wantTabs_;
  popupMenu_ = s.popupMenu_;
  scrollBarOptions_->Assign(*s.scrollBarOptions_);
  options_->Assign(*s.options_);
  SetRootNodeCount(s.RootNodeCount());
}

/*
 * Shows prepared report pages in a preview window. The page box passes its painting, keys, wheel
 * and mouse to the form. The form lays the pages out with rpLayoutPages at a zoom and moves
 * through them with two scroll bars; the vertical bar's position picks the current page shown in
 * the status line. Each page in view is drawn once into an image at the current zoom and blitted
 * on later paints. Images drawn longest ago are dropped when a byte budget or an image count is
 * passed, and their buffers go back to a small pool for reuse. FormResize must run after anything
 * that changes the pages, the zoom or the box size, because it rebuilds the layout and the image
 * slots that painting indexes.
 */
#include "report/RP_PreviewForm.h"

#include "platform/ApplicationError.h"
#include "platform/HelpRequest.h"
#include "report/RP_Ctrls.h"
#include "report/RP_PreviewPrint.h"
#include "report/RP_WinPos.h"
#include "report/engine/RP_Class.h"
#include "report/engine/RP_EMFPages.h"
#include "report/engine/RP_Printer.h"
#include "report/engine/RP_Locale.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Scroll distance for an arrow key, a wheel notch (times wheelFactor_) and the bars' single step.
constexpr int kSmallStep = 10;
// Scroll distance for PageUp/PageDown without Ctrl, and the bars' page step.
constexpr int kLargeStep = 200;

namespace formIds {
// Ids handed to rpLoadStr for the tool tips, menu captions and status prefix.
constexpr int FirstPage = 53203, PrevPage = 53204, NextPage = 53205, PageWidth = 53208, WholePage = 53209,
              TwoPages = 53210, EditPage = 53211, AddPage = 53212, DeletePage = 53213, Scale = 53214,
              OpenReport = 53215, SaveReport = 53216, PrintReport = 53217, FindText = 53218, ShowHelp = 53219,
              ClosePreview = 53220, Page = 53221;
}  // namespace formIds

// The glyphs are the style's standard icons: any suitable image serves.
QPixmap Glyph(const QWidget* widget, QStyle::StandardPixmap which) {
  // A 16×16 pixmap of the style's icon, with the widget passed as its context.
  return widget->style()->standardIcon(which, nullptr, widget).pixmap(16, 16);
}

}  // namespace

// The form pointer is not owned; the form creates the box and outlives it.
TrpPBox::TrpPBox(TrpPreviewForm* form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName(QStringLiteral("PBox"));
  // StrongFocus lets the box take keyboard focus by click or Tab, so the preview keys reach
  // FormKeyDown.
  setFocusPolicy(Qt::StrongFocus);
  // Every pixel is painted, so the background is never erased first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Mouse tracking delivers moves with no button held, so HandleMouseMove can set the cursor over
  // clickable objects.
  setMouseTracking(true);
}

void TrpPBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The dirty rectangle becomes PaintPages' clip, so only pages meeting it are drawn.
  form_->PaintPages(painter, event->rect());
}

void TrpPBox::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  // A key FormKeyDown does not handle goes to QWidget, which ignores it so it propagates to the
  // parent widgets.
  RunGuarded([&] { handled = form_->FormKeyDown(event); });
  if (handled) {
    event->accept();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void TrpPBox::wheelEvent(QWheelEvent* event) { form_->WheelScroll(event); }

void TrpPBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new box size changes the layout in page-width and whole-page modes and the bar ranges in
  // every mode.
  form_->FormResize();
}

void TrpPBox::mousePressEvent(QMouseEvent* event) {
  RunGuarded([&] { form_->HandleMousePress(event); });
}

void TrpPBox::mouseMoveEvent(QMouseEvent* event) {
  RunGuarded([&] { form_->HandleMouseMove(event); });
}

// Only ends a drag, so it needs no guard.
void TrpPBox::mouseReleaseEvent(QMouseEvent* event) { form_->HandleMouseRelease(event); }

// Qt gives a double click in place of the second press, so no drag starts from it.
void TrpPBox::mouseDoubleClickEvent(QMouseEvent* event) { form_->HandleDoubleClick(event); }

TrpPreviewForm::TrpPreviewForm(QWidget* parent)
    : QWidget(parent, Qt::Window), factor_(rpLastScale().Factor), mode_(rpLastScale().Mode) {
  setObjectName(QStringLiteral("rpPreviewForm"));
  resize(600, 500);

  toolBar_ = new QWidget(this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  // BuildToolBar calls SetTools, which reads toolBar_'s parent and fills tools_, so toolBar_ must
  // exist first.
  BuildToolBar();

  pageArea_ = new QWidget(this);
  pageArea_->setObjectName(QStringLiteral("ScrollBox"));
  box_ = new TrpPBox(this, pageArea_);
  rightPanel_ = new QWidget(pageArea_);
  vbar_ = new QScrollBar(Qt::Vertical, rightPanel_);
  hbar_ = new QScrollBar(Qt::Horizontal, pageArea_);
  pageUp_ = new QToolButton(rightPanel_);
  pageDown_ = new QToolButton(rightPanel_);
  pageUp_->setArrowType(Qt::UpArrow);
  pageDown_->setArrowType(Qt::DownArrow);
  pageUp_->setToolTip(rpLoadStr(formIds::PrevPage));
  pageDown_->setToolTip(rpLoadStr(formIds::NextPage));
  pageUp_->setFixedSize(16, 16);
  pageDown_->setFixedSize(16, 16);
  // The bars never keep the focus: the keys belong to the page box.
  for (QWidget* w : std::initializer_list<QWidget*>{vbar_, hbar_, pageUp_, pageDown_}) w->setFocusPolicy(Qt::NoFocus);
  // The bars' steps match the keys, so arrow and page clicks on a bar move as far as the keys.
  for (QScrollBar* bar : {vbar_, hbar_}) {
    bar->setSingleStep(kSmallStep);
    bar->setPageStep(kLargeStep);
  }
  // The vertical bar stretches over the panel's height, with the two page buttons stacked under
  // it.
  auto* right = new QVBoxLayout(rightPanel_);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  right->addWidget(vbar_, 1);
  right->addWidget(pageUp_, 0, Qt::AlignHCenter);
  right->addWidget(pageDown_, 0, Qt::AlignHCenter);
  // The box fills the stretching cell; the horizontal bar sits under the box only, not under the
  // right panel.
  auto* grid = new QGridLayout(pageArea_);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(box_, 0, 0);
  grid->addWidget(rightPanel_, 0, 1);
  grid->addWidget(hbar_, 1, 0);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(0, 1);
  rightPanel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  // Focusing the page area, or the form itself below, gives focus to the box, where the keys are
  // handled.
  pageArea_->setFocusProxy(box_);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusBar"));
  status_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Keeps one line of text plus a little padding even while the label is empty.
  status_->setMinimumHeight(status_->fontMetrics().height() + 4);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(pageArea_, 1);
  layout->addWidget(status_);
  setFocusProxy(box_);

  // Must come before FormResize, which ticks a menu item and sets the zoom button's caption.
  BuildZoomMenu();
  connect(vbar_, &QScrollBar::valueChanged, this, &TrpPreviewForm::OnVertical);
  connect(hbar_, &QScrollBar::valueChanged, this, &TrpPreviewForm::OnHorizontal);
  connect(pageUp_, &QToolButton::clicked, this, [this] { PgUpClick(); });
  connect(pageDown_, &QToolButton::clicked, this, [this] { PgDownClick(); });
  // The first layout, with no pages: empty ranges, disabled bars and an empty status line.
  FormResize();
}

TrpPreviewForm::~TrpPreviewForm() {
  EndContextHelp();
  // Disconnect lets each shown page release its rebuilt objects before the form goes.
  Disconnect();
}

void TrpPreviewForm::ConnectReport(TrpReport& report) {
  // Clears the previous report and its print target before the new one is taken.
  Disconnect();
  ShowPages(&report.EMFPages());
  report_ = &report;
  reportTarget_ = rpReportPrintTarget(report, *this);
  SetPrintTarget(reportTarget_.get());
  OnLoad = [this](const QString& fileName) { return report_ && report_->LoadPreparedReport(fileName); };
  std::vector<TrpPreviewTool> tools;
  // Each TrpPreviewButton from pbZoom through pbPageSetup whose bit is set in PreviewButtons
  // becomes the TrpPreviewTool with the same number.
  for (int b = pbZoom; b <= pbPageSetup; ++b) {
    if (report.PreviewButtons() & rpButton(TrpPreviewButton(b))) tools.push_back(TrpPreviewTool(b));
  }
  SetTools(tools);
  // Print and page setup need a printer besides the virtual one.
  SetPrintEnabled(rpPrinter().VirtualIndex > 0);
  // The report's own zoom wins over the one remembered.
  switch (report.InitialZoom()) {
    case pzPageWidth: mode_ = TrpZoomMode::PageWidth; break;
    case pzOnePage: mode_ = TrpZoomMode::OnePage; break;
    case pzTwoPages: mode_ = TrpZoomMode::TwoPages; break;
    // pzDefault keeps the zoom ShowPages took from rpLastScale. The report's zoom is not written
    // back to rpLastScale, since ApplyZoom is not called.
    case pzDefault: break;
  }
  FormResize();
}

void TrpPreviewForm::ShowWindow(const QString& caption, bool modal, bool mdiChild) {
  // There is no MDI frame here: an MDI child shows as a normal window.
  (void)mdiChild;
  setWindowTitle(caption);
  // Closing only hides the window, so the pointers the report keeps to it stay valid.
  setAttribute(Qt::WA_DeleteOnClose, false);  // the report owns the window
  if (!modal) {
    show();
    return;
  }
  // The nested loop below blocks until closeEvent quits it through closed_, so a modal call
  // returns only after the window closes.
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  closed_ = &loop;
  show();
  loop.exec();
  closed_ = nullptr;
}

// Builds one button per TrpPreviewTool and places them in groups split by two separators.
void TrpPreviewForm::BuildToolBar() {
  auto* row = new QHBoxLayout(toolBar_);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(0);
  struct ToolDef {
    TrpPreviewTool tool;
    int hint;
    QStyle::StandardPixmap glyph;
    std::function<void()> click;
  };
  const std::vector<ToolDef> defs = {
      {TrpPreviewTool::Zoom, formIds::Scale, QStyle::SP_FileDialogContentsView, [this] { ZoomBtnClick(); }},
      {TrpPreviewTool::Load, formIds::OpenReport, QStyle::SP_DialogOpenButton, [this] { LoadBtnClick(); }},
      {TrpPreviewTool::Save, formIds::SaveReport, QStyle::SP_DialogSaveButton, [this] { SaveBtnClick(); }},
      {TrpPreviewTool::Print, formIds::PrintReport, QStyle::SP_FileIcon, [this] { PrintBtnClick(); }},
      {TrpPreviewTool::Find, formIds::FindText, QStyle::SP_FileDialogDetailedView, [this] { FindBtnClick(); }},
      {TrpPreviewTool::Help, formIds::ShowHelp, QStyle::SP_DialogHelpButton, [this] { HelpBtnClick(); }},
      {TrpPreviewTool::Exit, formIds::ClosePreview, QStyle::SP_DialogCloseButton, [this] { ExitBtnClick(); }},
      {TrpPreviewTool::PageSetup, 0, QStyle::SP_FileDialogInfoView, [this] { PageSetupBtnClick(); }},
  };
  // One slot per definition, indexed by its tool, so the table must name each TrpPreviewTool once
  // or Tool() returns null.
  tools_.assign(defs.size(), nullptr);
  for (const ToolDef& def : defs) {
    auto* button = new TrpTBButton(toolBar_);
    button->SetGlyph(Glyph(this, def.glyph));
    button->setToolTip(rpLoadStr(def.hint));
    // The zoom button is wider because its caption is the zoom percentage.
    button->setFixedSize(def.tool == TrpPreviewTool::Zoom ? 60 : 24, 24);
    // Copied into the button's handler because defs is destroyed when this method returns.
    auto click = def.click;
    button->OnClick = [click] { RunGuarded(click); };
    tools_[size_t(def.tool)] = button;
  }
  // Zoom | Load Save Print Page setup | Find Help Exit
  auto* afterZoom = new TrpTBSeparator(toolBar_);
  auto* beforeFind = new TrpTBSeparator(toolBar_);
  separators_ = {afterZoom, beforeFind};
  row->addWidget(Tool(TrpPreviewTool::Zoom));
  row->addWidget(afterZoom);
  for (TrpPreviewTool t : {TrpPreviewTool::Load, TrpPreviewTool::Save, TrpPreviewTool::Print,
                           TrpPreviewTool::PageSetup})
    row->addWidget(Tool(t));
  row->addWidget(beforeFind);
  for (TrpPreviewTool t : {TrpPreviewTool::Find, TrpPreviewTool::Help, TrpPreviewTool::Exit}) row->addWidget(Tool(t));
  row->addStretch(1);
  // Page setup starts hidden; ConnectReport shows it when the report asks for it.
  SetTools({TrpPreviewTool::Zoom, TrpPreviewTool::Load, TrpPreviewTool::Save, TrpPreviewTool::Print,
            TrpPreviewTool::Find, TrpPreviewTool::Help, TrpPreviewTool::Exit});
}

void TrpPreviewForm::SetTools(const std::vector<TrpPreviewTool>& tools) {
  // Kept as given, including Help and Exit when they end up hidden.
  toolsShown_ = tools;
  auto wanted = [&](TrpPreviewTool t) { return std::find(tools.begin(), tools.end(), t) != tools.end(); };
  // Help and Close only make sense while the bar sits in this window.
  const bool own = toolBar_->parentWidget() == this;
  for (size_t i = 0; i < tools_.size(); ++i) {
    const auto t = TrpPreviewTool(i);
    const bool ownOnly = t == TrpPreviewTool::Help || t == TrpPreviewTool::Exit;
    tools_[i]->setVisible(wanted(t) && (own || !ownOnly));
  }
  separators_[0]->setVisible(wanted(TrpPreviewTool::Zoom));
  // The second separator shows when a button after it shows, except that Exit alone does not bring
  // it back. For example, {Zoom, Help} inside a control hides both Help and this separator.
  separators_[1]->setVisible(wanted(TrpPreviewTool::Find) || (own && wanted(TrpPreviewTool::Help)));
}

void TrpPreviewForm::SetPrintEnabled(bool enabled) {
  // Print and page setup both need a real printer, so they are switched together.
  Tool(TrpPreviewTool::Print)->setEnabled(enabled);
  Tool(TrpPreviewTool::PageSetup)->setEnabled(enabled);
}

bool TrpPreviewForm::PrintEnabled() const { return Tool(TrpPreviewTool::Print)->isEnabled(); }

void TrpPreviewForm::BuildZoomMenu() {
  procMenu_ = new QMenu(this);
  procMenu_->setObjectName(QStringLiteral("ProcMenu"));
  auto* group = new QActionGroup(procMenu_);
  // A free zoom matching no item leaves none ticked.
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  // Tags 1, 2 and 3 are cast straight to TrpZoomMode in N3Click and compared with int(mode_) in
  // TickZoomItem. The smallest percentage, 10, never collides with them.
  auto add = [&](int tag, const QString& caption) {
    QAction* action = procMenu_->addAction(caption);
    action->setData(tag);
    action->setCheckable(true);
    group->addAction(action);
    // The tag is captured by value; the menu item's handler runs under RunGuarded like the
    // buttons.
    connect(action, &QAction::triggered, this, [this, tag] { RunGuarded([&] { N3Click(tag); }); });
  };
  for (int percent : {200, 150, 100, 75, 50, 25, 10}) add(percent, QStringLiteral("%1%").arg(percent));
  add(1, rpLoadStr(formIds::PageWidth));
  add(2, rpLoadStr(formIds::WholePage));
  add(3, rpLoadStr(formIds::TwoPages));
  // Editing prepared pages needs the report designer, which this program lacks.
  procMenu_->addSeparator()->setVisible(false);
  // These items are not checkable, so TickZoomItem leaves them alone.
  for (int id : {formIds::EditPage, formIds::AddPage, formIds::DeletePage}) procMenu_->addAction(rpLoadStr(id))->setVisible(false);
}

void TrpPreviewForm::TickZoomItem() {
  // In free zoom the percentage is the tag: a factor of 0.75 ticks "75%", while 0.8 gives tag 80
  // and ticks nothing. In a mode only the mode's item is ticked, even when the factor matches a
  // percentage.
  const int tag = mode_ == TrpZoomMode::Free ? int(std::lround(factor_ * 100)) : int(mode_);
  for (QAction* action : procMenu_->actions()) {
    if (action->isCheckable()) action->setChecked(action->data().toInt() == tag);
  }
}

// popup returns at once; the choice arrives later through the item's triggered signal.
void TrpPreviewForm::OpenMenuAt(QMenu* menu, QPoint globalPos) { menu->popup(globalPos); }

void TrpPreviewForm::ZoomBtnClick() {
  QWidget* button = Tool(TrpPreviewTool::Zoom);
  // Under the zoom button where it shows. A preview without it (inside a window of the
  // program's, whose tool bar stays in the hidden form) opens the menu over the pages,
  // not where the hidden button would be.
  const QPoint at = button->isVisible() ? button->mapToGlobal(QPoint(0, button->height()))
                                        : pageArea_->mapToGlobal(QPoint(0, 0));
  OpenMenuAt(procMenu_, at);
}

void TrpPreviewForm::N3Click(int tag) {
  // The view goes back to its left edge, since the old horizontal offset means nothing at the new
  // width.
  hbar_->setValue(0);
  if (tag >= 1 && tag <= 3) {
    // A mode keeps the current factor only as a start; the layout computes the real one.
    ApplyZoom(TrpZoomMode(tag), factor_);
  } else {
    // For example, tag 150 gives a free zoom of 1.5.
    ApplyZoom(TrpZoomMode::Free, tag / 100.0);
  }
}

void TrpPreviewForm::ApplyZoom(TrpZoomMode mode, double factor) {
  // A nonpositive free factor is ignored and leaves the zoom as it was.
  if (mode == TrpZoomMode::Free && factor <= 0) return;
  mode_ = mode;
  factor_ = factor;
  FormResize();
  // Stored after FormResize, so the remembered factor is the one the layout settled on.
  rpLastScale() = {factor_, mode_};
}

int TrpPreviewForm::PageCount() const { return pages_ ? pages_->Count() : 0; }

void TrpPreviewForm::Connect(TrpEMFPages* pages) {
  Disconnect();
  ShowPages(pages);
}

// Releases the old pages first, then returns to the remembered zoom and page 1.
void TrpPreviewForm::ShowPages(TrpEMFPages* pages) {
  DropPages();
  pages_ = pages;
  factor_ = rpLastScale().Factor;
  mode_ = rpLastScale().Mode;
  ResetView();
}

void TrpPreviewForm::Disconnect() {
  DropPages();
  report_ = nullptr;
  // Cleared before reportTarget_ is reset, so printTarget_ never points at a destroyed target.
  printTarget_ = nullptr;
  reportTarget_.reset();
  OnLoad = nullptr;
}

void TrpPreviewForm::DropPages() {
  if (pages_) {
    for (int i = 0; i < pages_->Count(); ++i) {
      // Marked unused before the empty draw, so the pages may release what was rebuilt for this
      // page.
      pages_->Pages(i).InUse = false;
      // Frees the objects rebuilt for showing the page.
      QImage none(1, 1, QImage::Format_ARGB32);
      QPainter painter(&none);
      pages_->Draw(i, painter, QRect());
    }
  }
  pages_ = nullptr;
  current_ = 0;
  hit_ = false;
  searchPage_ = searchPosition_ = 0;
  lastSearchedPage_ = -1;
  ForgetImages();
  // With no pages the layout, bar ranges and image slots become empty, and the status line is
  // cleared.
  FormResize();
  ShowPageNumber();
}

void TrpPreviewForm::ResetView() {
  current_ = PageCount() > 0 ? 1 : 0;
  hit_ = false;
  searchPage_ = searchPosition_ = 0;
  lastSearchedPage_ = -1;
  ForgetImages();
  // Zeroing the bars must not let OnVertical pick the current page; FormResize then scrolls to it.
  followScroll_ = false;
  hbar_->setValue(0);
  vbar_->setValue(0);
  followScroll_ = true;
  FormResize();
  ShowPageNumber();
}

void TrpPreviewForm::SetPage(int page) {
  // With no pages every page is out of range, so nothing happens.
  if (page < 1 || page > PageCount()) return;
  current_ = page;
  ScrollToCurrentPage();
  ShowPageNumber();
}

// At page 1 this asks for page 0, which SetPage ignores; PgDownClick likewise stops at the last
// page.
void TrpPreviewForm::PgUpClick() { SetPage(current_ - 1); }

void TrpPreviewForm::PgDownClick() { SetPage(current_ + 1); }

void TrpPreviewForm::ForgetImages() {
  // The images go back to the pool: the next set of pages at this zoom draws into them.
  for (QImage& image : cache_) {
    // Null slots belong to pages never drawn and hold no buffer.
    if (!image.isNull()) pool_.push_back(std::move(image));
  }
  // Only the last kKeptImages buffers returned are kept: with 10 in the pool, the first 4 go.
  if (pool_.size() > size_t(kKeptImages)) pool_.erase(pool_.begin(), pool_.end() - kKeptImages);
  cache_.clear();
  cacheUse_.clear();
  cachedCount_ = 0;
  cacheBytes_ = 0;
  // A zero factor makes the next FormResize reallocate the slots for the current pages.
  cacheFactor_ = 0;
}

void TrpPreviewForm::SetImageBudget(qint64 bytes) {
  imageBudget_ = bytes;
  KeepWithinBudget();
}

void TrpPreviewForm::KeepWithinBudget(qint64 room, int images) {
  // Loops until adding room bytes and images fits both the byte budget and the count limit. For
  // example, with 2 pages in view, 8 cached and one more wanted, 9 > 2 + 6, so one image goes.
  while (cacheBytes_ + room > imageBudget_ || cachedCount_ + images > pagesInView_ + kKeptImages) {
    // The image painted longest ago goes first; those painted last are on screen.
    int oldest = -1;
    for (size_t i = 0; i < cache_.size(); ++i) {
      // Images stamped with the current clock are in view this frame and are never chosen.
      if (!cache_[i].isNull() && cacheUse_[i] != useClock_ && (oldest < 0 || cacheUse_[i] < cacheUse_[size_t(oldest)])) {
        oldest = int(i);
      }
    }
    // When every cached image is in view, the budget may be exceeded rather than drop a page on
    // screen.
    if (oldest < 0) return;
    cacheBytes_ -= cache_[size_t(oldest)].sizeInBytes();
    --cachedCount_;
    // The buffer is kept for TakeBuffer instead of being freed.
    pool_.push_back(std::move(cache_[size_t(oldest)]));
    cache_[size_t(oldest)] = QImage();
  }
}

QImage TrpPreviewForm::TakeBuffer(QSize size) {
  // Searches from the back, where the most recently returned buffers are, for an exact size match.
  for (size_t i = pool_.size(); i-- > 0;) {
    if (pool_[i].size() != size) continue;
    QImage image = std::move(pool_[i]);
    pool_.erase(pool_.begin() + std::ptrdiff_t(i));
    return image;
  }
  // Buffers of another zoom are of no more use than fresh ones; the pool stays small.
  if (pool_.size() >= size_t(kKeptImages)) pool_.erase(pool_.begin());
  // Every pooled buffer came from here, so all share this format.
  return QImage(size, QImage::Format_ARGB32_Premultiplied);
}

bool TrpPreviewForm::IsPageCached(int index) const {
  // Out-of-range indexes give false, so a caller may ask about any page number.
  return index >= 0 && size_t(index) < cache_.size() && !cache_[size_t(index)].isNull();
}

void TrpPreviewForm::FormResize() {
  // The final update repaints once the layout is complete.
  paintAllowed_ = false;
  std::vector<QSize> sizes;
  for (int i = 0; i < PageCount(); ++i) {
    const TrpPageInfo& info = pages_->Pages(i).PageInfo;
    // Paper sizes in page units; rpLayoutPages turns them into pixel rectangles at the factor.
    sizes.emplace_back(info.PaperWidth, info.PaperHeight);
  }
  // current_ - 1 is -1 with no pages.
  layout_ = rpLayoutPages(sizes, current_ - 1, box_->size(), mode_, factor_);
  // In page-width and page modes the layout chooses the factor, which then becomes the zoom.
  factor_ = layout_.Factor;
  TickZoomItem();
  // The caption is the rounded percentage: a factor of 0.754 shows "75%".
  Tool(TrpPreviewTool::Zoom)->SetCaption(QStringLiteral("%1%").arg(std::lround(factor_ * 100)));
  // Images drawn at another zoom, or of another set of pages, are of no use.
  if (cacheFactor_ != factor_ || cache_.size() != sizes.size()) {
    ForgetImages();
    cache_.assign(sizes.size(), QImage());
    cacheUse_.assign(sizes.size(), 0);
    cacheFactor_ = factor_;
  }
  followScroll_ = false;
  // A shrinking range clamps the bar's value and emits valueChanged, which must not change the
  // current page.
  hbar_->setRange(0, layout_.HorzMax);
  vbar_->setRange(0, layout_.VertMax);
  followScroll_ = true;
  hbar_->setEnabled(layout_.HorzMax > 0);
  vbar_->setEnabled(layout_.VertMax > 0);
  // Focus is taken only while the window is active, so a layout never pulls focus from another
  // window.
  if (box_->isVisible() && !box_->hasFocus() && window()->isActiveWindow()) box_->setFocus();
  // Keeps the current page at the top after the page positions have changed.
  ScrollToCurrentPage();
  paintAllowed_ = true;
  box_->update();
}

void TrpPreviewForm::ScrollToCurrentPage() {
  if (current_ < 1 || size_t(current_) > layout_.Rects.size()) return;
  const int pos = rpScrollPosForPage(layout_.Rects[size_t(current_ - 1)]);
  // An unchanged value emits no signal, so there is nothing to do.
  if (vbar_->value() == pos) return;
  // The page asked for stays current even when the bar cannot reach its top.
  followScroll_ = false;
  vbar_->setValue(pos);
  followScroll_ = true;
}

void TrpPreviewForm::OnVertical(int value) {
  // Every scroll repaints, including the ones that must not change the current page.
  box_->update();
  if (!followScroll_) return;
  // The page at the top of the view becomes current; -1 means none, and the current page stays.
  const int page = rpPageAtTop(layout_.Rects, value);
  if (page >= 0 && page + 1 != current_) {
    current_ = page + 1;
    ShowPageNumber();
  }
}

void TrpPreviewForm::OnHorizontal(int) { box_->update(); }

QString TrpPreviewForm::StatusText() const {
  // For example, the Page string followed by " 3/12".
  return PageCount() > 0 ? rpLoadStr(formIds::Page) + QStringLiteral(" %1/%2").arg(current_).arg(PageCount()) : QString();
}

void TrpPreviewForm::ShowPageNumber() {
  // Also called with page 0 after the pages are dropped.
  if (OnPageChanged) OnPageChanged(current_);
  status_->setText(StatusText());
}

bool TrpPreviewForm::FormKeyDown(QKeyEvent* event) {
  // Without pages no key is handled, not even Esc or Ctrl+O.
  if (PageCount() == 0) return false;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  auto step = [](QScrollBar* bar, int by) { bar->setValue(bar->value() + by); };
  switch (event->key()) {
    case Qt::Key_Up: step(vbar_, -kSmallStep); return true;
    case Qt::Key_Down: step(vbar_, kSmallStep); return true;
    case Qt::Key_Left: step(hbar_, -kSmallStep); return true;
    case Qt::Key_Right: step(hbar_, kSmallStep); return true;
    case Qt::Key_PageUp:
      if (ctrl) {
        PgUpClick();
      } else {
        step(vbar_, -kLargeStep);
      }
      return true;
    case Qt::Key_PageDown:
      if (ctrl) {
        PgDownClick();
      } else {
        step(vbar_, kLargeStep);
      }
      return true;
    case Qt::Key_Home:
      if (!ctrl) return false;
      // Ctrl+Home only scrolls; OnVertical then makes the page at the top, page 1, current.
      vbar_->setValue(0);
      return true;
    case Qt::Key_End:
      if (!ctrl) return false;
      // Ctrl+End goes to the last page, which ScrollToCurrentPage keeps current even where the bar
      // cannot bring it to the top.
      SetPage(PageCount());
      return true;
    case Qt::Key_Space: ZoomBtnClick(); return true;
    case Qt::Key_Escape: ExitBtnClick(); return true;
    case Qt::Key_F3:
      // F3 is consumed even before any search text has been set.
      if (!searchText_.isEmpty()) FindNext();
      return true;
    default: break;
  }
  if (!ctrl) return false;
  switch (event->key()) {
    case Qt::Key_O: LoadBtnClick(); return true;
    case Qt::Key_S: SaveBtnClick(); return true;
    case Qt::Key_P:
      // Ctrl+P is consumed even when printing is disabled, so it reaches no other widget.
      if (PrintEnabled()) PrintBtnClick();
      return true;
    case Qt::Key_F: FindBtnClick(); return true;
    default: return false;
  }
}

// Catches the preview keys while focus is elsewhere in the window, such as on a tool-bar button.
void TrpPreviewForm::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  RunGuarded([&] { handled = FormKeyDown(event); });
  if (!handled) QWidget::keyPressEvent(event);
}

void TrpPreviewForm::WheelScroll(QWheelEvent* event) {
  // A notch is 120 units of angle delta, and integer division drops smaller deltas: one notch down
  // (-120) moves the bar down by 10 × wheelFactor_.
  const int notches = event->angleDelta().y() / 120;
  if (notches != 0) vbar_->setValue(vbar_->value() - notches * kSmallStep * wheelFactor_);
  // Accepted even when it did not scroll, so the wheel never reaches the parent widgets.
  event->accept();
}

void TrpPreviewForm::ExitBtnClick() {
  // Inside a preview control the form stays open; the control owns its lifetime.
  if (!embedded_) close();
}

void TrpPreviewForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only a show started by the program restores the saved position; one from the window system
  // keeps where it is.
  if (!embedded_ && !event->spontaneous()) rpRestoreFormPosition(*this);
  box_->setFocus();
}

void TrpPreviewForm::closeEvent(QCloseEvent* event) {
  if (!embedded_) rpSaveFormPosition(*this);
  QWidget::closeEvent(event);
  // Lets a modal ShowWindow return.
  if (closed_) closed_->quit();
}

QRect TrpPreviewForm::DrawRectFor(int index, QSize size) const {
  const TrpEMFPage& record = pages_->Pages(index);
  // A page with margins applied is drawn over the whole image.
  if (record.UseMargins) return QRect(QPoint(0, 0), size);
  const TrpPageInfo& info = record.PageInfo;
  // The page's own scale, so that images and text records agree at any zoom.
  const double fx = info.PaperWidth > 0 ? double(size.width()) / info.PaperWidth : factor_;
  const double fy = info.PaperHeight > 0 ? double(size.height()) / info.PaperHeight : factor_;
  auto sx = [fx](int units) { return int(std::lround(units * fx)); };
  auto sy = [fy](int units) { return int(std::lround(units * fy)); };
  return QRect(sx(info.OffsetX + record.MarginLeft), sy(info.OffsetY + record.MarginTop),
               sx(info.PrintWidth - record.MarginLeft - record.MarginRight),
               sy(info.PrintHeight - record.MarginTop - record.MarginBottom));
}

const QImage& TrpPreviewForm::PageImage(int index) {
  QImage& image = cache_[size_t(index)];
  // Stamped before the early return, so a hit also counts as used this frame.
  cacheUse_[size_t(index)] = useClock_;
  if (!image.isNull()) return image;
  // At least 1×1, so a page whose rectangle is empty still gets a valid image.
  const QSize size = layout_.Rects[size_t(index)].size().expandedTo(QSize(1, 1));
  // Room first, so that an image dropped is the buffer this page is drawn into.
  KeepWithinBudget(qint64(size.width()) * size.height() * 4, 1);
  image = TakeBuffer(size);
  ++cachedCount_;
  // White first, since a pooled buffer still holds the page drawn before.
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  pages_->Draw(index, painter, DrawRectFor(index, size));
  // The real size in bytes, padding included, is what the budget counts.
  cacheBytes_ += image.sizeInBytes();
  return image;
}

void TrpPreviewForm::PaintPages(QPainter& painter, const QRect& clip) {
  // Skipped while FormResize runs, when layout_ and the image slots may not match the pages.
  if (!paintAllowed_) return;
  if (PageCount() == 0) {
    painter.fillRect(clip, palette().color(QPalette::Button));
    return;
  }
  // Pages are culled against the box itself, so a tall window shows every page in it.
  const std::vector<bool> visible = rpVisiblePages(layout_.Rects, hbar_->value(), vbar_->value(), box_->size());
  painter.fillRect(clip, QColor(128, 128, 128));
  // A new stamp per paint; images carrying it are on screen and immune to eviction.
  ++useClock_;
  // Every page in view counts as used before any is drawn, so that making room for one
  // never drops another this frame still shows; a few beyond those may stay.
  pagesInView_ = 0;
  for (int i = 0; i < pages_->Count(); ++i) {
    if (!visible[size_t(i)] || !layout_.Rects[size_t(i)].translated(-hbar_->value(), -vbar_->value()).intersects(clip)) {
      continue;
    }
    cacheUse_[size_t(i)] = useClock_;
    ++pagesInView_;
  }
  for (int i = 0; i < pages_->Count(); ++i) {
    TrpEMFPage& record = pages_->Pages(i);
    const QRect rect = layout_.Rects[size_t(i)].translated(-hbar_->value(), -vbar_->value());
    const bool show = visible[size_t(i)] && rect.intersects(clip);
    if (!show) {
      // Lets the prepared pages free the objects rebuilt for this page.
      if (record.InUse || record.Page) {
        record.InUse = false;
        pages_->Draw(i, painter, QRect());
      }
      continue;
    }
    record.InUse = true;
    // PageImage draws the page on a cache miss, which can drop older images first.
    painter.drawImage(rect.topLeft(), PageImage(i));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel frame inside the rectangle, then a shadow along the bottom and right. At (10,10)
    // with size 100×50, the frame spans 10..109 × 10..59 and the shadow runs along y = 60 and x =
    // 110.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    const int right = rect.left() + rect.width(), bottom = rect.top() + rect.height();
    painter.drawLine(rect.left() + 1, bottom, right, bottom);
    painter.drawLine(right, bottom, right, rect.top() + 1);
  }
  // Drawn after the pages so the search mark lies on top.
  MarkHit(painter);
  // Once this frame's pages are known, the cache is trimmed to the budget.
  KeepWithinBudget();
}

int TrpPreviewForm::PageAt(QPoint point, QPoint* unitPoint) const {
  // Box coordinates plus the scroll offsets give layout coordinates.
  const QPoint scrolled = point + QPoint(hbar_->value(), vbar_->value());
  for (size_t i = 0; i < layout_.Rects.size(); ++i) {
    const QRect& rect = layout_.Rects[i];
    if (!rect.contains(scrolled)) continue;
    if (unitPoint) {
      *unitPoint = QPoint(int((scrolled.x() - rect.left()) / factor_), int((scrolled.y() - rect.top()) / factor_));
    }
    return int(i);
  }
  // -1 when the point falls between or outside the pages.
  return -1;
}

void TrpPreviewForm::HandleMousePress(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton) {
    // The menu opens at the cursor, with or without pages.
    OpenMenuAt(popupMenu_ ? popupMenu_ : procMenu_, event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton || PageCount() == 0) return;
  QPoint unitPoint;
  const int page = PageAt(event->position().toPoint(), &unitPoint);
  if (page >= 0) {
    current_ = page + 1;
    ShowPageNumber();
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // true lets the object act on the click; a click it takes starts no drag.
    if (pages_->ObjectClickAt(page, unitPoint, true, cursor)) return;
  }
  // A press elsewhere, even off the pages, starts dragging the view.
  dragging_ = true;
  dragFrom_ = event->globalPosition().toPoint();
}

void TrpPreviewForm::HandleMouseMove(QMouseEvent* event) {
  event->accept();
  if (dragging_) {
    const QPoint now = event->globalPosition().toPoint();
    // The movement since the last event is subtracted, so moving the mouse down 20 pixels scrolls
    // up 20; the bars clamp at their ends.
    const QPoint moved = now - dragFrom_;
    dragFrom_ = now;
    hbar_->setValue(hbar_->value() - moved.x());
    vbar_->setValue(vbar_->value() - moved.y());
    return;
  }
  if (PageCount() == 0) return;
  Qt::CursorShape cursor = Qt::ArrowCursor;
  QPoint unitPoint;
  const int page = PageAt(event->position().toPoint(), &unitPoint);
  // false only asks for the object's cursor without acting; anywhere else the arrow shows.
  if (page < 0 || !pages_->ObjectClickAt(page, unitPoint, false, cursor)) cursor = Qt::ArrowCursor;
  box_->setCursor(cursor);
}

void TrpPreviewForm::HandleMouseRelease(QMouseEvent* event) {
  event->accept();
  // Only a left release ends a drag, since only a left press starts one.
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

void TrpPreviewForm::HandleDoubleClick(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || PageCount() == 0) return;
  // Only makes the page current; no object is clicked and no drag starts.
  const int page = PageAt(event->position().toPoint());
  if (page < 0) return;
  current_ = page + 1;
  ShowPageNumber();
}

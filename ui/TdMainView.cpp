// How the main window looks by the options, the status bar and the actions' states, and
// what other parts of the program call on it (tasks added, sorting, stay-on-top).
#include "controls/ActnMan.h"
#include "controls/ActnPopupCtrl.h"
#include "controls/FmSplit.h"
#include "controls/Menus.h"
#include "controls/UtTrIcon.h"
#include "core/BTodo.h"
#include "core/TdWindowFit.h"
#include "platform/Desktop.h"
#include "treeview/LazyStringTree.h"
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeImageList.h"
#include "ui/TdCommon.h"
#include "ui/TdFindDlg.h"
#include "ui/TdMain.h"
#include "ui/TdMainModel.h"
#include "ui/TdTaskTree.h"

#include <QAction>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The option fields that keep each column's display position, by column.
constexpr std::array<int32_t TTdAppOptions::*, TTodoMainForm::kColumnCount> kColumnPositionFields = {
    &TTdAppOptions::PosDone,          &TTdAppOptions::PosID,
    &TTdAppOptions::PosTitle,         &TTdAppOptions::PosCategory,
    &TTdAppOptions::PosPriority,      &TTdAppOptions::PosDateTimeCreated,
    &TTdAppOptions::PosDateTimeDue,   &TTdAppOptions::PosStatus,
    &TTdAppOptions::PosPercent,       &TTdAppOptions::PosDateTimeCompleted,
    &TTdAppOptions::PosAssociation,   &TTdAppOptions::PosNotes,
    &TTdAppOptions::PosDateTimeReminder, &TTdAppOptions::PosResource,
    &TTdAppOptions::PosFlagged,       &TTdAppOptions::PosDaysGone,
    &TTdAppOptions::PosDaysLeft,      &TTdAppOptions::PosType,
    &TTdAppOptions::PosRecurring};

}  // namespace

void TTodoMainForm::LoadColumnLayout() {
  const TTdAppOptions& o = handler_.Options();
  TLazyTreeColumns& columns = TaskTree_->Header().Columns();
  // Positions that are not each of 0 to 18 once (a damaged settings file) keep the
  // columns in their own order.
  std::array<bool, kColumnCount> seen{};
  for (int32_t TTdAppOptions::*field : kColumnPositionFields) {
    const int32_t position = o.*field;
    if (position < 0 || position >= kColumnCount || seen[static_cast<size_t>(position)]) return;
    seen[static_cast<size_t>(position)] = true;
  }
  columns.BeginUpdate();
  for (int i = 0; i < kColumnCount && i < columns.Count(); ++i)
    columns[i]->SetPosition(static_cast<TColumnPosition>(o.*kColumnPositionFields[static_cast<size_t>(i)]));
  columns.EndUpdate();
}

void TTodoMainForm::SaveColumnLayout() {
  // Kept for the next start: nothing on the screen follows.
  handler_.EditOptions([this](TTdAppOptions& o) {
    const TLazyTreeColumns& columns = TaskTree_->Header().Columns();
    for (int i = 0; i < kColumnCount && i < columns.Count(); ++i)
      o.*kColumnPositionFields[static_cast<size_t>(i)] = static_cast<int32_t>(columns[i]->Position());
    o.SplitterPercent = splitter_->Percent();
  });
}

void TTodoMainForm::ApplyViewSettings() {
  const TTdAppOptions& o = handler_.Options();
  // Captions, minimum widths, column visibility, header font, grid, sort marks, the notes
  // pane's font and colours, and a fresh look at every node: the presentation's.
  view_->ApplyViewSettings();
  ApplyHeaderStyle(o);

  // Menu style.
  actionManager_->SetStyle(FindActionBarStyle(o.MenuXPStyle ? QStringLiteral("XP Style") : QStringLiteral("Standard")));
  for (TPopupActionBarEx* menu : {trayPopupMenu_.get(), taskTreePopupMenu_.get()}) {
    menu->SetActionManager(actionManager_);
    menu->SetShadows(o.MenuShadows);
  }
  UpdateFilterButton(o.FilterOn);
  Action("acViewTemplates")->setChecked(o.ViewTemplates);
  ApplyToolBarSettings(o);
  ApplyNotesPane(o);
  // The status bar and the actions' states follow as the refresh's last step.
}

void TTodoMainForm::ApplyToolBarSettings(const TTdAppOptions& o) {
  if (!o.ShowToolbar) {
    toolBar_->hide();
    return;
  }
  // Every button off the bar, then the chosen ones back in slot order.
  toolBar_->clear();
  for (int32_t code : o.ToolBarButtons) {
    if (code < 1 || code > kToolButtonCount) continue;
    QAction* action = toolActions_[static_cast<size_t>(code - 1)];
    if (toolBar_->widgetForAction(action)) continue;  // a code twice shows one button
    toolBar_->addAction(action);
  }
  const QSize buttonSize = o.ButtonText ? QSize(71, 44) : QSize(61, 34);
  toolBar_->setFixedHeight(o.ButtonText ? 46 : 36);
  toolBar_->setToolButtonStyle(o.ButtonText ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  showToolTips_ = o.ShowToolTips;
  for (int code = 1; code <= kToolButtonCount; ++code) {
    QToolButton* button = ToolButton(code);
    if (!button) continue;
    button->setObjectName(QString::fromLatin1(std::array{"btnAddTodo", "btnDeleteTask", "btnPrint", "btnEditOptions",
                                                         "btnEditTodoFilter", "btnSort", "btnHelp", "btnExit",
                                                         "btnFind", "btnEdit", "btnToggleFilter"}[code - 1]));
    // The button is at least as wide as designed; a caption longer than that ("Filter is
    // OFF" in a larger desktop font, or once the filter switch changed its caption)
    // widens it instead of being cut short, whenever the caption or the font changes.
    button->setMinimumSize(buttonSize);
    button->setMaximumSize(o.ButtonText ? QWIDGETSIZE_MAX : buttonSize.width(), buttonSize.height());
    button->setAutoRaise(o.FlatButtons);
    button->removeEventFilter(this);
    button->installEventFilter(this);
  }
  // The exit button reads "Exit" whatever the menu item's mnemonic.
  if (QToolButton* exit = ToolButton(tbExit)) exit->setText(QStringLiteral("&Exit"));
  toolBar_->show();
}

void TTodoMainForm::ApplyNotesPane(const TTdAppOptions& o) {
  const bool shown = o.UseNotes && o.ShowNotesInMemo;
  splitter_->LowerRight()->setVisible(shown);
  splitter_->SetMarginMin(shown ? 100 : 0);
  splitter_->SetMarginMax(shown ? 100 : 0);
  splitter_->SetSplitterWidth(shown ? 3 : 0);
  splitter_->SetLockBar(!shown);
  splitter_->SetPercent(shown ? 80 : 100);
}

void TTodoMainForm::ApplyHeaderStyle(const TTdAppOptions& o) {
  TaskTree_->Header().SetStyle(static_cast<TLTHeaderStyle>(qBound(0, static_cast<int>(o.HeaderStyle), 3)));
}

void TTodoMainForm::UpdateFilterButton(bool on) {
  QAction* filter = Action("acFilterOnOff");
  filter->setChecked(on);
  filter->setText(on ? QStringLiteral("F&ilter is ON") : QStringLiteral("F&ilter is OFF"));
  const QString hint = on ? QStringLiteral("Click to deactivate filter") : QStringLiteral("Click to activate filter");
  filter->setToolTip(hint);
  filter->setStatusTip(hint);
  filter->setIcon(ActionIcon(on ? aiFilterOn : aiFilterOff));
}

void TTodoMainForm::UpdateStatusAndActions() {
  const TTdAppOptions& o = handler_.Options();
  const TTdTodoHandler& todos = handler_.TodoHandler();
  // The list selects one row, the focused one: asked of the focus, not found by a walk.
  PLazyNode selected = view_->SelectedNode();
  const bool selectedVisible = selected && TaskTree_->GetNodeVisible(selected);
  for (const char* onSelected : {"acDeleteTodo", "acEditDelete", "acEditTodo"})
    Action(onSelected)->setEnabled(selectedVisible);
  Action("acEditUndoDelete")->setEnabled(todos.UndoCount() > 0);
  Action("acEditCategory")->setVisible(o.UseCategory);
  Action("acEditType")->setVisible(o.UseType);
  Action("acEditResource")->setVisible(o.UseResource);
  Action("acArchiveTasks")->setEnabled(todos.HasOK() || todos.HasCancelled());
  const bool hasNodes = TaskTree_->RootNodeCount() > 0;
  Action("acSearchFindTree")->setEnabled(hasNodes);
  Action("acSearchFindNextTree")->setEnabled(hasNodes && !findDialog_->FindText().isEmpty());
  Action("acFilterOnOff")->setEnabled(handler_.OptionsHandler().HasFilterCriteria());

  const int visible = static_cast<int>(TaskTree_->VisibleCount());
  QString tasks = QStringLiteral("Tasks: %1").arg(visible);
  if (o.FilterOn || o.QuickFilterMode != 0) tasks += QStringLiteral("/%1").arg(todos.TaskCount());
  SetStatusText(tasks);
  statusPanels_[2]->setText(o.FilterOn ? QStringLiteral("Filter is ON") : QString());
  statusPanels_[3]->setText(QStringLiteral("Added: %1 Deleted: %2 Archived: %3")
                                .arg(model_->AddedCount())
                                .arg(model_->DeletedCount())
                                .arg(model_->ArchivedCount()));
}

void TTodoMainForm::TasksChanged(TTaskChange change) {
  TMainChange changed(std::move(change));
  // The last task a reminder pass made takes the focus, as a new task's does.
  const TTdTodoHandler& todos = handler_.TodoHandler();
  if (changed.Tasks.AppendedCount() > 0 && todos.TaskCount() > 0) changed.FocusTask = todos.GetTodo(todos.TaskCount() - 1);
  Refresh(std::move(changed));
}

namespace {

// The refresh's state is put back however it ends (a step may raise).
class RefreshScope {
public:
  RefreshScope(TTaskTreeView& view, bool& refreshing, const TMainChange& change)
      : view_(view), refreshing_(refreshing), was_(refreshing) {
    refreshing_ = true;
    view_.BeginRefresh(change);
  }
  ~RefreshScope() {
    view_.EndRefresh();
    refreshing_ = was_;
  }
  RefreshScope(const RefreshScope&) = delete;
  RefreshScope& operator=(const RefreshScope&) = delete;

private:
  TTaskTreeView& view_;
  bool& refreshing_;
  bool was_;
};

}  // namespace

void TTodoMainForm::Refresh(TMainChange change) {
  if (change.Empty()) return;
  // A window waiting in the tray is left alone; a shown one focuses the new task.
  const bool shown = !(trayIcon_ && !isVisible());
  if (change.Tasks.AppendedCount() > 0 && !shown) change.FocusTask = nullptr;
  const TRefreshSteps steps = RefreshSteps(change, handler_.Options());
  // The view settings reach every node: the tree is laid out once, at the end.
  const bool bracket = std::find(steps.begin(), steps.end(), TRefreshStep::ViewSettings) != steps.end();
  if (bracket) TaskTree_->BeginTreeUpdate();
  bool status = false;
  {
    const RefreshScope scope(*view_, refreshing_, change);
    for (TRefreshStep step : steps) {
      if (view_->RunRefreshStep(step, change)) continue;
      const TTdAppOptions& o = handler_.Options();
      switch (step) {
        case TRefreshStep::ViewSettings: ApplyViewSettings(); break;
        case TRefreshStep::FilterButton: UpdateFilterButton(o.FilterOn); break;
        case TRefreshStep::TemplatesCheck: Action("acViewTemplates")->setChecked(o.ViewTemplates); break;
        case TRefreshStep::StayOnTop: ApplyAlwaysOnTop(); break;
        case TRefreshStep::Tray: ApplyTrayOptions(false); break;
        case TRefreshStep::Status: status = true; break;
        default: break;  // the list's
      }
    }
  }
  if (bracket) TaskTree_->EndTreeUpdate();
  if (change.Tasks.AppendedCount() > 0 && change.FocusTask) TaskTree_->setFocus();
  if (status) UpdateStatusAndActions();
}

void TTodoMainForm::ApplyAlwaysOnTop() {
  // Window managers may ignore the hint (Wayland); nothing depends on it.
  const bool onTop = handler_.Options().AlwaysOnTop;
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  const bool wasVisible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (wasVisible) show();
}

QString TTodoMainForm::StatusText() const { return panel0Text_; }

void TTodoMainForm::SetStatusText(const QString& text) {
  panel0Text_ = text;
  statusPanels_[0]->setText(text);
}

bool TTodoMainForm::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    // The status bar's own message would hide all four panels while it shows: the hint
    // takes the first panel instead, and an empty one gives the panel its text back.
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    statusPanels_[0]->setText(tip.isEmpty() ? panel0Text_ : tip);
    return true;
  }
  return QMainWindow::event(event);
}

TWindowBounds TTodoMainForm::WindowBounds() const {
  // What is written back must be what a start can use again.
  const QList<QRect> areas = Desktop().ScreenAreas();
  if (PlatformReportsWindowPositions(QGuiApplication::platformName()))
    return FitWindowToScreens({x(), y(), width(), height()}, areas);
  const TTdAppOptions& o = handler_.Options();
  return FitWindowToScreens({o.Left, o.Top, width(), height()}, areas);
}

int TTodoMainForm::AddTaskImage(const QIcon& icon) {
  // Association icons join the shared task images the tree draws from.
  TLTImageList* images = CommonModule().TaskTreeImages();
  const QSize size(images->Width(), images->Height());
  const QPixmap pixmap = icon.pixmap(size);
  if (pixmap.isNull()) return -1;
  return images->Add(pixmap.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

bool PlatformReportsWindowPositions(const QString& platformName) {
  return !platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive);
}

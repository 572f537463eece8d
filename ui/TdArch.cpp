/*
 * A dialog over an archive file that lets the user view, delete or restore the archived tasks. The
 * constructor loads the archive and builds the widgets. The first show fills the list, and each
 * item stores its task's pointer in Qt::UserRole as an integer. Delete and Restore change the
 * archive, then remove the current item and refresh the buttons. Closing the dialog by any route
 * saves the archive. ShowViewArchiveDialog returns how many tasks were restored.
 */
#include "ui/TdArch.h"

#include "core/BTodo.h"
#include "core/TdApp.h"
#include "platform/Desktop.h"
#include "platform/GuardedHandler.h"
#include "platform/HelpRequest.h"
#include "ui/TdEdTodo.h"
#include "ui/TdDialogButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kDesignedListWidth = 320;
constexpr int kDesignedListHeight = 240;


// Reads back the pointer that FormShow stored as a quintptr; a null item, meaning nothing is
// selected, gives null.
TTdTodo* TaskOf(const QListWidgetItem* item) {
  return item != nullptr ? reinterpret_cast<TTdTodo*>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}
}  // namespace

TViewArchiveDialog::TViewArchiveDialog(const QString& archiveFile, TTodoAppHandler& app,
                                       const TLTImageList& images, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      app_(app),
      images_(images),
      archive_(std::make_unique<TTdTodoHandler>(archiveFile)) {
  archive_->Load();
  setObjectName(QStringLiteral("ViewArchiveDialog"));
  setWindowTitle(QStringLiteral("View Archive"));

  lblArchive = new QLabel(this);
  lblArchive->setObjectName(QStringLiteral("lblArchive"));
  lstArchive = new QListWidget(this);
  lstArchive->setObjectName(QStringLiteral("lstArchive"));
  lstArchive->setSelectionMode(QAbstractItemView::SingleSelection);
  lstArchive->setMinimumSize(kDesignedListWidth, kDesignedListHeight);
  lblArchive->setBuddy(lstArchive);
  btnView = DialogButton(QStringLiteral("&View"), "ViewButton", this);
  btnDelete = DialogButton(QStringLiteral("&Delete"), "DeleteButton", this);
  btnRestore = DialogButton(QStringLiteral("&Restore"), "RestoreButton", this);
  btnClose = DialogButton(QStringLiteral("&Close"), "CloseButton", this);
  btnHelp = DialogButton(QStringLiteral("&Help"), "HelpButton", this);

  auto* left = new QVBoxLayout;
  left->addWidget(lblArchive);
  left->addWidget(lstArchive, 1);
  QBoxLayout* right = CommandColumn(lblArchive->sizeHint().height(), {btnView, btnDelete, btnRestore}, btnClose, btnHelp);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);

  // Every change of the current row re-checks the selection, so View, Delete and Restore are
  // enabled only while a task is selected.
  ConnectGuarded(lstArchive, &QListWidget::currentRowChanged, this, &TViewArchiveDialog::UpdateButtons);
  ConnectGuarded(btnView, &QPushButton::clicked, this, &TViewArchiveDialog::btnViewClick);
  ConnectGuarded(btnDelete, &QPushButton::clicked, this, &TViewArchiveDialog::btnDeleteClick);
  ConnectGuarded(btnRestore, &QPushButton::clicked, this, &TViewArchiveDialog::btnRestoreClick);
  ConnectGuarded(btnHelp, &QPushButton::clicked, this, &TViewArchiveDialog::btnHelpClick);
  InstallHelpKey(this, [this] { btnHelp->click(); });
  // Close accepts the dialog, which still passes through done and so saves the archive.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TViewArchiveDialog::~TViewArchiveDialog() = default;

void TViewArchiveDialog::showEvent(QShowEvent* event) {
  // The shown_ flag fills the list only on the first show; later shows keep the list as the user
  // left it.
  if (!shown_) {
    shown_ = true;
    FormShow();
  }
  QDialog::showEvent(event);
}

void TViewArchiveDialog::FormShow() {
  TTodoStringList lines;
  archive_->FillArchiveList(lines);
  lstArchive->clear();
  for (const auto& line : lines) {
    auto* item = new QListWidgetItem(line.text, lstArchive);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(line.object)));
  }
  // Selecting row 0 fires currentRowChanged, which refreshes the buttons. The explicit call below
  // covers an empty list, where no row change fires.
  if (lstArchive->count() > 0) lstArchive->setCurrentRow(0);
  lstArchive->setFocus();
  UpdateButtons();
}

void TViewArchiveDialog::UpdateButtons() {
  lblArchive->setText(QStringLiteral("Archived Tasks (%1)").arg(archive_->TaskCount()));
  const bool selected = SelectedTask() != nullptr;
  btnView->setEnabled(selected);
  btnDelete->setEnabled(selected);
  btnRestore->setEnabled(selected);
}

TTdTodo* TViewArchiveDialog::SelectedTask() const { return TaskOf(lstArchive->currentItem()); }

bool TViewArchiveDialog::Confirmed(bool ask, const QString& question) {
  // When ask is false, the question is skipped and the answer is yes; No and Cancel both count as
  // a refusal.
  return !ask || Desktop().MessageBox(QStringLiteral("Message"), question, Msg::Warning,
                                      Msg::Yes | Msg::No | Msg::Cancel, Msg::Yes, this) == Msg::Yes;
}

void TViewArchiveDialog::RemoveSelectedItem() {
  const int row = lstArchive->currentRow();
  // takeItem detaches the item without freeing it, so it is deleted here. The selection then stays
  // on the same row, or moves to the last one: removing index 4 of 5 leaves 4 items, and min(4, 3)
  // selects 3.
  delete lstArchive->takeItem(row);
  if (lstArchive->count() > 0) lstArchive->setCurrentRow(std::min(row, lstArchive->count() - 1));
  UpdateButtons();
}

void TViewArchiveDialog::btnViewClick() {
  TTdTodo* task = SelectedTask();
  if (task == nullptr) return;
  const TEditTodoSources sources{app_.CategoryHandler(), app_.ResourceHandler(), app_.TypeHandler(), app_.Options(),
                                 images_};
  ShowEditTodoDialog(*task, sources, false, false, this);
}

void TViewArchiveDialog::btnDeleteClick() {
  TTdTodo* task = SelectedTask();
  if (task == nullptr) return;
  if (!Confirmed(app_.Options().ConfirmDelete, QStringLiteral("Do you want to delete this archived Task?"))) return;
  archive_->Delete(task);
  RemoveSelectedItem();
}

void TViewArchiveDialog::btnRestoreClick() {
  TTdTodo* task = SelectedTask();
  if (task == nullptr) return;
  if (!Confirmed(app_.Options().ConfirmRestore, QStringLiteral("Do you want to restore this archived Task?"))) return;
  // The copy is made into the live task list, and Assign reads the archived task before
  // archive_->Delete is called on it.
  TTdTodo* restored = app_.TodoHandler().AddTodo();
  restored->Assign(*task);
  app_.AddAssociationIcon(*restored);
  // This count is what ShowViewArchiveDialog returns through RestoredCount.
  ++restored_;
  archive_->Delete(task);
  RemoveSelectedItem();
  // Both files at once, the task list first: at no moment is the task on disk in
  // neither of them.
  app_.TodoHandler().Save();
  archive_->Save();
}

void TViewArchiveDialog::btnHelpClick() { ShowHelpContext(kArchiveHelpContext); }

void TViewArchiveDialog::done(int result) {
  // done is reached by accept, reject and the window's close button alike, so the archive is saved
  // on every way out.
  RunGuarded([this] { archive_->Save(); });
  QDialog::done(result);
}

int ShowViewArchiveDialog(const QString& archiveFile, TTodoAppHandler& app, const TLTImageList& images,
                          bool stayOnTop, QWidget* parent) {
  std::unique_ptr<TViewArchiveDialog> dialog;
  {
    // The wait cursor lasts only while the archive loads and the dialog is built, and is gone
    // before exec starts.
    const ScopedWaitCursor wait;
    dialog = std::make_unique<TViewArchiveDialog>(archiveFile, app, images, parent);
    if (stayOnTop) dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  }
  dialog->exec();
  return dialog->RestoredCount();
}

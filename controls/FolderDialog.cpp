/*
 * Shows a Qt-drawn folder picker inside a dialog, with an optional caption above it and a status
 * line below, and returns the chosen folder or nothing on cancel. QtFolderDialogs::Run builds the
 * window on the stack and passes it to events.Initialized, so the caller can set caption,
 * selection, status, size and position. It then runs the dialog modally and calls events.Closed
 * before returning. Changes of the current entry reach events.SelectionChanged as they happen.
 * FolderDialogs passes its static Qt host to ReplaceableService, which returns the host that is
 * used.
 */
#include "controls/FolderDialog.h"

#include "controls/ReplaceableService.h"
#include "platform/DialogOwner.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A QFileDialog in folder mode inside a dialog of ours, which adds the text above the
// tree and the status line below it.
class FolderDialogWindowImpl final : public FolderDialogWindow {
public:
  FolderDialogWindowImpl(const FolderDialogRequest& request, FolderDialogEvents& events)
      : dialog_(request.owner != nullptr ? request.owner : ActiveDialogOwner()), root_(request.root) {
    // A picker nobody owns would open behind a main window that stays on top.
    KeepAboveWindowsOnTop(dialog_);
    auto* layout = new QVBoxLayout(&dialog_);
    auto* title = new QLabel(request.title, &dialog_);
    title->setWordWrap(true);
    title->setVisible(!request.title.isEmpty());
    layout->addWidget(title);

    files_ = new QFileDialog(&dialog_);
    // Turns the file dialog into a plain child widget, so it sits in the layout instead of opening
    // a window of its own.
    files_->setWindowFlags(Qt::Widget);
    // Only the Qt-drawn dialog can be embedded as a widget.
    files_->setOption(QFileDialog::DontUseNativeDialog, true);
    files_->setFileMode(QFileDialog::Directory);
    files_->setOption(QFileDialog::ShowDirsOnly, !request.showFiles);
    if (!root_.isEmpty()) {
      files_->setDirectory(root_);
      files_->setSidebarUrls({QUrl::fromLocalFile(root_)});
      // The tree's root is as far up as the user may go.
      QObject::connect(files_, &QFileDialog::directoryEntered, files_, [this](const QString& folder) {
        // Sends the view back to the root whenever the user reaches a folder outside it, for
        // example by going up.
        if (!IsInside(folder)) files_->setDirectory(root_);
      });
    }
    layout->addWidget(files_);

    status_ = new QLabel(&dialog_);
    status_->setVisible(request.statusLine);
    layout->addWidget(status_);

    // The embedded dialog's accept or reject closes the outer dialog with the same result, which
    // Exec checks.
    QObject::connect(files_, &QFileDialog::finished, &dialog_, &QDialog::done);
    QObject::connect(files_, &QFileDialog::currentChanged, &dialog_, [&events](const QString& path) {
      // A file or an empty path reports an empty string, so listeners only ever see folders.
      events.SelectionChanged(QFileInfo(path).isDir() ? path : QString());
    });
    dialog_.resize(dialog_.sizeHint());
  }

  void SetCaption(const QString& caption) override { dialog_.setWindowTitle(caption); }
  void SetSelection(const QString& path) override {
    if (path.isEmpty()) return;
    const QFileInfo folder(path);
    // Opens the parent folder and selects the entry in it: for "/a/b" the view shows "/a" with "b"
    // selected.
    files_->setDirectory(folder.absolutePath());
    files_->selectFile(folder.absoluteFilePath());
  }
  void SetStatusText(const QString& text) override { status_->setText(text); }
  QSize Size() const override { return dialog_.size(); }
  void Move(const QPoint& topLeft) override { dialog_.move(topLeft); }

  std::optional<FolderChoice> Exec() {
    if (dialog_.exec() != QDialog::Accepted) return std::nullopt;
    FolderChoice choice;
    // value(0) gives an empty path when nothing is selected.
    choice.path = files_->selectedFiles().value(0);
    if (!choice.path.isEmpty()) {
      const QFileInfo chosen(choice.path);
      // A root such as "/" has an empty file name, so the full path is shown instead.
      choice.displayName = chosen.isRoot() ? choice.path : chosen.fileName();
    }
    return choice;
  }

private:
  bool IsInside(const QString& folder) const {
    const QString root = QDir::cleanPath(root_);
    const QString path = QDir::cleanPath(folder);
    // Compares against the root plus a slash, so with root "/data" the folder "/database" is
    // outside; a root like "/" already ends in a slash.
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
  }

  QDialog dialog_;
  QString root_;
  QFileDialog* files_;
  QLabel* status_;
};

class QtFolderDialogs final : public FolderDialogHost {
public:
  std::optional<FolderChoice> Run(const FolderDialogRequest& request, FolderDialogEvents& events) override {
    // The window is destroyed when Run returns, so the reference passed to Initialized is valid
    // only until Closed.
    FolderDialogWindowImpl window(request, events);
    events.Initialized(window);
    std::optional<FolderChoice> choice = window.Exec();
    events.Closed();
    return choice;
  }
};

}  // namespace

FolderDialogHost& FolderDialogs() {
  static QtFolderDialogs dialogs;
  return ReplaceableService<FolderDialogHost>::Current(dialogs);
}

#include "ui/ProgramRun.h"

#include "core/GOneInst.h"
#include "core/GSapi.h"
#include "core/TdDataFolder.h"
#include "core/TdFolderLocks.h"
#include "platform/ApplicationError.h"
#include "platform/Desktop.h"
#include "platform/SpeechEngine.h"
#include "platform/TerminationSignals.h"
#include "treeview/LazyStringTree.h"
#include "ui/PaintReport.h"
#include "ui/StartingWindow.h"
#include "ui/TdHelpWindow.h"
#include "ui/TdCommon.h"
#include "ui/TdMain.h"
#include "ui/TdProgramDialogs.h"
#include "ui/TdRemDlg.h"

#include <QCoreApplication>
#include <QGuiApplication>

int RunProgram(const TTodoAppTimings& timings, TMainDialogs* dialogs) {
  // A second copy ends here, before anything is loaded or saved.
  if (CheckSingleInstance()) return 0;
  // The socket alone cannot keep a second copy out (it may be out of reach or gone):
  // the folders' locks, held for the whole run, keep it from the tables.
  TTdFolderLocks locks;
  switch (HoldStartFolders(locks)) {
    case TFolderHold::Held:
      break;
    case TFolderHold::InUse:
      ReportAlreadyRunning();
      return 0;
    case TFolderHold::Blocked:
      // Without its lock file the folder cannot be kept to one copy.
      EndSingleInstance();
      ShowApplicationError(BlockedStartMessage(locks.Problem()));
      return 1;
  }
  // A long list is seen to be loading while it loads.
  TPaintReport* report = TPaintReport::Instance();
  std::unique_ptr<TStartingWindow> starting =
      TStartingWindow::ForLongStart(DefaultDataFolder() + QStringLiteral("pendra.ini"));
  if (starting) {
    if (report) report->WatchFrame(starting.get());
    starting->ShowAndPaint();
  }
  std::unique_ptr<TTodoAppHandler> handler = CreateAppHandler(timings);
  if (!handler) {
    EndSingleInstance();
    return 1;
  }
  handler->SetFolderLocks(&locks);
  handler->SetShowReminder(ShowReminder);
  TProgramDialogs programDialogs(CommonModule());
  if (dialogs == nullptr) dialogs = &programDialogs;
  auto form = std::make_unique<TTodoMainForm>(*handler, dialogs);
  // From now on a later start brings this window forward.
  SetComeForwardHandler([window = form.get()] { Desktop().BringToFront(window); });

  // A signal ends every loop, a reminder window's too, without asking any window: no
  // further reminder plays, what sounds or speaks stops, and errors from here on go to
  // standard error, where no box can hold the end up.
  TTodoAppHandler& app = *handler;
  const TerminationSignals termination([&app] {
    SendErrorsToStandardError();
    app.RequestStop();
    StopAllAlerts();
    QCoreApplication::exit(0);
  });
  // The run lasts until the main window closes or the program is asked to end. The
  // toolkit's own rule, to end when the last visible window closes, would end it when a
  // reminder or an editor opened from the tray closes while the main window waits there.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(form.get(), &TTodoMainForm::closed, QCoreApplication::instance(),
                   [] { QCoreApplication::exit(0); });
  if (report) {
    TLazyStringTree* tree = &form->TaskTree();
    report->WatchFrame(form.get());
    report->WatchRows(tree->viewport(), [tree] { return tree->VisibleCount() > 0; });
  }
  form->show();
  starting.reset();
  int code = QCoreApplication::exec();

  SetComeForwardHandler({});
  EndSingleInstance();
  CloseHelpWindow();
  form.reset();
  if (!handler->FinalSave()) code = 1;
  handler.reset();
  // The synthesiser's threads are ended here, not left to static destruction.
  ShutdownSpeech();
  return code;
}

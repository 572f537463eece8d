/*
 * Builds the standard button layouts for dialogs. These are uniformly sized buttons, a vertical
 * command column with close and help at its bottom, and an OK, command, Cancel, Help row wired to
 * the dialog. Each layout is returned without a parent for the caller to install.
 */
#include "ui/TdDialogButtons.h"

#include "platform/GuardedHandler.h"
#include "platform/HelpRequest.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace {
constexpr int kButtonWidth = 75;
}

QPushButton* DialogButton(const QString& text, const char* objectName, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(objectName));
  // autoDefault is off so Enter does not fire whichever button has focus; only a button set as
  // default, like OK in the row, takes Enter.
  button->setAutoDefault(false);
  button->setMinimumWidth(kButtonWidth);
  return button;
}

QBoxLayout* CommandColumn(int topSpacing, std::initializer_list<QPushButton*> commands, QPushButton* close,
                          QPushButton* help) {
  auto* column = new QVBoxLayout;
  column->addSpacing(topSpacing);
  for (QPushButton* b : commands) column->addWidget(b);
  // The stretch pushes close and help to the bottom of the column, however many commands come
  // first.
  column->addStretch();
  column->addWidget(close);
  column->addWidget(help);
  return column;
}

QBoxLayout* OkCommandCancelHelpRow(QDialog& dialog, const QString& commandText, const char* commandName,
                                   std::function<void()> command, std::function<void()> help) {
  QPushButton* ok = DialogButton(QStringLiteral("OK"), "OkButton", &dialog);
  ok->setDefault(true);
  QPushButton* own = DialogButton(commandText, commandName, &dialog);
  QPushButton* cancel = DialogButton(QStringLiteral("Cancel"), "CancelButton", &dialog);
  QPushButton* helpButton = DialogButton(QStringLiteral("&Help"), "HelpButton", &dialog);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  // The command and help callbacks run through ConnectGuarded, while OK and Cancel map straight to
  // accept and reject.
  ConnectGuarded(own, &QPushButton::clicked, &dialog, [command = std::move(command)] { command(); });
  ConnectGuarded(helpButton, &QPushButton::clicked, &dialog, [help = std::move(help)] { help(); });
  // The help key clicks the help button, so key and button take the same guarded path.
  InstallHelpKey(&dialog, [helpButton] { helpButton->click(); });
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (QPushButton* b : {ok, own, cancel, helpButton}) row->addWidget(b);
  return row;
}

/*
 * Gives each main-window dialog a body that only shows an information box naming the feature as
 * not available yet, then reports that nothing happened: false, or zero tasks restored, with every
 * argument left untouched.
 */
#include "ui/TdMainDialogs.h"

#include "platform/Desktop.h"

void TNotAvailableDialogs::Tell(const QString& what) {
  // The phrase gets " is not available yet." appended, so "Printing" reads "Printing is not
  // available yet."; the box offers only OK.
  Desktop().MessageBox(QStringLiteral("Message"), what + QStringLiteral(" is not available yet."), Msg::Information,
                       Msg::Ok);
}

bool TNotAvailableDialogs::EditTodo(TTodoAppHandler&, TTdTodo&, bool, bool) {
  Tell(QStringLiteral("The task editor"));
  return false;
}
bool TNotAvailableDialogs::EditOptions(TTodoAppHandler&, TTdAppOptions&) {
  Tell(QStringLiteral("The options dialog"));
  return false;
}
bool TNotAvailableDialogs::EditFilter(TTodoAppHandler&, TTdAppOptions&) {
  Tell(QStringLiteral("The filter dialog"));
  return false;
}
bool TNotAvailableDialogs::EditSort(TTdAppOptions&) {
  Tell(QStringLiteral("The sort dialog"));
  return false;
}
bool TNotAvailableDialogs::EditLookupList(LookupEditor::TLookupKind kind, TTodoAppHandler&, int32_t&, TIdArray&, bool,
                                          TIdArray&) {
  using LookupEditor::TLookupKind;
  // Any kind other than Category or Resource is named the type editor.
  Tell(kind == TLookupKind::Category   ? QStringLiteral("The category editor")
       : kind == TLookupKind::Resource ? QStringLiteral("The resource editor")
                                       : QStringLiteral("The type editor"));
  return false;
}
int TNotAvailableDialogs::ViewArchive(const QString&, TTodoAppHandler&, bool) {
  Tell(QStringLiteral("The archive viewer"));
  // Zero restored makes the model skip its save and return no change.
  return 0;
}
bool TNotAvailableDialogs::RunPrintWizard(TTdAppOptions&, TTodoAppHandler&, TLazyStringTree&, bool&) {
  Tell(QStringLiteral("Printing"));
  return false;
}
void TNotAvailableDialogs::Backup(TTodoAppHandler&) { Tell(QStringLiteral("The backup")); }
void TNotAvailableDialogs::ShowAbout(bool, const QIcon&) { Tell(QStringLiteral("The About box")); }

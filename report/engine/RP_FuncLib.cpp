/*
 * Maps a library's function names to their numbers and dispatches calls to them, and keeps the
 * list of function descriptions that expressions can use. AddFunction fills both the name list and
 * the hash, so a name's number is its position in the list. NumberOf remembers the last name it
 * looked up, and its answer, to skip the hash lookup on repeated calls. OnFunction uses that
 * number to call CallLibraryFunction. Descriptions are unique by name regardless of case, and the
 * first one added is kept.
 */
#include "report/engine/RP_FuncLib.h"

#include <algorithm>

TrpLibraryHost& TrpFunctionLibrary::Host() const {
  Q_ASSERT(host_ != nullptr);
  return *host_;
}

void TrpFunctionLibrary::AddFunction(const QString& upperName) {
  numbers_.insert(upperName, static_cast<int>(list_.size()));
  list_ << upperName;
  // Forgetting the remembered name stops NumberOf from answering a cached -1 for a name that was
  // looked up before it was added.
  lastName_ = QString();
}

int TrpFunctionLibrary::NumberOf(const QString& name) {
  // A call evaluated record after record passes the same name text each time: the
  // same characters at the same address (held here, so they cannot change) need no
  // hashing.
  if (name.size() == lastName_.size() && name.constData() == lastName_.constData() && !lastName_.isNull()) {
    return lastNumber_;
  }
  const auto it = numbers_.constFind(name);
  // The copy shares the caller's characters, which keeps them alive so the address check above
  // stays valid, and misses are remembered too (as -1).
  lastName_ = name;
  lastNumber_ = it == numbers_.constEnd() ? -1 : it.value();
  return lastNumber_;
}

bool TrpFunctionLibrary::OnFunction(const QString& name, const QString& p1, const QString& p2, const QString& p3,
                                    TrpValue& value) {
  const int number = NumberOf(name);
  if (number < 0) return false;
  CallLibraryFunction(number, p1, p2, p3, value);
  return true;
}

void TrpFunctionLibrary::Describe(TrpInstalledFunctions& functions) const {
  for (const QString& name : list_) functions.Add(ClassName(), name);
}

void TrpInstalledFunctions::Add(const QString& libraryClass, const QString& name, const QString& category,
                                const QString& description) {
  // Find ignores case, so adding "round" after "ROUND" leaves the first description, with its
  // library class, in place.
  if (Find(name)) return;
  items_.push_back({libraryClass, name, category, description});
}

void TrpInstalledFunctions::RemoveLibrary(const QString& libraryClass) {
  std::erase_if(items_, [&](const TrpFunctionDescription& item) { return item.libraryClass == libraryClass; });
}

const TrpFunctionDescription* TrpInstalledFunctions::Find(const QString& name) const {
  for (const TrpFunctionDescription& item : items_) {
    if (item.name.compare(name, Qt::CaseInsensitive) == 0) return &item;
  }
  return nullptr;
}

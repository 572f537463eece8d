// The peer of the launch benchmark: a plain Qt program over our store (see
// StandInTree.h), started as a process the way the program is, on the program's data
// folder, reporting its first painted rows the same way (VELMORA_PAINT_REPORT_FD).
#include "StandInTree.h"
#include "core/TdDataFolder.h"
#include "platform/AppContext.h"
#include "platform/ProcessHeap.h"
#include "ui/PaintReport.h"

#include <QApplication>

int main(int argc, char** argv) {
  KeepLargeFreedBlocksForReuse();  // as the program does at its start
  QApplication app(argc, argv);
  const QString folder = LookUpDefaultDataFolder();
  const TAppContextScope context(ContextWith([&](TAppContext& c) { c.DataFolder = folder; }));
  const std::unique_ptr<StandIn> s = BuildStandIn(folder);
  if (TPaintReport* report = TPaintReport::Instance()) {
    QTreeWidget* tree = s->tree.get();
    report->WatchRows(tree->viewport(), [tree] { return tree->topLevelItemCount() > 0; });
  }
  s->tree->show();
  return QApplication::exec();
}

/*
 * Hands the print wizard the main window's task tree and a flag it may set. The tree and the flag
 * are held by reference, so both must outlive this object.
 */
#pragma once
// The main window's task list as the print wizard reaches it.
#include "report/TdPrnWiz.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdTaskTree.h"

class TTreePrintTasks : public TPrintTaskList {
public:
  TTreePrintTasks(TLazyStringTree& tree, bool& ignoreTabFilter) : tree_(tree), ignoreTabFilter_(ignoreTabFilter) {}
  TLazyStringTree& TaskTree() override { return tree_; }
  TTdTodo* TaskOf(PLazyNode node) override { return TTaskTreeView::TaskOfNode(tree_, node); }
  void SetIgnoreTabFilter(bool on) override { ignoreTabFilter_ = on; }

private:
  TLazyStringTree& tree_;
  bool& ignoreTabFilter_;
};

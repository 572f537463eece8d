// Bulk selection: many nodes joining the selection in one merge.
#include "treeview/LazyTrees.h"

bool TBaseLazyTree::AddToSelection(const QVector<PLazyNode>& nodes, bool forceInsert) {
  const TLTSelectionOptions options = options_->SelectionOptions();
  const bool levelConstraint = options.Contains(toLevelSelectConstraint);
  const bool siblingConstraint = options.Contains(toSiblingSelectConstraint);
  QVector<PLazyNode> added;
  added.reserve(nodes.size());
  for (PLazyNode node : nodes) {
    // A node listed twice, or selected already, is never entered twice.
    if (!IsRealNode(node) || node->Has(nsSelected)) continue;
    if (!forceInsert && (node->Has(nsDisabled) || !selection_.Admits(node, levelConstraint, siblingConstraint)))
      continue;
    node->Include(nsSelected);
    added.append(node);
  }
  if (added.isEmpty()) return false;
  selection_.Merge(std::move(added));
  Change(nullptr);
  return true;
}

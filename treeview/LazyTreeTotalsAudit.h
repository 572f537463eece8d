#pragma once
// The audit of the running totals, as a base of the control that needs no widget: every
// total recomputed from the links of a node store it does not own and compared with what
// the nodes hold (tests and fuzz targets call it after each change).
#include "treeview/LazyNodeStore.h"

#include <QStringList>

class TLazyTreeTotalsAudit {
public:
  // Recomputes every node's total count, total height and all-children-hidden flag and
  // the visible count from scratch, and checks the sibling numbers (numbering what the
  // store left pending); returns one line per disagreement, empty when all agree.
  QStringList CheckTotals() const;

protected:
  TLazyTreeTotalsAudit() = default;
  ~TLazyTreeTotalsAudit() = default;
  // Once, before the first audit; the store outlives this object's use.
  void AttachTotalsAudit(const TLazyNodeStore& Store) { auditStore_ = &Store; }

private:
  const TLazyNodeStore* auditStore_ = nullptr;
};

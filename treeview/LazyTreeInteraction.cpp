/*
 * Builds the tree's interaction objects and passes the timer, clock and edit-delay settings on to
 * the input and edit controllers.
 */
#include "treeview/LazyTreeInteraction.h"

#include <utility>

// Members are initialised in declaration order (input_, host_, search_, edit_). The search and
// edit controllers bind to *host_, so host_ must stay declared before them.
TLazyTreeInteraction::TLazyTreeInteraction(std::unique_ptr<TLazyTreeInteractionHost> host, TLazyTreeViewState& view,
                                           std::function<void(int Id)> timerFired)
    : input_(std::make_unique<TLazyTreeInputController>(std::move(timerFired))),
      host_(std::move(host)),
      search_(std::make_unique<TLazyTreeSearchController>(*host_, view)),
      edit_(*host_, view) {}

TLazyTreeInteraction::~TLazyTreeInteraction() = default;

void TLazyTreeInteraction::SetTimerDriver(std::unique_ptr<TLazyTreeTimerDriver> driver) {
  input_->SetTimerDriver(std::move(driver));
}

void TLazyTreeInteraction::SetClock(TLazyTreeClock clock) { input_->SetClock(std::move(clock)); }

// The new delay also reaches an edit that is already pending: a running EditTimer restarts with v.
void TLazyTreeInteraction::SetEditDelay(int v) {
  edit_.SetDelay(v);
  input_->RestartIfRunning(EditTimer, v);
}

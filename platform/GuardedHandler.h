#pragma once
// The one way a handler that the toolkit or a control calls is attached: what it raises is
// caught at its own boundary and shown through the "Application Error" path, and the caller
// (a signal's emitter, a control's paint or key handling) goes on. A slot connected with
// ConnectGuarded, or a control's event wrapped in GuardedHandler, cannot be left unguarded
// by accident, and no exception crosses a signal.
//
// The wrapper takes exactly the parameters of the handler, so the toolkit passes what it
// would pass the handler itself (a slot may take fewer arguments than its signal).
#include "platform/ApplicationError.h"

#include <QObject>

#include <functional>
#include <tuple>
#include <utility>

namespace guarded_detail {

// The parameters of a callable with one call operator (a lambda that is not generic).
template <typename F>
struct Parameters : Parameters<decltype(&F::operator())> {};
template <typename C, typename R, typename... A>
struct Parameters<R (C::*)(A...)> {
  using Type = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct Parameters<R (C::*)(A...) const> {
  using Type = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct Parameters<R (C::*)(A...) noexcept> {
  using Type = std::tuple<A...>;
};
template <typename C, typename R, typename... A>
struct Parameters<R (C::*)(A...) const noexcept> {
  using Type = std::tuple<A...>;
};

struct ShowEach {
  void operator()() const noexcept { ShowCurrentException(); }
};
struct ShowOnce {
  TRepeatedErrors* errors;
  void operator()() const noexcept { errors->ShowCurrent(); }
};

template <typename Show, typename F, typename... A>
auto Wrap(Show show, F handler, std::tuple<A...>*) {
  return [show, handler = std::move(handler)](A... args) noexcept {
    try {
      std::invoke(handler, std::forward<A>(args)...);
    } catch (...) {
      show();
    }
  };
}

template <typename Show, typename F>
auto Wrap(Show show, F handler) {
  using Params = typename Parameters<F>::Type;
  return Wrap(show, std::move(handler), static_cast<Params*>(nullptr));
}

template <typename Receiver, typename Class, typename R, typename... A>
auto BindMethod(Receiver* receiver, R (Class::*method)(A...)) {
  return [receiver, method](A... args) { (receiver->*method)(std::forward<A>(args)...); };
}

}  // namespace guarded_detail

// The handler (a lambda), run guarded: each error it raises is shown.
template <typename F>
auto GuardedHandler(F handler) {
  return guarded_detail::Wrap(guarded_detail::ShowEach{}, std::move(handler));
}

// The same for a handler that runs many times in one pass (a cell's text in a paint, a
// comparison in a sort), so one fault gives one box, not one per call; `errors` must
// outlive the handler.
template <typename F>
auto GuardedHandler(TRepeatedErrors& errors, F handler) {
  return guarded_detail::Wrap(guarded_detail::ShowOnce{&errors}, std::move(handler));
}

// A method of the receiver, run guarded.
template <typename Receiver, typename Class, typename R, typename... A>
auto GuardedHandler(Receiver* receiver, R (Class::*method)(A...)) {
  return GuardedHandler(guarded_detail::BindMethod(receiver, method));
}

// QObject::connect with the handler guarded; the connection ends with the context (or the
// receiver) as a plain connect's does.
template <typename Sender, typename Signal, typename Context, typename Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, Context* context, Handler handler,
                                       Qt::ConnectionType type = Qt::AutoConnection) {
  return QObject::connect(sender, signal, context, GuardedHandler(std::move(handler)), type);
}

template <typename Sender, typename Signal, typename Receiver, typename Class, typename R, typename... A>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, Receiver* receiver,
                                       R (Class::*method)(A...), Qt::ConnectionType type = Qt::AutoConnection) {
  return QObject::connect(sender, signal, receiver, GuardedHandler(receiver, method), type);
}

#pragma once
// Exceptions must not cross Qt's signal-slot dispatch nor leave an event handler. Every slot that
// can reach core code is connected through Manejador, and every event handler that can runs its
// work through EjecutaManejador: an error that ends the handler is shown in the error box there and
// then, and the handler returns; whatever it had done before stays done.
//
//   connect(boton, &QToolButton::clicked, this, uf::Manejador(dialogos_, [this] { bnClick(); }));
//   connect(edit, &QLineEdit::textChanged, this,
//           uf::Manejador(dialogos_, [this](const QString& texto) { Cambia(texto); }));
//
// "dialogos" must outlive the connection (the window's own, in both programs).

#include <concepts>
#include <functional>
#include <utility>

#include "shared/core/dialogos.h"

namespace uf {

// Runs "trabajo"; an exception it throws is shown with dialogos.Error: a uf::ErrorSistema or any
// other std::exception with its text, std::bad_alloc as "Out of memory". True when "trabajo" ran to
// its end. Nothing leaves this function.
bool EjecutaManejador(Dialogos& dialogos, const std::function<void()>& trabajo) noexcept;

// "f" as a slot that runs through EjecutaManejador. It takes the signal's arguments when "f" takes
// them, and none otherwise (Qt then drops them).
template <class F>
auto Manejador(Dialogos& dialogos, F f) {
  return [&dialogos,
          f = std::move(f) ]<class... A>(A && ... argumentos) mutable requires std::invocable<F&, A...> {
    EjecutaManejador(dialogos, [&] { std::invoke(f, std::forward<A>(argumentos)...); });
  };
}

}  // namespace uf

#pragma once
// The window's dialogs, passed on unchanged to the real ones, each box's text also handed to
// "anota" with the name of the operation that showed it (the Results page keeps them).

#include <functional>
#include <string>

#include "shared/core/dialogos.h"

namespace fan {

class DialogosRegistro : public uf::Dialogos {
 public:
  explicit DialogosRegistro(uf::Dialogos& real) : real_(real) {}

  std::function<void(const std::string& operacion, const std::string& texto)> anota;
  // The operation running now ("Comprobar"); its boxes are noted under this name.
  std::string operacion;

  bool Pregunta(const std::string& texto) override {
    Anota(texto);
    return real_.Pregunta(texto);
  }
  void Aviso(const std::string& texto) override {
    Anota(texto);
    real_.Aviso(texto);
  }
  void AvisoEnColumnas(const std::string& texto) override {
    Anota(texto);
    real_.AvisoEnColumnas(texto);
  }
  void Informacion(const std::string& texto) override {
    Anota(texto);
    real_.Informacion(texto);
  }
  void Error(const std::string& texto) override {
    Anota(texto);
    real_.Error(texto);
  }
  std::optional<std::string> AbreFichero(const std::string& titulo, const std::string& carpeta,
                                         const std::string& filtro) override {
    return real_.AbreFichero(titulo, carpeta, filtro);
  }
  std::optional<std::string> GuardaFichero(const std::string& titulo, const std::string& inicial,
                                           const std::string& filtro) override {
    return real_.GuardaFichero(titulo, inicial, filtro);
  }
  std::optional<std::string> EligeCarpeta(const std::string& titulo, const std::string& carpeta) override {
    return real_.EligeCarpeta(titulo, carpeta);
  }

 private:
  void Anota(const std::string& texto) {
    if (anota) anota(operacion.empty() ? std::string("Ondrilo") : operacion, texto);
  }
  uf::Dialogos& real_;
};

}  // namespace fan

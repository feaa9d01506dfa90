#pragma once
// A Dialogos for tests: records every box shown and answers from queues set in advance.
// An unexpected question or file dialog fails loudly instead of waiting for a person.

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/core/dialogos.h"

namespace uf {

class DialogosGuion : public Dialogos {
 public:
  struct Caja {
    std::string tipo;  // "Pregunta", "Aviso", "Informacion", "Error", "Abre", "Guarda", "Carpeta"
    std::string texto;
  };

  std::deque<bool> respuestas;                      // for Pregunta
  std::deque<std::optional<std::string>> ficheros;  // for the three file dialogs
  std::deque<std::string> tipos;  // the entry chosen in GuardaFicheroTipo; the first when empty
  std::string filtro;             // the filter the last file dialog offered
  std::vector<Caja> mostradas;

  bool Pregunta(const std::string& texto) override {
    mostradas.push_back({"Pregunta", texto});
    if (respuestas.empty()) throw std::logic_error("unexpected question: " + texto);
    const bool r = respuestas.front();
    respuestas.pop_front();
    return r;
  }
  void Aviso(const std::string& texto) override { mostradas.push_back({"Aviso", texto}); }
  void Informacion(const std::string& texto) override { mostradas.push_back({"Informacion", texto}); }
  void Error(const std::string& texto) override { mostradas.push_back({"Error", texto}); }
  std::optional<std::string> AbreFichero(const std::string& titulo, const std::string&,
                                         const std::string&) override {
    return Fichero("Abre", titulo);
  }
  std::optional<std::string> GuardaFichero(const std::string& titulo, const std::string&,
                                           const std::string&) override {
    return Fichero("Guarda", titulo);
  }
  std::optional<std::string> GuardaFicheroTipo(const std::string& titulo, const std::string&,
                                               const std::string& f, std::string& elegido) override {
    filtro = f;
    elegido = f.substr(0, f.find(";;"));
    if (!tipos.empty()) {
      elegido = tipos.front();
      tipos.pop_front();
    }
    return Fichero("Guarda", titulo);
  }
  std::optional<std::string> EligeCarpeta(const std::string& titulo, const std::string&) override {
    return Fichero("Carpeta", titulo);
  }

 private:
  std::optional<std::string> Fichero(const char* tipo, const std::string& titulo) {
    mostradas.push_back({tipo, titulo});
    if (ficheros.empty()) throw std::logic_error(std::string("unexpected file dialog: ") + tipo);
    auto r = ficheros.front();
    ficheros.pop_front();
    return r;
  }
};

}  // namespace uf

#pragma once
// Every box and file dialog the programs show goes through this interface: the windows hand in
// the Qt implementation, tests a scripted one (DialogosGuion). Texts are Windows-1252 bytes and may
// hold "\r\n" line breaks; paths are the system's own (UTF-8) bytes.

#include <optional>
#include <string>

namespace uf {

class Dialogos {
 public:
  virtual ~Dialogos() = default;

  // Question box titled "Atención" with Yes and No only; true for Yes.
  virtual bool Pregunta(const std::string& texto) = 0;
  // Error-icon box titled "Atención" with OK.
  virtual void Aviso(const std::string& texto) = 0;
  // The same box for a report laid out in columns (month patterns): its text in a fixed-pitch
  // view whatever its size, so that its blanks keep their meaning. By default an Aviso.
  virtual void AvisoEnColumnas(const std::string& texto) { Aviso(texto); }
  // The plain information box: the program's name as title, OK.
  virtual void Informacion(const std::string& texto) = 0;
  // The standard error box for an error that ended an operation.
  virtual void Error(const std::string& texto) = 0;

  // File dialogs; nullopt when the user cancels. "filtro" uses Qt's "Name (*.ext);;Other (*.x)".
  virtual std::optional<std::string> AbreFichero(const std::string& titulo, const std::string& carpeta,
                                                 const std::string& filtro) = 0;
  virtual std::optional<std::string> GuardaFichero(const std::string& titulo, const std::string& inicial,
                                                   const std::string& filtro) = 0;
  virtual std::optional<std::string> EligeCarpeta(const std::string& titulo, const std::string& carpeta) = 0;
  // The save dialog offering several types ("filtro" as above): "elegido" receives the entry the
  // user left selected, as written in "filtro". Without a dialog of its own, the first entry.
  virtual std::optional<std::string> GuardaFicheroTipo(const std::string& titulo, const std::string& inicial,
                                                       const std::string& filtro, std::string& elegido) {
    elegido = filtro.substr(0, filtro.find(";;"));
    return GuardaFichero(titulo, inicial, filtro);
  }
};

}  // namespace uf

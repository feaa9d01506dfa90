#pragma once
// The rows of a text table read straight from its lines, without the engine: what
// "SELECT * FROM <table>" gives through the driver, field for field (same names, same readings,
// tabla_texto.h), at a fraction of the cost. For the command line's default output. The lines come
// from memory or from the table's file, read in blocks (memory stays flat whatever its size).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "converter/consulta/consulta.h"
#include "converter/consulta/tabla_texto.h"
#include "converter/core/bytes_crudos.h"
#include "shared/core/lector_lineas_bloques.h"

namespace conv {

class LecturaDirecta : public Filas {
 public:
  // "lineas" are the table's rows (the header line already left out); they and the bytes they
  // point into must outlive this.
  LecturaDirecta(DefinicionTabla definicion, std::span<const std::string_view> lineas);
  // The rows are the lines of the file definicion.ruta, the first one left out when "cabecera"
  // (HDR=Yes), read in blocks of "bloque" bytes. Throws uf::ErrorSistema("Cannot open file ...")
  // here and when reading fails.
  LecturaDirecta(DefinicionTabla definicion, bool cabecera, size_t bloque = 256 << 10);
  ~LecturaDirecta() override;

  const std::vector<std::string>& Campos() const override { return campos_; }
  bool Siguiente() override;
  Valor Columna(int i) const override;
  void Reinicia() override;

  const DefinicionTabla& Definicion() const { return def_; }
  // The next row's line as it stands, for writers that cut it themselves (instead of Siguiente);
  // valid until the next call. False after the last.
  bool SiguienteLinea(std::string_view& linea);
  // The next rows in one piece, for writers that share them out in batches on several threads:
  // SiguienteTrozo takes them (one caller at a time, in order), and any thread then cuts them into
  // lines. From a file (DeFichero), the piece holds the bytes of whole lines as they stand in it,
  // read straight into the piece's buffer: at least "limite" bytes unless the file ends, cut after
  // a line break, to be cut by the shared rules (lector_lineas_bloques.h), the first line left out
  // when "primero"; from memory, it points at the rows themselves.
  struct Trozo {
    // Bytes that may be read past the piece's last one (not part of it): a writer may move its
    // short fields in blocks of a fixed size without a look at where the piece ends.
    static constexpr size_t kHolgura = 64;
    BytesCrudos datos;  // kept from one piece to the next: it only grows
    size_t usado = 0;
    bool primero = false;  // the file's first bytes, opening with the header line when there is one
    std::span<const std::string_view> filas;  // from memory
  };
  // False when there was no row left. Throws uf::ErrorSistema("Cannot open file ...") when
  // reading fails.
  bool SiguienteTrozo(Trozo& trozo, size_t limite);
  // Whether the rows are the lines of the table's file (rather than lines in memory).
  bool DeFichero() const { return deFichero_; }

 private:
  DefinicionTabla def_;
  std::span<const std::string_view> lineas_;
  // Reading from the file: the reader, remade by Reinicia.
  bool deFichero_ = false, cabecera_ = false;
  bool saltaCabecera_ = false;  // the header line is still to be left out
  size_t bloque_ = 0;
  std::unique_ptr<uf::LectorLineasBloques> lector_;
  // Reading in pieces: the file, the bytes of a line that did not end within the last piece, and
  // whether the text is all read (the file's end, or a NUL).
  int fd_ = -1;
  std::string resto_;
  bool enTrozos_ = false, agotado_ = false;
  std::vector<std::string> campos_;
  size_t fila_ = 0;                                 // rows handed out
  std::string_view linea_;                          // the current row's
  bool ascii_ = false;                              // the current row holds no byte above 127
  mutable std::vector<std::string> decodificados_;  // per column, for text that is not ASCII
};

// CuentaNoNumericos (tabla_texto.h) over every row of "tabla", read from its first in batches;
// leaves it before its first row again.
std::vector<size_t> CuentaNoNumericos(LecturaDirecta& tabla);

}  // namespace conv

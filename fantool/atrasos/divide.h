#pragma once
// The arrears split engine: one walk over the lines of a FAN list or file that sends every line to the
// January to June output, the July to December output, both or neither, as it goes.
//
//   segment        outputs
//   ETI, RZS       both, unchanged (RZS also gives the company code CodigoCnae, positions 61-70)
//   DBA, TYF, ETF  both, unchanged
//   EMP            both, the period at 58-61 rewritten: ..06 in the first, 07.. in the second;
//                  starts a new company: every sum, total and worker count back to zero
//   TRA, AYN       held with the worker's lines of each half-year
//   DAT            held for the half-year of its month (positions 7-8, must convert); month
//                  outside 1-12: neither. Only after the first TRA line.
//   EDL            held for the half-year of the last DAT line of the worker; none yet: neither
//   TCT            each output gets its own count of workers at 9-14 ("%.6d")
//   EDT            each output gets the total recomputed from its half-year
//   anything else  neither
//
// A worker's held lines reach output h at the next TRA or TCT line, when they hold more than the
// TRA and AYN lines; lines still held at the end are not written.

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "fantool/core/lineas.h"
#include "fantool/cotizacion/cuota.h"
#include "shared/core/memoria_grande.h"

namespace fan {

// Copies "linea" followed by CR LF to "destino" (room for linea.size() + 2 bytes); returns the end.
inline char* CopiaConSalto(char* destino, std::string_view linea) {
  const size_t n = linea.size();
  const char* o = linea.data();
  if (n >= 32 && n <= 128) {
    // The usual line, copied inline with no loop: its first and its last 32 bytes (64 for a line
    // longer than 64), which overlap in the middle.
    if (n <= 64) {
      std::memcpy(destino, o, 32);
      std::memcpy(destino + n - 32, o + n - 32, 32);
    } else {
      std::memcpy(destino, o, 64);
      std::memcpy(destino + n - 64, o + n - 64, 64);
    }
  } else if (n) {
    std::memcpy(destino, o, n);
  }
  destino[n] = '\r';
  destino[n + 1] = '\n';
  return destino + n + 2;
}

// Where the lines of one output go.
class SalidaFAN {
 public:
  virtual ~SalidaFAN() = default;
  virtual void Linea(std::string_view linea) = 0;
  // Several lines in one piece, as a worker's held lines are written: "texto" holds each line
  // followed by CR LF, and "fines" where each line's own bytes end in it. By default, Linea for each
  // line in turn; an output that writes bytes may take the piece whole.
  virtual void Lineas(std::string_view texto, std::span<const size_t> fines);
};

// An output that writes bytes: each line followed by CR LF, gathered in a buffer handed to
// Escribe in whole blocks of "bloque" bytes (one or several at a time) as they fill. The split
// keeps the current worker's held lines in that same buffer, behind the lines already written, so
// that they are copied once on their way out: Retiene adds a held line, Confirma makes the held
// lines written, Descarta drops them. A line written while some are held goes before them (they are set aside
// until Confirma). Vacia hands over whatever is written; held lines are never handed over.
class SalidaBytes : public SalidaFAN {
 public:
  explicit SalidaBytes(size_t bloque);
  void Linea(std::string_view linea) final;
  void Lineas(std::string_view texto, std::span<const size_t> fines) final;

  void Retiene(std::string_view linea) {
    const size_t n = linea.size();
    if (aparte_ || capacidad_ - tam_ < n + 2) return RetieneDespacio(linea);
    CopiaConSalto(datos_.get() + tam_, linea);
    tam_ += n + 2;
  }
  void Confirma();
  void Descarta();
  void Vacia();

  // A line written in place, as Linea writes it: Hueco gives room for its "n" bytes and CR LF after
  // what is written, the caller puts them there (CopiaConSalto) and may change the line's bytes,
  // and Anade makes them written.
  char* Hueco(size_t n) {
    Aparta();
    Sitio(n + 2);
    return datos_.get() + tam_;
  }
  void Anade(size_t n) {
    hechos_ = tam_ += n + 2;
    if (hechos_ >= bloque_) Entrega();
  }

 protected:
  virtual void Escribe(std::string_view bytes) = 0;

 private:
  void RetieneDespacio(std::string_view linea);
  void Entrega();
  void Entrega(size_t n);
  void Aparta();
  void Sitio(size_t n);

  const size_t bloque_;
  // Big pages once it holds a block (ReservaGrande): the output of a large split touches a few of
  // them instead of a hundred small ones; a small output keeps a small buffer.
  uf::BytesSinIniciar datos_;
  size_t capacidad_ = 0;
  size_t hechos_ = 0;  // [0, hechos_): written, not yet handed over
  size_t tam_ = 0;     // [hechos_, tam_): held, unless "aparte_"
  bool aparte_ = false;
  std::string apartadas_;  // held lines set aside by a line written after them
};

// The walk itself, fed one line at a time (a file read as it goes); it keeps only the current
// worker's lines.
class Division {
 public:
  Division(SalidaFAN& salida1, SalidaFAN& salida2, const DepuracionCuota* depuracion = nullptr);
  ~Division();
  Division(const Division&) = delete;
  Division& operator=(const Division&) = delete;
  // Throws as DivideAtrasos does.
  void Linea(std::string_view linea);
  // What the lines walked so far showed of the half-years (the months are read for the split in
  // any case): whether a TRA line came, and whether DAT lines after it fell in January to June and
  // in July to December.
  struct Semestres {
    bool trabajador = false, primero = false, segundo = false;
  };
  Semestres Vistos() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Walks "lista" once and writes the January to June lines to "salida1" and the July to December
// lines to "salida2". Throws uf::ErrorSistema on a field that must be a number and is not, and on a
// total that does not fit its field; the outputs then hold a part of the lines only.
// "depuracion" shows every contribution worked out (the window's Debug box), or nothing when null.
void DivideAtrasos(const ListaFAN& lista, SalidaFAN& salida1, SalidaFAN& salida2,
                   const DepuracionCuota* depuracion = nullptr);

}  // namespace fan

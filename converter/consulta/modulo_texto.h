#pragma once
// The SQLite virtual-table module "texto": a fixed-width text file as a read-only table, read in
// place (the file is mapped, each row cut and decoded only when a column is asked for).

#include <sqlite3.h>

#include <memory>

#include "converter/consulta/tabla_texto.h"

namespace conv {

struct TablaPendiente {
  DefinicionTabla definicion;
  bool cabecera = true;  // skip the file's first line
};

// Registers "texto" on "db". "CREATE VIRTUAL TABLE t USING texto" builds the table from
// *pendiente as it stands at that moment; "pendiente" must outlive "db".
int RegistraModuloTexto(sqlite3* db, const std::unique_ptr<TablaPendiente>* pendiente);

}  // namespace conv

#pragma once
// Level workers: distinct workers against the total the file states.
//
//   segment  positions  field                    reading
//   TRA      20-33      IdentificadorTrabajador  text, compared ignoring letter case
//   TCT      9-14       NumeroTrabajadores       whole number; the last TCT line counts

#include <string>

#include "fantool/core/fichero_fan.h"
#include "fantool/core/lineas.h"

namespace fan {

// The report; kSinTrabajadores without TRA lines. A TCT count that is not a whole number throws
// uf::ErrorSistema("'<count>' is not a valid integer value").
std::string CompruebaTrabajadores(const ListaFAN& lista);
// The same in one pass over the file.
std::string CompruebaTrabajadores(const FicheroFAN& fichero);

}  // namespace fan

#include "fantool/atrasos/divide.h"

#include <string>
#include <vector>

#include "fantool/atrasos/sumas.h"
#include "fantool/atrasos/totales.h"
#include "fantool/core/campos.h"

namespace fan {
namespace {

class Division {
 public:
  Division(SalidaFAN& salida1, SalidaFAN& salida2, const DepuracionCuota* depuracion)
      : salidas_{&salida1, &salida2}, totales_(sumas_) {
    sumas_.PonDepuracion(depuracion);
  }

  void Linea(std::string_view linea) {
    const std::string_view segmento = Segmento(linea);
    if (segmento == "DAT") {
      Dat(linea);
    } else if (segmento == "EDL") {
      Edl(linea);
    } else if (segmento == "TRA") {
      Tra(linea);
    } else if (segmento == "AYN") {
      semestre_ = 0;
      for (auto& g : grupos_) g.push_back(linea);
    } else if (segmento == "EMP") {
      Emp(linea);
    } else if (segmento == "RZS") {
      semestre_ = 0;
      codigoEmpresa_.assign(Recorta(campo::kCodigoCnae.De(linea)));
      Ambas(linea);
    } else if (segmento == "ETI") {
      semestre_ = 0;
      Ambas(linea);
    } else if (segmento == "TCT") {
      Tct(linea);
    } else if (segmento == "EDT") {
      if (totales_.Edt(linea, copias_[0], copias_[1]))
        for (int h = 0; h < 2; ++h) salidas_[h]->Linea(copias_[h]);
    } else if (segmento == "DBA" || segmento == "TYF" || segmento == "ETF") {
      Ambas(linea);
    }
  }

 private:
  void Ambas(std::string_view linea) {
    for (SalidaFAN* s : salidas_) s->Linea(linea);
  }

  void Emp(std::string_view linea) {
    semestre_ = 0;
    sumas_.NuevaEmpresa();
    totales_.NuevaEmpresa();
    trabajadores_[0] = trabajadores_[1] = 0;
    const std::string_view desde = campo::kMesDesde.De(linea);
    const std::string_view hasta = campo::kMesHasta.De(linea);
    static_assert(campo::kMesHasta.desde == campo::kMesDesde.hasta + 1,
                  "the period is rewritten as one piece");
    const std::string nuevos[2] = {std::string(desde) + "06", "07" + std::string(hasta)};
    for (int h = 0; h < 2; ++h) {
      copias_[h].assign(linea);
      Reemplaza(copias_[h], campo::kMesDesde.desde, campo::kMesHasta.hasta - campo::kMesDesde.desde + 1,
                nuevos[h]);
      salidas_[h]->Linea(copias_[h]);
    }
  }

  void Tra(std::string_view linea) {
    CierraTrabajador(true);
    semestre_ = 0;
    ++trabajadoresLeidos_;
    for (auto& g : grupos_) g.assign(1, linea);
  }

  void Dat(std::string_view linea) {
    if (trabajadoresLeidos_ == 0) return;
    sumas_.Dat(linea, codigoEmpresa_);
    const int32_t mes = LeeEntero(campo::kMesDatos.De(linea));
    if (mes >= 1 && mes <= 6) {
      semestre_ = 1;
      grupos_[0].push_back(linea);
    } else if (mes >= 7 && mes <= 12) {
      semestre_ = 2;
      grupos_[1].push_back(linea);
    }
  }

  void Edl(std::string_view linea) {
    if (trabajadoresLeidos_ == 0) return;
    sumas_.Edl(linea, semestre_);
    if (semestre_ == 1 || semestre_ == 2) grupos_[semestre_ - 1].push_back(linea);
  }

  void Tct(std::string_view linea) {
    CierraTrabajador(false);
    for (int h = 0; h < 2; ++h) {
      copias_[h].assign(linea);
      Reemplaza(copias_[h], campo::kNumeroTrabajadores.desde, campo::kNumeroTrabajadores.Longitud(),
                Ceros(trabajadores_[h], campo::kNumeroTrabajadores.Longitud()));
      salidas_[h]->Linea(copias_[h]);
    }
  }

  // A group holding more than its TRA and AYN lines is a worker of that half-year. At a TRA line
  // both groups start again; at a TCT line only the groups written out.
  void CierraTrabajador(bool enTra) {
    for (int h = 0; h < 2; ++h) {
      std::vector<std::string_view>& grupo = grupos_[h];
      if (grupo.size() > 2) {
        for (std::string_view l : grupo) salidas_[h]->Linea(l);
        ++trabajadores_[h];
        grupo.clear();
      } else if (enTra) {
        grupo.clear();
      }
    }
  }

  SalidaFAN* salidas_[2];
  SumasElementos sumas_;
  TotalesEmpresa totales_;
  std::vector<std::string_view> grupos_[2];
  int64_t trabajadores_[2] = {0, 0};
  int64_t trabajadoresLeidos_ = 0;
  int semestre_ = 0;
  std::string codigoEmpresa_;
  std::string copias_[2];
};

}  // namespace

void DivideAtrasos(const ListaFAN& lista, SalidaFAN& salida1, SalidaFAN& salida2,
                   const DepuracionCuota* depuracion) {
  Division division(salida1, salida2, depuracion);
  for (std::string_view linea : lista) division.Linea(linea);
}

}  // namespace fan

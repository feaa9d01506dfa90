#include "fantool/analisis/tabla_claves.h"

namespace fan {

void TablaClaves::Crece() {
  std::vector<Ranura> nuevas(ranuras_.empty() ? 1024 : ranuras_.size() * 2);
  const size_t mascara = nuevas.size() - 1;
  for (const Ranura& r : ranuras_) {
    if (r.id == kVacia) continue;
    size_t i = r.hash & mascara;
    while (nuevas[i].id != kVacia) i = (i + 1) & mascara;
    nuevas[i] = r;
  }
  ranuras_.swap(nuevas);
}

}  // namespace fan

#pragma once
// A fresh temporary folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace prueba {

class CarpetaTemporal {
 public:
  CarpetaTemporal() {
    std::string plantilla = (std::filesystem::temp_directory_path() / "ondrilo-XXXXXX").string();
    ruta_ = ::mkdtemp(plantilla.data());
    ruta_ += "/";
  }
  ~CarpetaTemporal() { std::filesystem::remove_all(ruta_); }
  const std::string& Ruta() const { return ruta_; }
  std::string operator/(const std::string& nombre) const { return ruta_ + nombre; }

 private:
  std::string ruta_;
};

}  // namespace prueba

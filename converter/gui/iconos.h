#pragma once
// The pictures of the window, drawn from small SVGs of our own.

#include <QIcon>
#include <QPixmap>

namespace conv {

QIcon IconoPrograma();
QPixmap LogoAcerca(int lado);
QIcon IconoEjecutarSQL();
QIcon IconoExportar();
QIcon IconoExaminar();

}  // namespace conv

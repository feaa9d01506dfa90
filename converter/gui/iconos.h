#pragma once
// The pictures of the window, drawn from small SVGs of our own.

#include <QIcon>
#include <QPixmap>

namespace conv {

QIcon IconoPrograma();
// The program's icon as SVG text; the installed icon (paquete/iconos/tabulor.svg) is this text.
const char* SvgPrograma();
QPixmap LogoAcerca(int lado);
QIcon IconoEjecutarSQL();
QIcon IconoExportar();
QIcon IconoExaminar();

}  // namespace conv

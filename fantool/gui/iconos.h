#pragma once
// The pictures of the window, drawn from small SVGs of our own.

#include <QIcon>
#include <QPixmap>

namespace fan {

QIcon IconoAnalizar();
QIcon IconoPeriodos();
QIcon IconoNivelar();
QIcon IconoAtrasos();
QIcon IconoComprobar();
QIcon IconoExaminar();
QIcon IconoPrograma();
QPixmap Logo(int lado);
// The program's icon as SVG text; the installed icon (paquete/iconos/vistrel.svg) is this text.
const char* SvgPrograma();

}  // namespace fan

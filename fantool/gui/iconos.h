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

}  // namespace fan

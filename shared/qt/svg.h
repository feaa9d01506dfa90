#pragma once
// Icons and pictures drawn from small SVG texts of our own, at the sizes toolbars and buttons use.

#include <QIcon>
#include <QPixmap>

namespace uf {

QPixmap PintaSvg(const char* svg, int lado);
QIcon IconoSvg(const char* svg);  // 16, 24, 32 and 48 pixels

}  // namespace uf

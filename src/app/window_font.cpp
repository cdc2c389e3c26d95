/*
 * Replaces the default font of the whole application with 11-pixel Liberation Sans.
 */
#include "window_font.h"

#include <QApplication>
#include <QFont>

namespace sv {

void useWindowFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    QApplication::setFont(font);
}

} // namespace sv

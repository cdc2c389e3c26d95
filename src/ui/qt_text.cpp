/*
 * Converts text between the core's Windows-1252 bytes and QString by way of UTF-8.
 */
#include "qt_text.h"

#include "text/cp1252.h"

namespace sv {

QString fromCp1252(std::string_view bytes) {
    return QString::fromStdString(cp1252ToUtf8(bytes));
}

std::string toCp1252(const QString& text) {
    return utf8ToCp1252(text.toStdString());
}

} // namespace sv

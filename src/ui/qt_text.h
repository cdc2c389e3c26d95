#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace sv {

// Windows-1252 bytes of the core (share names, price texts) as a QString, and back.
QString fromCp1252(std::string_view bytes);
std::string toCp1252(const QString& text);

} // namespace sv

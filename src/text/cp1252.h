#pragma once

#include <string>
#include <string_view>

namespace sv {

// Windows-1252 is the byte encoding of every stored text (share names, "¼½¾", "£").
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1
// controls of the same value, so every byte string survives a round trip through UTF-8.

// Returns the UTF-8 form of Windows-1252 bytes; never fails.
std::string cp1252ToUtf8(std::string_view bytes);

// Returns the Windows-1252 bytes of UTF-8 text; a character the code page lacks, and each
// malformed UTF-8 sequence, becomes one `replacement` byte.
std::string utf8ToCp1252(std::string_view utf8, char replacement = '?');

// Returns the bytes in upper case by the code page's own pairs (a-z, the accented letters,
// š œ ž ÿ); ß and µ have no upper-case form in the code page and stay as they are.
std::string upperCp1252(std::string_view bytes);

} // namespace sv

// Reads any bytes as a bulk-download (ASCII) price pack for an import.
#include "import_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkImportReader(data, size, sv::server::ImportFormat::Ascii);
    return 0;
}

// Reads any bytes as a spreadsheet's date,name,close export for an import, and as a file
// whose layout is told from its first line.
#include "import_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkImportReader(data, size, sv::server::ImportFormat::Closes);
    checkImportReader(data, size, sv::server::ImportFormat::Auto);
    return 0;
}

/*
 * Declares the option tables that several commands share and a helper to chain them into one
 * command's set. Nothing is parsed here: defaults and ranges in the help texts are wording only,
 * applied by the code that reads each option.
 */
#include "cli_options.h"

namespace sv::cli {

CommandOptions pricesFileOptions() {
    return {{"file", "PATH", "the prices file (default: stockvane.dat of the Stockvane folder)"},
            {"folder", "DIR", "the Stockvane folder (default: see stockvane-cli --help)"}};
}

OptionSpec formatOption() {
    return {"format", "text|csv", "one item per line (text) or name,value rows (csv)"};
}

OptionSpec textFormatOption() {
    return {"format", "text", "the report as the Backtest page's results pane shows it"};
}

CommandOptions scopeOptions() {
    return {{"scope", "N", "category of shares, 0 (all shares) to 5 (default 0)"},
            {"threshold", "T", "penny-share threshold in pence, 1 to 999 (default 50)"}};
}

CommandOptions joined(std::initializer_list<CommandOptions> parts) {
    CommandOptions all;
    // Parts are appended as they come, so a name present in two parts stays twice.
    for (const CommandOptions& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace sv::cli

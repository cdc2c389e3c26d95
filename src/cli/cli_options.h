#pragma once

#include "cmdline/command_line.h"

#include <vector>

namespace sv::cli {

using cmdline::FileError;
using cmdline::Options;
using cmdline::OptionSpec;
using cmdline::UsageError;

// The options one command accepts, one line each, in the order its help lists them.
using CommandOptions = std::vector<OptionSpec>;

// Returns the options naming the prices file: --file and --folder.
CommandOptions pricesFileOptions();

// Returns --format, the output's form.
OptionSpec formatOption();

// Returns --format for a command whose report has one form only, text.
OptionSpec textFormatOption();

// Returns --scope and --threshold, the share list's category.
CommandOptions scopeOptions();

// Returns the options joined in their order.
CommandOptions joined(std::initializer_list<CommandOptions> parts);

} // namespace sv::cli

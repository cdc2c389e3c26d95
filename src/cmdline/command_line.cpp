#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <ostream>

namespace sv::cmdline {

namespace {

// Writes the top help's own usage lines; a command's help keeps the generic line.
class UsageFormatter final : public CLI::Formatter {
  public:
    explicit UsageFormatter(std::string usage) : usage_(std::move(usage)) {}
    std::string make_usage(const CLI::App* app, std::string name) const override {
        return app->get_parent() ? CLI::Formatter::make_usage(app, std::move(name)) : usage_ + "\n";
    }

  private:
    std::string usage_;
};

// Declares the option on the app; its values are read back from the app after parsing, so a
// repeated option can be refused with our own message.
void declare(CLI::App& app, const OptionSpec& option) {
    if (option.value.empty()) {
        app.add_flag("--" + option.name, option.help)->disable_flag_override();
        return;
    }
    app.add_option("--" + option.name, option.help)
        ->type_name(option.value)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Bare arguments are kept in `arguments`, as CLI11 collects them only into a variable.
CLI::App& declareCommand(CLI::App& app, const CommandSpec& command,
                         std::vector<std::string>& arguments) {
    CLI::App& sub = *app.add_subcommand(command.name, command.help);
    for (const OptionSpec& option : command.options)
        declare(sub, option);
    if (!command.arguments.empty())
        sub.add_option(command.arguments, arguments, command.argumentsHelp)->type_name("");
    return sub;
}

// Adds the option's value (or its presence) from one app; throws UsageError when it comes
// twice, here or there.
void collect(const CLI::App& app, const OptionSpec& option,
             std::map<std::string, std::string>& values, std::set<std::string>& flags) {
    const CLI::Option& given = *app.get_option("--" + option.name);
    if (given.count() == 0) return;
    const bool twice = given.count() > 1 || values.count(option.name) || flags.count(option.name);
    if (twice) throw UsageError("option --" + option.name + " is given twice");
    if (option.value.empty())
        flags.insert(option.name);
    else
        values[option.name] = given.results().front();
}

Options optionsOf(const CLI::App& top, const CLI::App& sub, const ToolSpec& tool,
                  const CommandSpec& command, std::vector<std::string> arguments) {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    for (const std::string& name : tool.leading) {
        if (top.get_option("--" + name)->count() == 0) continue;
        const auto own = std::find_if(command.options.begin(), command.options.end(),
                                      [&](const OptionSpec& o) { return o.name == name; });
        if (own == command.options.end())
            throw UsageError("option --" + name + " does not apply to " + command.name);
        collect(top, *own, values, flags);
    }
    for (const OptionSpec& option : command.options)
        collect(sub, option, values, flags);
    return {std::move(values), std::move(flags), std::move(arguments)};
}

// The declaration of a leading option: the first command's that takes it.
OptionSpec leadingSpec(const ToolSpec& tool, const std::string& name) {
    for (const CommandSpec& command : tool.commands)
        for (const OptionSpec& option : command.options)
            if (option.name == name) return option;
    return {name, "VALUE", ""};
}

int parseAndRun(const ToolSpec& tool, std::vector<std::string> args, std::ostream& out,
                const CommandRunner& run) {
    CLI::App app(tool.description, tool.name);
    app.set_version_flag("--version", tool.name + " " + tool.version);
    app.require_subcommand(0, 1);
    for (const std::string& name : tool.leading)
        declare(app, leadingSpec(tool, name));
    std::vector<CLI::App*> subs;
    std::vector<std::vector<std::string>> arguments(tool.commands.size());
    for (std::size_t i = 0; i < tool.commands.size(); ++i)
        subs.push_back(&declareCommand(app, tool.commands[i], arguments[i]));
    app.footer(tool.footer); // after the commands, which would take it over
    if (!tool.usage.empty()) app.formatter(std::make_shared<UsageFormatter>(tool.usage));
    try {
        std::reverse(args.begin(), args.end()); // CLI11 takes the words last first
        app.parse(args);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        throw UsageError(error.what());
    }
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (subs[i]->parsed())
            return run(tool.commands[i].name,
                       optionsOf(app, *subs[i], tool, tool.commands[i], arguments[i]));
    throw UsageError("no command given (try --help)");
}

} // namespace

int runCommandLine(const ToolSpec& tool, const std::vector<std::string>& args, std::ostream& out,
                   std::ostream& err, const CommandRunner& run) {
    try {
        return parseAndRun(tool, args, out, run);
    } catch (const UsageError& error) {
        err << tool.name << ": " << error.what() << "\n";
        return 2;
    }
}

int guardedMain(const std::string& name, std::ostream& out, std::ostream& err,
                const std::function<int()>& body) {
    int status = 1;
    try {
        status = body();
    } catch (const std::exception& error) {
        err << name << ": " << error.what() << "\n";
    }
    if (!out.flush()) {
        err << name << ": cannot write the output\n";
        return 1;
    }
    return status;
}

} // namespace sv::cmdline

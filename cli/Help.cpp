// SPDX-License-Identifier: MIT
#include "cli/Help.h"

#include <sstream>
#include <vector>

#include "run/OptionTable.h"

namespace {

std::string Row(const std::string& left, const std::string& right) {
    return HelpRow(left, right);
}

}  // namespace

std::string THelpFormatter::make_help(const CLI::App* app, std::string name,
                                      CLI::AppFormatMode /*mode*/) const {
    std::ostringstream out;
    if (!app->get_description().empty()) out << app->get_description() << '\n';

    // CLI11 names the page: "shodovac-cli" or "shodovac-cli check".
    const std::string path = name.empty() ? app->get_name() : name;
    const std::vector<const CLI::Option*> operands =
        app->get_options([](const CLI::Option* o) { return o->get_positional(); });
    const std::vector<const CLI::Option*> options =
        app->get_options([](const CLI::Option* o) { return !o->get_positional(); });
    // The filter accepts everything, but passing one matters: without it CLI11 returns only the
    // subcommands that were parsed.
    const std::vector<const CLI::App*> commands =
        app->get_subcommands([](const CLI::App*) { return true; });

    out << "Usage: " << path;
    if (!options.empty()) out << " [OPTIONS]";
    if (!commands.empty()) out << " COMMAND";
    for (const CLI::Option* o : operands) out << ' ' << o->get_type_name();
    out << "\n\n";

    if (!operands.empty()) {
        out << "Operands:\n";
        for (const CLI::Option* o : operands) out << Row(o->get_type_name(), o->get_description());
        out << '\n';
    }
    // The options without a group of their own first, then each group in the
    // order in which its first option was declared.
    std::vector<std::string> groups{"Options"};
    for (const CLI::Option* o : options) {
        bool seen = false;
        for (const std::string& g : groups) seen = seen || g == o->get_group();
        // An option with an empty group never enters the list, so it gets no row below.
        if (!seen && !o->get_group().empty()) groups.push_back(o->get_group());
    }
    for (const std::string& g : groups) {
        std::string rows;
        for (const CLI::Option* o : options) {
            if (o->get_group() != g) continue;
            std::string left = o->get_name(false, true);
            if (!o->get_type_name().empty()) left += ' ' + o->get_type_name();
            rows += Row(left, o->get_description());
        }
        // "Options" is in the list from the start, so it can turn out to have no rows.
        if (!rows.empty()) out << g << ":\n" << rows << '\n';
    }
    if (!commands.empty()) {
        out << "Commands:\n";
        for (const CLI::App* c : commands) out << Row(c->get_name(), c->get_description());
        out << '\n';
    }
    if (!app->get_footer().empty()) out << app->get_footer() << '\n';
    return out.str();
}

// SPDX-License-Identifier: MIT
// The options that every comparing command shares, bound from the option
// table (run/OptionTable.h), and the operands.

#include "cli/Command.h"

namespace {

/// The help pages' titles of the groups, as every comparing command shows them.
const char* GroupTitle(TOptionGroup group) {
    switch (group) {
        case TOptionGroup::Splitting:
            return "Splitting (the window's defaults)";
        case TOptionGroup::Comparing:
            return "Comparing (all on by default; numeric wins over case-insensitive)";
        case TOptionGroup::Tolerances:
            // Shares the return after the switch, so the function gives a title on every path.
            break;
    }
    return "Numeric tolerances (none by default: numbers must be equal)";
}

}  // namespace

TSettingsOptions::TSettingsOptions() {
    // Each entry keeps a pointer to its row of the table, so the table has to outlive this object.
    for (const TSettingOption& o : SettingOptions()) given_.push_back({&o});
}

void TSettingsOptions::Add(CLI::App& Command, TOptionGroup Group, const std::string& Title) {
    for (TGiven& g : given_) {
        const TSettingOption& o = *g.Option;
        if (o.Group != Group) continue;
        const std::string name(o.Name);
        if (o.Kind == TOptionKind::Switch) {
            g.Bound = Command.add_flag(name, g.Flag, o.Help())->disable_flag_override();
            g.On = Command.add_flag(PositiveName(o), g.OnFlag, std::string(o.OnText))
                       ->disable_flag_override()
                       ->excludes(g.Bound)
                       ->group(Title);
        } else {
            g.Bound =
                Command.add_option(name, g.Text, o.Help())->type_name(std::string(o.ValueName));
        }
        g.Bound->group(Title);
    }
}

void TSettingsOptions::AddSplitting(CLI::App& Command) {
    Add(Command, TOptionGroup::Splitting, GroupTitle(TOptionGroup::Splitting));
}

void TSettingsOptions::AddComparing(CLI::App& Command, const char* Group) {
    Add(Command, TOptionGroup::Comparing, Group);
}

void TSettingsOptions::AddTolerances(CLI::App& Command) {
    Add(Command, TOptionGroup::Tolerances, GroupTitle(TOptionGroup::Tolerances));
}

void TSettingsOptions::AddAll(CLI::App& Command) {
    AddSplitting(Command);
    AddComparing(Command, GroupTitle(TOptionGroup::Comparing));
    AddTolerances(Command);
}

TCheckSettings TSettingsOptions::Settings(const TCheckSettings& Start) const {
    TCheckSettings s = Start;
    // The options with a rule last, so that the rule sees what all the others set.
    for (const bool ruled : {false, true}) {
        for (const TGiven& g : given_) {
            if (g.Bound == nullptr) continue;
            if (g.On != nullptr && g.On->count() != 0 && !ruled) s.*g.Option->Switch = true;
            if (g.Bound->count() == 0) continue;
            if ((g.Option->Needs != nullptr) != ruled) continue;
            CheckOptionRule(*g.Option, s, g.Option->Name);
            ApplyOption(*g.Option, s, g.Text);
        }
    }
    return s;
}

void TOperands::Add(CLI::App& Command, const char* Name, const char* Shown,
                    const char* Description) {
    Command.add_option(Name, Files, Description)->type_name(Shown);
}

void TOperands::Check() const {
    // Both limits are inclusive: 3 to 4 accepts three or four operands and throws on two or five.
    if (Files.size() < Min || Files.size() > Max)
        throw EUsageError{std::string("expected ") + Expected};
}

void AddQuiet(CLI::App& Command, bool& Quiet) {
    Command.add_flag("--quiet", Quiet, "no progress line")->disable_flag_override();
}

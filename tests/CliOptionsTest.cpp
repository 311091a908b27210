// SPDX-License-Identifier: MIT
// The command line's binding of the option table: each option given sets its
// own field and no other, whatever else is declared beside it.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "util/SettingsFields.h"

namespace {

/// The settings that the comparing commands' options make of Args.
TCheckSettings Parsed(std::vector<std::string> args) {
    CLI::App app;
    TSettingsOptions options;
    options.AddAll(app);
    std::reverse(args.begin(), args.end());  // as CLI11 takes them
    app.parse(args);
    return options.Settings();
}

}  // namespace

TEST(CliOptions, EachOptionGivenChangesItsOwnFieldAndNoOther) {
    EXPECT_EQ(ChangedFields(TCheckSettings{}, Parsed({})), "");
    for (const TFlipCase& c : kFlipCases) {
        const bool isSwitch = FindSettingOption(c.Name)->Kind == TOptionKind::Switch;
        const std::vector<std::string> args =
            isSwitch ? std::vector<std::string>{c.Name} : std::vector<std::string>{c.Name, c.Value};
        EXPECT_EQ(ChangedFields(TCheckSettings{}, Parsed(args)), c.Fields) << c.Name;
    }
}

TEST(CliOptions, ATolerancePutsOffNoNumericInAnyOrderBeforeItsValueIsRead) {
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } cases[] = {
        {{"--no-numeric", "--rel-tol", "1"}, "--rel-tol"},
        {{"--rel-tol", "1", "--no-numeric"}, "--rel-tol"},
        {{"--rel-tol", "1", "--abs-tol", "x", "--no-numeric"}, "--abs-tol"},
    };
    for (const auto& c : cases) {
        try {
            (void)Parsed(c.Args);
            ADD_FAILURE() << c.Message;
        } catch (const ESettingValue& e) {
            EXPECT_EQ(e.what(),
                      std::string(c.Message) + " compares numbers: it cannot go with --no-numeric");
        }
    }
}

// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ios>
#include <ostream>
#include <set>

#include "cli/Command.h"
#include "cli/Help.h"
#include "judge/Judge.h"
#include "run/Failure.h"

namespace {

/// The options of every command by whether they take a value, as the
/// commands declared them.
struct TOptionNames {
    std::set<std::string> Valued, Flags;
};

TOptionNames NamesOf(const CLI::App& app) {
    TOptionNames names;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
        for (const CLI::Option* o : command->get_options()) {
            if (o->get_positional()) continue;
            for (const std::string& name : o->get_lnames())
                (o->get_expected_max() == 0 ? names.Flags : names.Valued).insert("--" + name);
        }
    }
    return names;
}

/// The arguments as the parser wants them: "--opt VALUE" and "--opt=VALUE"
/// both become "--opt=VALUE" (a value that begins with a minus stays a value),
/// an empty value stays its own argument; a flag given a value is an error.
std::vector<std::string> Normalized(const std::vector<std::string>& args,
                                    const TOptionNames& names) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        const auto eq = a.find('=');
        const std::string name = a.substr(0, eq);
        if (eq != std::string::npos && a.rfind("--", 0) == 0) {
            if (names.Flags.count(name) != 0) throw TUsageError{name + " takes no value"};
            if (eq + 1 == a.size() && names.Valued.count(name) != 0) {
                out.push_back(name);
                out.emplace_back();
                continue;
            }
            out.push_back(a);
        } else if (names.Valued.count(a) != 0) {
            if (i + 1 == args.size()) throw TUsageError{a + " needs a value"};
            if (args[i + 1].empty()) {
                out.push_back(a);
                out.emplace_back();
            } else {
                out.push_back(a + "=" + args[i + 1]);
            }
            ++i;
        } else {
            out.push_back(a);
        }
    }
    return out;
}

int RunCommands(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool ErrIsTerminal) {
    // The first failed write ends the command (a full disk, a closed pipe).
    const std::ios::iostate mask = out.exceptions();
    out.exceptions(mask | std::ios::badbit);
    struct TRestore {
        std::ostream& Out;
        std::ios::iostate Mask;
        ~TRestore() { Out.exceptions(Mask); }
    } restore{out, mask};
    // Before anything goes to err: err may be tied to out, and a failed out
    // must not throw again.
    auto quiet = [&] { out.exceptions(mask); };

    CLI::App app{
        "Checks whether a text file matches the correct results: splits it into words "
        "and compares them, as the window Shodovač does.",
        kProgram};
    app.formatter(std::make_shared<THelpFormatter>(36));
    app.require_subcommand(1);
    app.footer(
        "A TESTED file (and the FILE of words) named - is standard input, for example\n"
        "  prog | shodovac-cli check -\n"
        "Other files must be regular files: pipes and devices named by a path are not read.\n"
        "Texts of options are UTF-8 and must be characters of Windows-1250.\n"
        "Run 'shodovac-cli COMMAND --help' for a command's options.");
    TCliContext context{out, err, ErrIsTerminal};
    SetupWords(app, context);
    SetupCompare(app, context);
    SetupCheck(app, context);
    // The judge commands parse their own arguments, as their judging systems
    // pass them: listed here, run by the judge library.
    for (const char* judge : {"validate", "testlib", "cms"})
        app.add_subcommand(judge, JudgeSummary(judge));
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        command->allow_extras();

    // The command named first names the program in a usage message.
    const CLI::App* chosen = nullptr;
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        if (!args.empty() && command->get_name() == args[0]) chosen = command;
    auto usage = [&](const std::string& message) {
        quiet();
        const std::string where = chosen ? std::string(kProgram) + " " + args[0] : kProgram;
        err << where << ": " << message << "\nRun '" << where << " --help' for more information.\n";
        return static_cast<int>(TExitCode::Failure);
    };

    try {
        if (!args.empty() && args[0] == "help") {
            // "help" and "help COMMAND" as --help.
            std::vector<std::string> h(args.begin() + 1, args.end());
            h.emplace_back("--help");
            return RunCommands(h, out, err, ErrIsTerminal);
        }
        if (args.empty()) return usage("no command given");
        if (IsJudgeCommand(args[0])) {
            // A judge command takes its arguments as its judging system
            // passes them: the judge library parses and runs it.
            quiet();
            return RunJudge(args, out, err, kProgram);
        }
        if (chosen == nullptr && args[0] != "--help" && args[0] != "-h")
            return usage("unknown command '" + args[0] + "'");
        std::vector<std::string> reversed = Normalized(args, NamesOf(app));
        std::reverse(reversed.begin(), reversed.end());
        // What a command does not know stays with it; it is told before the
        // command runs.
        app.parse_complete_callback([&] {
            for (const CLI::App* command : app.get_subcommands()) {
                std::vector<std::string> extra = command->remaining();
                // The end of the options, which the parser passes on as it is.
                extra.erase(std::remove(extra.begin(), extra.end(), "--"), extra.end());
                if (extra.empty()) continue;
                const std::string& first = extra.front();
                throw TUsageError{(first.rfind('-', 0) == 0 && first.size() > 1
                                       ? "unknown option '"
                                       : "unexpected argument '") +
                                  first + "'"};
            }
        });
        try {
            app.parse(reversed);
        } catch (const CLI::CallForHelp&) {
            const CLI::App* asked = app.get_subcommands().empty() ? &app : app.get_subcommands()[0];
            out << (asked == &app ? app.help() : asked->help(kProgram));
            return static_cast<int>(TExitCode::Ok);
        } catch (const CLI::ParseError& e) {
            return usage(e.what());
        }
        out.flush();
        return context.Status;
    } catch (const TUsageError& e) {
        return usage(e.Message);
    } catch (const ESettingValue& e) {
        return usage(e.what());
    } catch (const TFileError& e) {
        quiet();
        err << kProgram << ": " << e.Path << ": " << e.Message << '\n';
    } catch (const TRunError& e) {
        quiet();
        err << kProgram << ": " << e.Message << '\n';
    } catch (const std::ios_base::failure&) {
        quiet();
        err << kProgram << ": cannot write the output\n";
    }
    return static_cast<int>(TExitCode::Failure);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool ErrIsTerminal) {
    try {
        return RunCommands(args, out, err, ErrIsTerminal);
    } catch (...) {
        // An overflow, lack of memory, anything else: its message, never an
        // abort; also when declaring the commands failed (a parser library
        // that refuses a name).
        err << kProgram << ": " << FailureText(std::current_exception()) << '\n';
        return static_cast<int>(TExitCode::Failure);
    }
}

// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ios>
#include <ostream>
#include <set>
#include <string_view>
#include <utility>

#include "cli/Command.h"
#include "cli/Help.h"
#include "compare/text/Utf8.h"
#include "judge/Judge.h"
#include "run/Failure.h"
#include "run/Version.h"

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
            if (names.Flags.contains(name)) throw EUsageError{name + " takes no value"};
            if (eq + 1 == a.size() && names.Valued.contains(name)) {
                out.push_back(name);
                out.emplace_back();
                continue;
            }
            out.push_back(a);
        } else if (names.Valued.contains(a)) {
            if (i + 1 == args.size()) throw EUsageError{a + " needs a value"};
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

/// Makes the first failed write to Out throw (a full disk, a closed pipe) for
/// as long as it lives.
class TWriteGuard {
public:
    explicit TWriteGuard(std::ostream& out) : out_(out), mask_(out.exceptions()) {
        out_.exceptions(mask_ | std::ios::badbit);
    }
    ~TWriteGuard() { out_.exceptions(mask_); }
    TWriteGuard(const TWriteGuard&) = delete;
    TWriteGuard& operator=(const TWriteGuard&) = delete;
    /// Before anything goes to err: err may be tied to out, and a failed out
    /// must not throw again.
    void Quiet() { out_.exceptions(mask_); }

private:
    std::ostream& out_;
    std::ios::iostate mask_;
};

/// Tells on err what ended a command.
class TTeller {
public:
    /// Where: the program, or the program and the command, for usage messages.
    TTeller(std::ostream& err, TWriteGuard& guard, std::string where)
        : err_(err), guard_(guard), where_(std::move(where)) {}
    /// A problem with the command line, with a hint to use --help.
    int Usage(const std::string& message) const {
        guard_.Quiet();
        err_ << where_ << ": " << EscapedText(message, TEscape::Name) << "\nRun '" << where_
             << " --help' for more information.\n";
        return static_cast<int>(TExitCode::Failure);
    }
    /// A failure that ended the command, told by its message.
    int Failure(const std::string& message) const {
        guard_.Quiet();
        err_ << kProgram << ": " << EscapedText(message, TEscape::Name) << '\n';
        return static_cast<int>(TExitCode::Failure);
    }

private:
    std::ostream& err_;
    TWriteGuard& guard_;
    std::string where_;
};

/// Declares every command on App, each running in Context.
void DeclareCommands(CLI::App& app, TCliContext& context) {
    app.formatter(std::make_shared<THelpFormatter>());
    // The same options on every platform: on Windows too, /x is a path, not
    // an option (the commands inherit this as they are added).
    app.allow_windows_style_options(false);
    app.require_subcommand(1);
    app.set_version_flag("--version", VersionText(kProgram), "Print the version and exit");
    app.footer(
        "A TESTED file (and the FILE of words) named - is standard input, for example\n"
        "  prog | shodovac-cli check -\n"
        "Other files must be regular files: pipes and devices named by a path are not read.\n"
        "Texts of options are UTF-8 and must be characters of Windows-1250.\n"
        "Run 'shodovac-cli COMMAND --help' for a command's options.");
    SetupWords(app, context);
    SetupCompare(app, context);
    SetupCheck(app, context);
    SetupAssignment(app, context);
    // The judge commands parse their own arguments, as their judging systems
    // pass them: listed here, run by the judge library.
    for (const std::string_view judge : JudgeCommands())
        app.add_subcommand(std::string(judge), JudgeSummary(judge));
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        command->allow_extras();
}

/// Whether the first argument names one of App's commands.
bool NamesCommand(const CLI::App& app, const std::vector<std::string>& args) {
    for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; }))
        if (!args.empty() && command->get_name() == args[0]) return true;
    return false;
}

/// What a command does not know stays with it; it is told before the command
/// runs, as a usage problem.
void RefuseExtras(CLI::App& app) {
    app.parse_complete_callback([&app] {
        for (const CLI::App* command : app.get_subcommands()) {
            std::vector<std::string> extra = command->remaining();
            // The end of the options, which the parser passes on as it is.
            extra.erase(std::remove(extra.begin(), extra.end(), "--"), extra.end());
            if (extra.empty()) continue;
            const std::string& first = extra.front();
            throw EUsageError{(first.rfind('-', 0) == 0 && first.size() > 1
                                   ? "unknown option '"
                                   : "unexpected argument '") +
                              first + "'"};
        }
    });
}

/// Parses Args, which run the command they name: its status, or that of a
/// help page or of a usage problem.
int ParseAndRun(CLI::App& app, const std::vector<std::string>& args, std::ostream& out,
                const TTeller& tell, const TCliContext& context) {
    std::vector<std::string> reversed = Normalized(args, NamesOf(app));
    std::reverse(reversed.begin(), reversed.end());
    RefuseExtras(app);
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        const CLI::App* asked = app.get_subcommands().empty() ? &app : app.get_subcommands()[0];
        out << (asked == &app ? app.help() : asked->help(kProgram));
        return static_cast<int>(TExitCode::Ok);
    } catch (const CLI::CallForVersion& e) {
        out << e.what();
        out.flush();
        return static_cast<int>(TExitCode::Ok);
    } catch (const CLI::ParseError& e) {
        return tell.Usage(e.what());
    }
    out.flush();
    return context.Status;
}

int RunCommands(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool ErrIsTerminal) {
    if (!args.empty() && args[0] == "help") {
        // "help" and "help COMMAND" as --help.
        std::vector<std::string> h(args.begin() + 1, args.end());
        h.emplace_back("--help");
        return RunCommands(h, out, err, ErrIsTerminal);
    }
    TWriteGuard guard(out);
    CLI::App app{
        "Checks whether a text file matches the correct results: splits it into words "
        "and compares them, as the window Shodovač does.",
        kProgram};
    TCliContext context{out, err, ErrIsTerminal};
    DeclareCommands(app, context);
    // The command named first names the program in a usage message.
    const bool named = NamesCommand(app, args);
    const TTeller tell(err, guard, named ? std::string(kProgram) + " " + args[0] : kProgram);
    try {
        if (args.empty()) return tell.Usage("no command given");
        if (IsJudgeCommand(args[0])) {
            // A judge command takes its arguments as its judging system
            // passes them: the judge library parses and runs it.
            guard.Quiet();
            return RunJudge(args, out, err, kProgram);
        }
        if (!named && args[0] != "--help" && args[0] != "-h" && args[0] != "--version")
            return tell.Usage("unknown command '" + args[0] + "'");
        return ParseAndRun(app, args, out, tell, context);
    } catch (const EUsageError& e) {
        return tell.Usage(e.Message);
    } catch (const ESettingValue& e) {
        return tell.Usage(e.what());
    } catch (const EFileError& e) {
        return tell.Failure(e.Path + ": " + e.Message);
    } catch (const ERunError& e) {
        return tell.Failure(e.Message);
    } catch (const std::ios_base::failure&) {
        return tell.Failure("cannot write the output");
    }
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
        err << kProgram << ": "
            << EscapedText(ExceptionText(std::current_exception()), TEscape::Name) << '\n';
        return static_cast<int>(TExitCode::Failure);
    }
}

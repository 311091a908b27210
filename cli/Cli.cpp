// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include <CLI/CLI.hpp>
#include <QByteArrayView>
#include <QStringDecoder>
#include <algorithm>
#include <ios>
#include <map>
#include <ostream>
#include <set>

#include "cli/Commands.h"
#include "cli/Help.h"
#include "judge/Judge.h"
#include "compare/CodePage1250.h"
#include "main/Failure.h"

namespace {

constexpr const char* kProgram = "shodovac-cli";

/// The options that take a value, for every command: such a value is taken
/// whole, however it begins.
const std::set<std::string> kValueOptions = {"--single-delims", "--multi-delims", "--control",
                                             "--reference",     "--abs-tol",      "--rel-tol"};
/// The options that take none.
const std::set<std::string> kFlags = {"--no-ignore-empty",
                                      "--no-case-insensitive",
                                      "--no-numeric",
                                      "--string",
                                      "--count",
                                      "--explain",
                                      "--json",
                                      "--quiet",
                                      "--help"};

/// The arguments as the parser wants them: "--opt VALUE" and "--opt=VALUE"
/// both become "--opt=VALUE" (a value that begins with a minus stays a value),
/// an empty value stays its own argument; a flag given a value is an error.
std::vector<std::string> Normalized(const std::vector<std::string>& args) {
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
            if (kFlags.count(name) != 0) throw TUsageError{name + " takes no value"};
            if (eq + 1 == a.size() && kValueOptions.count(name) != 0) {
                out.push_back(name);
                out.emplace_back();
                continue;
            }
            out.push_back(a);
        } else if (kValueOptions.count(a) != 0) {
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

/// Delimiter text (UTF-8) as Windows-1250 bytes: no valid UTF-8, or a
/// character that the code page lacks, is a usage error.
std::string DelimiterBytes(const std::string& option, const std::string& value) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
    if (utf8.hasError()) throw TUsageError{option + ": the value is not valid UTF-8"};
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    if (!Cp1250HoldsAll(units))
        throw TUsageError{option + ": '" + value + "' holds a character that Windows-1250 lacks"};
    return Utf16ToCp1250(units);
}

/// A tolerance: a number that is not negative (commas read as points).
TExtended ToleranceValue(const std::string& option, const std::string& value) {
    const TWordNumber n = WordToNumber(value);
    if (n.Kind != TWordNumber::Number || (n.Value.Negative() && !n.Value.IsZero()))
        throw TUsageError{option + " takes a number that is not negative, not '" + value + "'"};
    return n.Value;
}

/// The option texts as given, before they are checked and converted.
struct TRawOptions {
    std::string Single, Multi, Control = "multi", AbsTol, RelTol;
    bool NoIgnoreEmpty = false, NoCaseInsensitive = false, NoNumeric = false;
};

void AddSplitting(CLI::App* cmd, TRawOptions& raw) {
    const char* group = "Splitting (the window's defaults)";
    cmd->add_option("--single-delims", raw.Single,
                    "single delimiters: each one starts a new word (default \";\")")
        ->type_name("STR")
        ->group(group);
    cmd->add_option("--multi-delims", raw.Multi,
                    "multiple delimiters: a run separates once (default \" \")")
        ->type_name("STR")
        ->group(group);
    cmd->add_option("--control", raw.Control,
                    "class of control bytes, line ends included (default multi)")
        ->type_name("ordinary|single|multi")
        ->group(group);
}

void AddComparing(CLI::App* cmd, TRawOptions& raw, const char* group) {
    cmd->add_flag("--no-ignore-empty", raw.NoIgnoreEmpty, "empty words take part in the comparison")
        ->group(group)
        ->disable_flag_override();
    cmd->add_flag("--no-case-insensitive", raw.NoCaseInsensitive, "letter case counts")
        ->group(group)
        ->disable_flag_override();
    cmd->add_flag("--no-numeric", raw.NoNumeric, "words are not compared as numbers")
        ->group(group)
        ->disable_flag_override();
}

void AddTolerances(CLI::App* cmd, TRawOptions& raw) {
    const char* group = "Numeric tolerances (none by default: numbers must be equal)";
    cmd->add_option("--abs-tol", raw.AbsTol,
                    "numbers count as equal when |tested - reference| <= E")
        ->type_name("E")
        ->group(group);
    cmd->add_option("--rel-tol", raw.RelTol, "... or when |tested - reference| <= E * |reference|")
        ->type_name("E")
        ->group(group);
}

/// The options of every command that compares: splitting, comparing, tolerances.
void AddCheckOptions(CLI::App* cmd, TRawOptions& raw) {
    AddSplitting(cmd, raw);
    AddComparing(cmd, raw, "Comparing (all on by default; numeric wins over case-insensitive)");
    AddTolerances(cmd, raw);
}

/// Checks and converts the raw texts into o.
void Finish(const TRawOptions& raw, CLI::App* cmd, TCliOptions& o) {
    if (cmd->count("--single-delims") != 0)
        o.SingleDelims = DelimiterBytes("--single-delims", raw.Single);
    if (cmd->count("--multi-delims") != 0)
        o.MultiDelims = DelimiterBytes("--multi-delims", raw.Multi);
    static const std::map<std::string, TCharClass> classes = {
        {"ordinary", ccOrdinary}, {"single", ccSingleDelim}, {"multi", ccMultiDelim}};
    const auto cls = classes.find(raw.Control);
    if (cls == classes.end())
        throw TUsageError{"--control takes ordinary, single or multi, not '" + raw.Control + "'"};
    o.Control = cls->second;
    o.IgnoreEmpty = !raw.NoIgnoreEmpty;
    o.CaseInsensitive = !raw.NoCaseInsensitive;
    o.Numeric = !raw.NoNumeric;
    const bool abs =
        cmd->get_option_no_throw("--abs-tol") != nullptr && cmd->count("--abs-tol") != 0;
    const bool rel =
        cmd->get_option_no_throw("--rel-tol") != nullptr && cmd->count("--rel-tol") != 0;
    if (abs || rel) {
        if (!o.Numeric)
            throw TUsageError{std::string(abs ? "--abs-tol" : "--rel-tol") +
                              " compares numbers: it cannot go with --no-numeric"};
        TTolerance t;
        if (abs) t.Abs = ToleranceValue("--abs-tol", raw.AbsTol);
        if (rel) t.Rel = ToleranceValue("--rel-tol", raw.RelTol);
        o.Tolerance = t;
    }
}

/// One command: its parser and what runs it.
struct TCommand {
    CLI::App* App;
    int (*Run)(const TCliOptions&, std::ostream&, std::ostream&);
    int UsageStatus;  ///< the exit status of bad usage
    std::size_t MinFiles, MaxFiles;
    const char* Operands;  ///< what the command takes, for the message when the count is wrong
};

}  // namespace

namespace {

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
    app.require_subcommand(1);
    app.footer(
        "A TESTED file (and the FILE of words) named - is standard input, for example\n"
        "  prog | shodovac-cli check -\n"
        "Other files must be regular files: pipes and devices named by a path are not read.\n"
        "Texts of options are UTF-8 and must be characters of Windows-1250.\n"
        "Run 'shodovac-cli COMMAND --help' for a command's options.");
    app.formatter(std::make_shared<THelpFormatter>(36));

    TCliOptions o;
    TRawOptions raw;
    std::vector<TCommand> commands;

    auto* words = app.add_subcommand("words", "print FILE's word count, then each word on a line");
    AddSplitting(words, raw);
    AddComparing(words, raw, "Comparing (accepted; words does not compare)");
    words
        ->add_flag("--string", o.FromString, "split FILE's bytes as one string, not as a text file")
        ->disable_flag_override();
    words->add_flag("--count", o.CountOnly, "print only the word count")->disable_flag_override();
    words->add_flag("--quiet", o.Quiet, "no progress line")->disable_flag_override();
    words->add_option("FILE", o.Files, "the file (- for standard input)")
        ->required()
        ->type_name("FILE");
    words->footer(
        "Each byte is printed unambiguously: 0x20 to 0x7E as themselves but the backslash (\\\\),\n"
        "every other byte as \\xHH. Exit status: 0 done, 2 the file cannot be loaded or bad "
        "usage.");
    commands.push_back({words, RunWords, 2, 1, 1, "exactly one FILE"});

    auto* compare = app.add_subcommand(
        "compare",
        "print -1 when the word lists of TESTED and REFERENCE match, else the number "
        "of leading pairs that matched");
    AddCheckOptions(compare, raw);
    compare->add_flag("--quiet", o.Quiet, "no progress line")->disable_flag_override();
    compare
        ->add_option("TESTED_REFERENCE", o.Files,
                     "the tested file (- for standard input) and the reference file")
        ->required()
        ->type_name("TESTED REFERENCE");
    compare->footer("Exit status: 0 the lists match, 1 they differ, 2 an error or bad usage.");
    commands.push_back({compare, RunCompare, 2, 2, 2, "TESTED and REFERENCE"});

    auto* check = app.add_subcommand(
        "check",
        "check each TESTED file against the reference results as the window's compare "
        "button does: log lines and verdict on stdout, the run's error messages on stderr");
    AddCheckOptions(check, raw);
    check
        ->add_option("--reference", o.References,
                     "a reference result instead of the built-in ones, split with the options "
                     "above and named by its path; repeatable")
        ->type_name("FILE")
        ->allow_extra_args(false);
    check
        ->add_flag("--explain", o.Explain,
                   "after each file, one line per reference result it does not match: where "
                   "the comparison stopped and why")
        ->disable_flag_override();
    check->add_flag("--json", o.Json, "one JSON object per tested file and line instead of text")
        ->disable_flag_override();
    check->add_flag("--quiet", o.Quiet, "no progress line")->disable_flag_override();
    check->add_option("TESTED", o.Files, "the tested files (- for standard input)")
        ->required()
        ->type_name("TESTED...");
    check->footer(
        "The built-in results (\"Řešení 1\": 12 -8, \"Řešení 2\": -8 12) are always split with\n"
        "the window's start-up settings. Exit status: 0 every file matched a result, 1 some\n"
        "file matched none, 2 an error: bad usage, a file that cannot be loaded or that\n"
        "changed while it was read, an I/O error, an overflow (the other files are still "
        "checked).");
    commands.push_back({check, RunCheck, 2, 1, SIZE_MAX, "at least one TESTED file"});

    // The judge commands parse their own arguments, as their judging systems
    // pass them: listed here, run by the judge library.
    for (const char* judge : {"validate", "testlib", "cms"})
        app.add_subcommand(judge, JudgeSummary(judge));

    // The command named first decides how bad usage ends.
    const TCommand* chosen = nullptr;
    if (!args.empty()) {
        for (const TCommand& c : commands)
            if (c.App->get_name() == args[0]) chosen = &c;
    }
    auto usage = [&](const std::string& message) {
        quiet();
        const std::string where = chosen ? std::string(kProgram) + " " + args[0] : kProgram;
        err << where << ": " << message << "\nRun '" << where << " --help' for more information.\n";
        return chosen ? chosen->UsageStatus : static_cast<int>(TExitCode::Failure);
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
            quiet();
            return RunJudge(args, out, err, kProgram);
        }
        if (chosen == nullptr && args[0] != "--help" && args[0] != "-h")
            return usage("unknown command '" + args[0] + "'");
        std::vector<std::string> reversed = Normalized(args);
        std::reverse(reversed.begin(), reversed.end());
        try {
            app.parse(reversed);
        } catch (const CLI::CallForHelp&) {
            const CLI::App* asked = app.get_subcommands().empty() ? &app : app.get_subcommands()[0];
            out << (asked == &app ? app.help() : asked->help(kProgram));
            return static_cast<int>(TExitCode::Ok);
        } catch (const CLI::RequiredError& e) {
            // A missing operand: told as the count check tells it.
            if (chosen != nullptr && app.get_subcommands().size() == 1 &&
                std::string(e.what()).find(" is required") != std::string::npos)
                return usage(std::string("expected ") + chosen->Operands);
            return usage(e.what());
        } catch (const CLI::ExtrasError& e) {
            // "The following argument(s) was/were not expected: X ..."
            std::string what = e.what();
            what = what.substr(what.find(": ") + 2);
            const std::string first = what.substr(0, what.find(' '));
            return usage((first.rfind("-", 0) == 0 && first.size() > 1 ? "unknown option '"
                                                                       : "unexpected argument '") +
                         first + "'");
        } catch (const CLI::ParseError& e) {
            return usage(e.what());
        }
        const CLI::App* ran = app.get_subcommands()[0];
        for (const TCommand& c : commands) {
            if (c.App != ran) continue;
            chosen = &c;
            if (o.Files.size() < c.MinFiles || o.Files.size() > c.MaxFiles)
                return usage(std::string("expected ") + c.Operands);
            Finish(raw, c.App, o);
            if (ErrIsTerminal && !o.Quiet && !o.Json) o.Progress = &err;
            const int status = c.Run(o, out, err);
            out.flush();
            return status;
        }
        return usage("no command given");
    } catch (const TUsageError& e) {
        return usage(e.Message);
    } catch (const TFileError& e) {
        quiet();
        err << kProgram << ": " << e.Path << ": " << e.Message << '\n';
    } catch (const std::ios_base::failure&) {
        quiet();
        err << kProgram << ": cannot write the output\n";
    } catch (...) {
        // An overflow, lack of memory, anything else: its message, never an abort.
        quiet();
        err << kProgram << ": " << FailureText(std::current_exception()).toStdString() << '\n';
    }
    return static_cast<int>(TExitCode::Failure);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool ErrIsTerminal) {
    try {
        return RunCommands(args, out, err, ErrIsTerminal);
    } catch (...) {
        // Declaring the commands failed (a parser library that refuses a
        // name): a message and status 2 like any other failure, never an abort.
        err << kProgram << ": " << FailureText(std::current_exception()).toStdString() << '\n';
        return static_cast<int>(TExitCode::Failure);
    }
}

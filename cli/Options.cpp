// SPDX-License-Identifier: MIT
// The options that every comparing command shares, declared once, and the
// operands; the defaults that the help shows come from the settings type.

#include <QByteArray>
#include <QFile>
#include <array>
#include <ostream>
#include <utility>

#include "cli/Command.h"
#include "cli/Progress.h"
#include "compare/CodePage1250.h"
#include "compare/FileSource.h"
#include "compare/Utf8.h"

namespace {

/// The names of the control characters' classes, as --control takes them.
constexpr std::array<std::pair<const char*, TCharClass>, 3> kControlNames = {
    {{"ordinary", ccOrdinary}, {"single", ccSingleDelim}, {"multi", ccMultiDelim}}};

const char* ControlName(TCharClass c) {
    for (const auto& [name, cls] : kControlNames)
        if (cls == c) return name;
    return "";
}

/// A delimiter set as the help shows it: its text between double quotes.
std::string Shown(const std::string& codePageBytes) {
    return "\"" + Cp1250ToUtf8(codePageBytes) + "\"";
}

/// Delimiter text (UTF-8) as Windows-1250 bytes: no valid UTF-8, or a
/// character that the code page lacks, is a usage error.
std::string DelimiterBytes(const std::string& option, const std::string& value) {
    const std::optional<std::u16string> units = Utf8ToUtf16(value);
    if (!units) throw TUsageError{option + ": the value is not valid UTF-8"};
    if (!Cp1250HoldsAll(*units))
        throw TUsageError{option + ": '" + value + "' holds a character that Windows-1250 lacks"};
    return Utf16ToCp1250(*units);
}

/// A tolerance: a number that is not negative (commas read as points).
TExtended ToleranceValue(const std::string& option, const std::string& value) {
    const TWordNumber n = WordToNumber(value);
    if (n.Kind != TWordNumber::Number || (n.Value.Negative() && !n.Value.IsZero()))
        throw TUsageError{option + " takes a number that is not negative, not '" + value + "'"};
    return n.Value;
}

bool Given(const CLI::Option* option) {
    return option != nullptr && option->count() != 0;
}

}  // namespace

void TSettingsOptions::AddSplitting(CLI::App& Command) {
    const TCheckSettings defaults;
    controlText_ = ControlName(defaults.ControlClass);
    const char* group = "Splitting (the window's defaults)";
    single_ = Command
                  .add_option("--single-delims", singleText_,
                              "single delimiters: each one starts a new word (default " +
                                  Shown(defaults.SingleDelims) + ")")
                  ->type_name("STR")
                  ->group(group);
    multi_ = Command
                 .add_option("--multi-delims", multiText_,
                             "multiple delimiters: a run separates once (default " +
                                 Shown(defaults.MultiDelims) + ")")
                 ->type_name("STR")
                 ->group(group);
    Command
        .add_option("--control", controlText_,
                    std::string("class of control bytes, line ends included (default ") +
                        ControlName(defaults.ControlClass) + ")")
        ->type_name("ordinary|single|multi")
        ->group(group);
}

void TSettingsOptions::AddComparing(CLI::App& Command, const char* Group) {
    Command
        .add_flag("--no-ignore-empty", noIgnoreEmpty_, "empty words take part in the comparison")
        ->group(Group)
        ->disable_flag_override();
    Command.add_flag("--no-case-insensitive", noCaseInsensitive_, "letter case counts")
        ->group(Group)
        ->disable_flag_override();
    Command.add_flag("--no-numeric", noNumeric_, "words are not compared as numbers")
        ->group(Group)
        ->disable_flag_override();
}

void TSettingsOptions::AddTolerances(CLI::App& Command) {
    const char* group = "Numeric tolerances (none by default: numbers must be equal)";
    absTol_ = Command
                  .add_option("--abs-tol", absText_,
                              "numbers count as equal when |tested - reference| <= E")
                  ->type_name("E")
                  ->group(group);
    relTol_ = Command
                  .add_option("--rel-tol", relText_,
                              "... or when |tested - reference| <= E * |reference|")
                  ->type_name("E")
                  ->group(group);
}

void TSettingsOptions::AddAll(CLI::App& Command) {
    AddSplitting(Command);
    AddComparing(Command, "Comparing (all on by default; numeric wins over case-insensitive)");
    AddTolerances(Command);
}

TCheckSettings TSettingsOptions::Settings() const {
    TCheckSettings s;
    if (Given(single_)) s.SingleDelims = DelimiterBytes("--single-delims", singleText_);
    if (Given(multi_)) s.MultiDelims = DelimiterBytes("--multi-delims", multiText_);
    bool known = false;
    for (const auto& [name, cls] : kControlNames) {
        if (controlText_ != name) continue;
        s.ControlClass = cls;
        known = true;
    }
    if (!known)
        throw TUsageError{"--control takes ordinary, single or multi, not '" + controlText_ + "'"};
    s.IgnoreEmpty = s.IgnoreEmpty && !noIgnoreEmpty_;
    s.CaseInsensitive = s.CaseInsensitive && !noCaseInsensitive_;
    s.Numeric = s.Numeric && !noNumeric_;
    const bool abs = Given(absTol_);
    const bool rel = Given(relTol_);
    if (abs || rel) {
        if (!s.Numeric)
            throw TUsageError{std::string(abs ? "--abs-tol" : "--rel-tol") +
                              " compares numbers: it cannot go with --no-numeric"};
        TTolerance t;
        if (abs) t.Abs = ToleranceValue("--abs-tol", absText_);
        if (rel) t.Rel = ToleranceValue("--rel-tol", relText_);
        s.Tolerance = t;
    }
    return s;
}

void TOperands::Add(CLI::App& Command, const char* Name, const char* Shown,
                    const char* Description) {
    Command.add_option(Name, Files, Description)->type_name(Shown);
}

void TOperands::Check() const {
    if (Files.size() < Min || Files.size() > Max)
        throw TUsageError{std::string("expected ") + Expected};
}

CLI::Option* AddQuiet(CLI::App& Command, bool& Quiet) {
    return Command.add_flag("--quiet", Quiet, "no progress line")->disable_flag_override();
}

std::string PathText(const std::string& native) {
    return QFile::decodeName(QByteArray(native.data(), static_cast<qsizetype>(native.size())))
        .toUtf8()
        .toStdString();
}

TTestedFile OpenTested(const std::string& Path, std::ostream* Progress) {
    TTestedFile tested{{Path, PathText(Path)}, nullptr, 0};
    tested.Source = Path == "-" ? OpenStandardInput(&tested.OpenError)
                                : OpenRegularFile(Path, &tested.OpenError);
    if (tested.Source && Progress != nullptr)
        tested.Source = std::make_unique<TProgressSource>(std::move(tested.Source), *Progress);
    return tested;
}

std::string WithReason(const std::string& Message, int OsError) {
    return OsError != 0 ? Message + ": " + OsErrorText(OsError) : Message;
}

int CannotLoad(std::ostream& Err, const std::string& Path, int Error) {
    Err << "shodovac-cli: cannot load file '" << Path << "'";
    if (Error != 0) Err << ": " << OsErrorText(Error);
    Err << '\n';
    return static_cast<int>(TExitCode::Failure);
}

int ChangedWhileRead(std::ostream& Out, std::ostream& Err, const std::string& Path) {
    Out.flush();
    Err << "shodovac-cli: " << Path << ": warning: the file changed while it was read\n";
    return static_cast<int>(TExitCode::Failure);
}

// SPDX-License-Identifier: MIT
// The options that every comparing command shares, declared once, and the
// operands; the defaults that the help shows come from the settings type.

#include <QByteArray>
#include <QFile>
#include <ostream>
#include <utility>

#include "cli/Command.h"
#include "cli/Progress.h"
#include "compare/files/FileSource.h"

namespace {

bool Given(const CLI::Option* option) {
    return option != nullptr && option->count() != 0;
}

}  // namespace

void TSettingsOptions::AddSplitting(CLI::App& Command) {
    controlText_ = ControlClassName(TCheckSettings{}.ControlClass);
    const char* group = "Splitting (the window's defaults)";
    std::string* values[] = {&singleText_, &multiText_, &controlText_};
    CLI::Option** bound[] = {&single_, &multi_, &control_};
    const std::vector<TSettingOption> options = SplittingOptions();
    for (std::size_t k = 0; k < options.size(); ++k)
        *bound[k] = Command.add_option(options[k].Name, *values[k], options[k].Text)
                        ->type_name(options[k].Value)
                        ->group(group);
}

void TSettingsOptions::AddComparing(CLI::App& Command, const char* Group) {
    bool* flags[] = {&noIgnoreEmpty_, &noCaseInsensitive_, &noNumeric_};
    const std::vector<TSettingOption> options = ComparingOptions();
    for (std::size_t k = 0; k < options.size(); ++k)
        Command.add_flag(options[k].Name, *flags[k], options[k].Text)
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
    s.ControlClass = ControlClassNamed("--control", controlText_);
    s.IgnoreEmpty = s.IgnoreEmpty && !noIgnoreEmpty_;
    s.CaseInsensitive = s.CaseInsensitive && !noCaseInsensitive_;
    s.Numeric = s.Numeric && !noNumeric_;
    const bool abs = Given(absTol_);
    const bool rel = Given(relTol_);
    if (abs || rel) {
        if (!s.Numeric)
            throw EUsageError{std::string(abs ? "--abs-tol" : "--rel-tol") +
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
        throw EUsageError{std::string("expected ") + Expected};
}

void AddQuiet(CLI::App& Command, bool& Quiet) {
    Command.add_flag("--quiet", Quiet, "no progress line")->disable_flag_override();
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

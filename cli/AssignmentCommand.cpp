// SPDX-License-Identifier: MIT
// assignment --check: an assignment file validated for its teacher, with
// each result's word count, as a check would split it.

#include <memory>
#include <ostream>
#include <variant>

#include "cli/Command.h"
#include "compare/files/FileSource.h"
#include "compare/files/InOutError.h"
#include "run/Presentation.h"

TAssignment ReadAssignmentOrFail(const std::string& Path) {
    auto read = ReadAssignment({Path, PathText(Path)});
    if (const auto* e = std::get_if<TAssignmentError>(&read))
        throw ERunError{AssignmentErrorText(*e, TTextLanguage::English)};
    return std::get<TAssignment>(std::move(read));
}

namespace {

struct TAssignmentOptions {
    std::string Check;
};

/// The words of a file result as a check reads it, without storing them.
std::int64_t CountFileWords(const TAssignment& a, const TAssignmentResult& r) {
    int error = 0;
    std::unique_ptr<TByteSource> source = OpenRegularFile(r.File.Native, &error);
    const auto fail = [&r](int Error) {
        return ERunError{r.File.Display + ": " + WithReason(CannotLoadReferenceText(), Error)};
    };
    if (!source) throw fail(error);
    TWordReader reader(a.Settings.Split(), TTextMode::File, *source);
    const std::int64_t count = reader.CountRest();
    if (reader.End() == TReadEnd::LineFailed || reader.End() == TReadEnd::EndTestFailed ||
        reader.End() == TReadEnd::CloseFailed)
        throw fail(reader.OsError());
    return count;
}

int RunAssignment(const TAssignmentOptions& o, TCliContext& c) {
    if (o.Check.empty()) throw EUsageError{"expected --check FILE"};
    const TAssignment a = ReadAssignmentOrFail(o.Check);
    TTLArray texts;
    AddAssignmentTexts(texts, a, a.Settings);
    c.Out << PathText(o.Check) << ": "
          << (a.Name.empty() ? std::string("an assignment") : '"' + a.Name + '"') << ", "
          << a.Results.size() << (a.Results.size() == 1 ? " result" : " results") << '\n';
    std::size_t text = 0;
    for (const TAssignmentResult& r : a.Results) {
        const std::int64_t words = r.IsFile ? CountFileWords(a, r) : texts.Lists[text++].Count();
        c.Out << "  \"" << r.Name << "\": " << words << (words == 1 ? " word" : " words")
              << (r.IsFile ? ", file " + r.File.Display : std::string(", text")) << '\n';
    }
    c.Out.flush();
    return static_cast<int>(TExitCode::Ok);
}

}  // namespace

void SetupAssignment(CLI::App& App, TCliContext& Context) {
    auto o = std::make_shared<TAssignmentOptions>();
    CLI::App* cmd = App.add_subcommand(
        "assignment", "check an assignment file (*.shodovac) and list its results");
    cmd->add_option("--check", o->Check,
                    "the assignment file: read it as check --assignment does, then print its "
                    "name and each result with its word count")
        ->type_name("FILE");
    cmd->footer(
        "The words are counted as a check splits them, with the assignment's settings\n"
        "(docs/assignments.md describes the file). Exit status: 0 the assignment can be used,\n"
        "2 it cannot (the message names the file, line and column, and what was expected)\n"
        "or bad usage.");
    cmd->callback([o, &Context] { Context.Status = RunAssignment(*o, Context); });
}

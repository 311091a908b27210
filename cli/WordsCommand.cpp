// SPDX-License-Identifier: MIT
// words: a file's word count, then each word on a line.

#include <optional>
#include <ostream>

#include "cli/Command.h"
#include "cli/Spool.h"
#include "compare/files/FileSource.h"
#include "compare/files/InOutError.h"

namespace {

/// The I/O error of a reading that ended in one: its end-of-file test or its close failed.
void RaiseIoError(const TWordReader& reader) {
    // LineFailed is left to RunWords, which reads it differently in its two passes: cannot load in
    // the first, changed in the second.
    if (reader.End() == TReadEnd::EndTestFailed || reader.End() == TReadEnd::CloseFailed)
        throw EInOutError::FromOsError(reader.OsError());
}

struct TWordsOptions {
    TSettingsOptions Settings;
    TOperands Operands{{}, 1, 1, "exactly one FILE"};
    bool FromString = false;
    bool CountOnly = false;
    bool Quiet = false;
};

int RunWords(const TWordsOptions& o, TCliContext& c) {
    std::ostream& out = c.Out;
    std::ostream& err = c.Err;
    o.Operands.Check();
    const TCheckSettings settings = o.Settings.Settings();
    const std::string& path = o.Operands.Files.at(0);
    const TSplitSettings split = settings.Split();
    const TTextMode mode = o.FromString ? TTextMode::String : TTextMode::File;
    // The line is drawn on the error stream, so it needs a terminal there, and --quiet turns it
    // off.
    std::ostream* progress = c.ErrIsTerminal && !o.Quiet ? &err : nullptr;
    try {
        // The count comes first: the file is counted, then read again for
        // its words (standard input through a temporary copy).
        TTestedFile tested = OpenTested(path, progress);
        if (!tested.Source) return CannotLoad(err, path, tested.OpenError);
        std::unique_ptr<TByteSource> source = std::move(tested.Source);
        std::optional<TSpool> spool;
        // Standard input cannot be opened a second time, so it is copied first; with --count one
        // reading is enough and no copy is made.
        if (path == "-" && !o.CountOnly) {
            spool.emplace(path, *source);
            // The spool has read the old source to its end by now, so it can be replaced. The
            // progress line went with that copying; the count from the spool shows none.
            source = spool->Open();
        }
        TWordReader counter(split, mode, *source);
        // This reads the source to its end, so the whole count is known before a word is printed.
        const std::int64_t count = counter.CountRest();
        RaiseIoError(counter);
        if (counter.End() == TReadEnd::LineFailed) return CannotLoad(err, path, counter.OsError());
        out << count << '\n';
        // Tested after the count is printed: a changed file still shows its count, then the
        // warning and the failure status.
        if (source->Changed()) return ChangedWhileRead(out, err, path);
        if (!o.CountOnly) {
            int error = 0;
            // A named file is opened afresh and without a progress line, which would mix with the
            // words being printed.
            const auto again = spool ? spool->Open() : OpenRegularFile(path, &error);
            if (!again) return CannotLoad(err, path, error);
            TWordReader reader(split, mode, *again);
            // A word may arrive in several pieces, and only the last one ends the line: "ab" then
            // "cd" with Last set prints abcd on one line.
            for (TPiece p; reader.Next(p);) {
                out << EscapeWord(p.Bytes);
                if (p.Last) out << '\n';
            }
            RaiseIoError(reader);
            // The first pass got through, so a line failure or another count now means that the
            // file is no longer the same. If 5 was printed and this pass finds 4 words, the
            // warning follows those words.
            if (reader.End() == TReadEnd::LineFailed || reader.Count() != count || again->Changed())
                return ChangedWhileRead(out, err, path);
        }
    } catch (const EInOutError& e) {
        // The readers' errors carry no file name; it is added here for both passes.
        throw EFileError{path, WithReason(e.what(), e.OsError())};
    }
    out.flush();
    return static_cast<int>(TExitCode::Ok);
}

}  // namespace

void SetupWords(CLI::App& App, TCliContext& Context) {
    auto o = std::make_shared<TWordsOptions>();
    CLI::App* cmd =
        App.add_subcommand("words", "print FILE's word count, then each word on a line");
    o->Settings.AddSplitting(*cmd);
    o->Settings.AddComparing(*cmd, "Comparing (accepted; words does not compare)");
    cmd->add_flag("--string", o->FromString, "split FILE's bytes as one string, not as a text file")
        ->disable_flag_override();
    cmd->add_flag("--count", o->CountOnly, "print only the word count")->disable_flag_override();
    AddQuiet(*cmd, o->Quiet);
    o->Operands.Add(*cmd, "FILE", "FILE", "the file (- for standard input)");
    cmd->footer(
        "Each byte is printed unambiguously: 0x20 to 0x7E as themselves but the backslash (\\\\),\n"
        "every other byte as \\xHH. Exit status: 0 done, 2 the file cannot be loaded or bad "
        "usage.");
    // The callback's copy of o keeps alive the options that the flags write into after SetupWords
    // has returned. Context is held by reference and must outlive the parsing.
    cmd->callback([o, &Context] { Context.Status = RunWords(*o, Context); });
}

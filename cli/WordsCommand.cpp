// SPDX-License-Identifier: MIT
// words: a file's word count, then each word on a line.

#include <cerrno>
#include <cstdio>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/Command.h"
#include "compare/FileSource.h"
#include "compare/InOutError.h"

namespace {

struct TWordsOptions {
    TSettingsOptions Settings;
    TOperands Operands{{}, 1, 1, "exactly one FILE"};
    bool FromString = false;
    bool CountOnly = false;
    bool Quiet = false;
};

/// A temporary file read from its start at each Open: standard input kept
/// for a second reading.
class TSpool {
public:
    explicit TSpool(const std::string& path) : file_(std::tmpfile()) {
        if (!file_) throw TFileError{path, "cannot make a temporary file"};
        const auto in = OpenStandardInput();
        std::vector<char> buf(1 << 16);
        for (;;) {
            const std::ptrdiff_t r = in->Read(buf.data(), buf.size());
            if (r < 0)
                throw TFileError{path, EInOutError::FromOsError(static_cast<int>(-r)).what()};
            if (r == 0) break;
            if (std::fwrite(buf.data(), 1, static_cast<std::size_t>(r), file_.get()) !=
                static_cast<std::size_t>(r))
                throw TFileError{path, "cannot write a temporary file"};
        }
    }

    std::unique_ptr<TByteSource> Open() {
        std::rewind(file_.get());
        return std::make_unique<TSource>(file_.get());
    }

private:
    class TSource final : public TByteSource {
    public:
        explicit TSource(std::FILE* f) : f_(f) {}
        std::ptrdiff_t Read(char* buf, std::size_t n) override {
            const std::size_t r = std::fread(buf, 1, n, f_);
            if (r == 0 && std::ferror(f_)) return -EIO;
            return static_cast<std::ptrdiff_t>(r);
        }
        int Close() override { return 0; }

    private:
        std::FILE* f_;
    };
    struct TCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, TCloser> file_;
};

int RunWords(const TWordsOptions& o, TCliContext& c) {
    std::ostream& out = c.Out;
    std::ostream& err = c.Err;
    o.Operands.Check();
    const TCheckSettings settings = o.Settings.Settings();
    const std::string& path = o.Operands.Files.at(0);
    const TSplitSettings split = settings.Split();
    const TTextMode mode = o.FromString ? TTextMode::String : TTextMode::File;
    std::ostream* progress = c.ErrIsTerminal && !o.Quiet ? &err : nullptr;
    try {
        // The count comes first: the file is counted, then read again for
        // its words (standard input through a temporary copy).
        std::optional<TSpool> spool;
        if (path == "-" && !o.CountOnly) spool.emplace(path);
        const auto source = spool ? spool->Open() : OpenTested(path, progress).Source;
        if (!source) return CannotLoad(err, path);
        bool failed = false;
        const std::int64_t count = CountWords(split, mode, *source, &failed);
        if (failed) return CannotLoad(err, path);
        out << count << '\n';
        if (source->SizeChanged()) return ChangedWhileRead(out, err, path);
        if (!o.CountOnly) {
            const auto again = spool ? spool->Open() : OpenRegularFile(path);
            if (!again) return CannotLoad(err, path);
            TWordReader reader(split, mode, *again);
            for (std::string_view w; reader.Next(w);) out << EscapeWord(w) << '\n';
            if (reader.Failed() || reader.Count() != count || again->SizeChanged())
                return ChangedWhileRead(out, err, path);
        }
    } catch (const EInOutError& e) {
        throw TFileError{path, e.what()};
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
    cmd->callback([o, &Context] { Context.Status = RunWords(*o, Context); });
}

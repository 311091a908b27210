#include "cli/Cli.h"

#include <QString>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "cli/Check.h"
#include "compare/Extended.h"
#include "compare/FileSource.h"
#include "compare/StreamCompare.h"
#include "main/CodePage.h"
#include "main/Failure.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: shodovac-cli COMMAND [OPTIONS] FILE...\n"
    "\n"
    "Commands:\n"
    "  words [OPTIONS] FILE             print FILE's word count, then each word on a line\n"
    "  compare [OPTIONS] TESTED REFERENCE\n"
    "                                   print -1 when the word lists match, else the\n"
    "                                   number of leading pairs that matched\n"
    "  check [OPTIONS] TESTED...        check each TESTED file against the reference\n"
    "                                   results as the window's compare button does:\n"
    "                                   log lines and verdict on stdout, the run's\n"
    "                                   error messages on stderr\n"
    "\n"
    "Splitting (the window's defaults):\n"
    "  --single-delims STR      single delimiters, each starts a new word (default \";\")\n"
    "  --multi-delims STR       multiple delimiters, a run separates once (default \" \")\n"
    "  --control ordinary|single|multi\n"
    "                           class of control bytes, line ends included (default multi)\n"
    "Comparing (all on by default; numeric wins over case-insensitive):\n"
    "  --no-ignore-empty        empty words take part in the comparison\n"
    "  --no-case-insensitive    letter case counts\n"
    "  --no-numeric             words are not compared as numbers\n"
    "words only:\n"
    "  --string                 split FILE's bytes as one string, not as a text file\n"
    "  --count                  print only the word count\n"
    "check only:\n"
    "  --reference FILE         a reference result instead of the built-in ones, split\n"
    "                           with the options above and named by its path; repeatable\n"
    "  --explain                after each file, one line per reference result it does\n"
    "                           not match: where the comparison stopped and why\n"
    "  --json                   one JSON object per tested file and line instead of text\n"
    "The built-in results (\"Řešení 1\": 12 -8, \"Řešení 2\": -8 12) are always split\n"
    "with the window's start-up settings.\n"
    "\n"
    "A TESTED file (and the FILE of words) named - is standard input, for example\n"
    "  prog | shodovac-cli check -\n"
    "Other files must be regular files: pipes and devices named by a path are not\n"
    "read.\n"
    "Values may be given as --opt VALUE or --opt=VALUE; texts are converted to\n"
    "Windows-1250. Exit status: 0 success or match (check: every file matched a\n"
    "result), 1 no match (check: some file matched none), 2 error or bad usage (check:\n"
    "an I/O error, overflow or lack of memory stopped a run; the other files are\n"
    "still checked).\n"
    "  --help                   print this help\n";

struct TUsageError {
    std::string Message;
};

/// A failure that belongs to one file: its path goes into the message.
struct TFileError {
    std::string Path;
    std::string Message;
};

/// --help among the options (never a value: an option's value is taken whole).
struct THelpRequest {};

/// Option text from the user's encoding (UTF-8) to the program's code page.
std::string OptionBytes(const std::string& value) {
    return ToCodePage(QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size())));
}

TCharClass ParseControl(const std::string& v) {
    if (v == "ordinary") return ccOrdinary;
    if (v == "single") return ccSingleDelim;
    if (v == "multi") return ccMultiDelim;
    throw TUsageError{"--control takes ordinary, single or multi, not '" + v + "'"};
}

enum class TCommand { Words, Compare, Check };

TCliOptions ParseOptions(TCommand cmd, const std::vector<std::string>& args, std::size_t first) {
    TCliOptions o;
    bool operandsOnly = false;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (operandsOnly || a.size() < 2 || a[0] != '-') {
            o.Files.push_back(a);
            continue;
        }
        if (a == "--") {
            operandsOnly = true;
            continue;
        }
        if (a == "--help") throw THelpRequest{};
        std::string name = a;
        std::optional<std::string> inlineValue;
        if (const auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
            name = a.substr(0, eq);
            inlineValue = a.substr(eq + 1);
        }
        // The value may begin with a minus sign: the next argument is taken whole.
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw TUsageError{name + " needs a value"};
            return args[++i];
        };
        auto flag = [&]() {
            if (inlineValue) throw TUsageError{name + " takes no value"};
        };
        if (name == "--single-delims") {
            o.SingleDelims = OptionBytes(value());
        } else if (name == "--multi-delims") {
            o.MultiDelims = OptionBytes(value());
        } else if (name == "--control") {
            o.Control = ParseControl(value());
        } else if (name == "--no-ignore-empty") {
            flag();
            o.IgnoreEmpty = false;
        } else if (name == "--no-case-insensitive") {
            flag();
            o.CaseInsensitive = false;
        } else if (name == "--no-numeric") {
            flag();
            o.Numeric = false;
        } else if (name == "--string" && cmd == TCommand::Words) {
            flag();
            o.FromString = true;
        } else if (name == "--count" && cmd == TCommand::Words) {
            flag();
            o.CountOnly = true;
        } else if (name == "--reference" && cmd == TCommand::Check) {
            o.References.push_back(value());  // a path: the platform's own bytes
        } else if (name == "--explain" && cmd == TCommand::Check) {
            flag();
            o.Explain = true;
        } else if (name == "--json" && cmd == TCommand::Check) {
            flag();
            o.Json = true;
        } else {
            throw TUsageError{"unknown option '" + name + "'"};
        }
    }
    return o;
}

/// The tested file of words and compare: "-" is standard input.
std::unique_ptr<TByteSource> OpenTested(const std::string& path) {
    return path == "-" ? OpenStandardInput() : OpenRegularFile(path);
}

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

int CannotLoad(std::ostream& err, const std::string& path) {
    err << "shodovac-cli: cannot load file '" << path << "'\n";
    return static_cast<int>(TExitCode::Failure);
}

int RunWords(const TCliOptions& o, std::ostream& out, std::ostream& err) {
    if (o.Files.size() != 1) throw TUsageError{"words takes exactly one FILE"};
    const std::string& path = o.Files[0];
    const TSplitSettings settings{o.SingleDelims, o.MultiDelims, o.Control};
    const TTextMode mode = o.FromString ? TTextMode::String : TTextMode::File;
    try {
        // The count comes first: the file is counted, then read again for
        // its words (standard input through a temporary copy).
        std::optional<TSpool> spool;
        if (path == "-" && !o.CountOnly) spool.emplace(path);
        auto open = [&] { return spool ? spool->Open() : OpenTested(path); };
        const auto source = open();
        if (!source) return CannotLoad(err, path);
        bool failed = false;
        const std::int64_t count = CountWords(settings, mode, *source, &failed);
        if (failed) return CannotLoad(err, path);
        out << count << '\n';
        if (!o.CountOnly) {
            const auto again = open();
            if (!again) return CannotLoad(err, path);
            TWordReader reader(settings, mode, *again);
            for (std::string_view w; reader.Next(w);) out << EscapeWord(w) << '\n';
            if (reader.Failed() || reader.Count() != count) {
                out.flush();
                err << "shodovac-cli: " << path << ": the file changed while it was read\n";
                return static_cast<int>(TExitCode::Failure);
            }
        }
    } catch (const EInOutError& e) {
        throw TFileError{path, e.what()};
    }
    out.flush();
    return static_cast<int>(TExitCode::Ok);
}

int RunCompare(const TCliOptions& o, std::ostream& out, std::ostream& err) {
    if (o.Files.size() != 2) throw TUsageError{"compare takes TESTED and REFERENCE"};
    const std::string& tested = o.Files[0];
    const std::string& reference = o.Files[1];
    const auto source = OpenTested(tested);
    if (!source) return CannotLoad(err, tested);
    if (!IsRegularFile(reference)) return CannotLoad(err, reference);
    std::vector<TStreamReference> refs(1);
    refs[0].Open = [&reference] { return OpenRegularFile(reference); };
    refs[0].IgnoreEmpty = o.IgnoreEmpty;
    TStreamResult result;
    try {
        result = CompareStream(*source, {o.SingleDelims, o.MultiDelims, o.Control}, refs,
                               ChooseCompareMode(o.Numeric, o.CaseInsensitive));
    } catch (const EInOutError& e) {
        throw TFileError{tested, e.what()};
    } catch (const EReferenceFailure& e) {
        if (e.OsError == 0) return CannotLoad(err, reference);
        throw TFileError{reference, e.what()};
    }
    if (!result.Loaded) return CannotLoad(err, tested);
    const TCompareOutcome& r = result.Outcomes[0];
    if (r.Stop == TStopKind::Overflow) throw EOverflow();
    out << r.Result << '\n';
    out.flush();
    return static_cast<int>(r.Result < 0 ? TExitCode::Ok : TExitCode::Mismatch);
}

}  // namespace

std::string EscapeWord(std::string_view word) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(word.size());
    for (const char ch : word) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            s += "\\\\";
        } else if (c >= 0x20 && c <= 0x7E) {
            s += ch;
        } else {
            s += "\\x";
            s += kHex[c >> 4];
            s += kHex[c & 15];
        }
    }
    return s;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty()) throw TUsageError{"no command given"};
        const std::string& cmd = args[0];
        if (cmd == "--help" || cmd == "-h" || cmd == "help") {
            out << kUsage;
            return static_cast<int>(TExitCode::Ok);
        }
        if (cmd == "words") return RunWords(ParseOptions(TCommand::Words, args, 1), out, err);
        if (cmd == "compare") return RunCompare(ParseOptions(TCommand::Compare, args, 1), out, err);
        if (cmd == "check") {
            const TCliOptions o = ParseOptions(TCommand::Check, args, 1);
            if (o.Files.empty()) throw TUsageError{"check takes at least one TESTED file"};
            return RunCheck(o, out, err);
        }
        throw TUsageError{"unknown command '" + cmd + "'"};
    } catch (const THelpRequest&) {
        out << kUsage;
        return static_cast<int>(TExitCode::Ok);
    } catch (const TUsageError& e) {
        err << "shodovac-cli: " << e.Message << "\n\n" << kUsage;
    } catch (const TFileError& e) {
        err << "shodovac-cli: " << e.Path << ": " << e.Message << '\n';
    } catch (...) {
        // An overflow, lack of memory, anything else: its message, never an abort.
        err << "shodovac-cli: " << FailureText(std::current_exception()).toStdString() << '\n';
    }
    return static_cast<int>(TExitCode::Failure);
}

// SPDX-License-Identifier: MIT
// words and compare, and what the commands share.

#include "cli/Commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <vector>

#include "cli/Progress.h"
#include "compare/FileSource.h"

namespace {

/// A temporary file read from its start at each Open: standard input kept
/// for a second reading. It lies in $TMPDIR (else /tmp) and is removed at
/// once, so that nothing is left behind however the program ends.
class TSpool {
public:
    TSpool(const std::string& path, TByteSource& in) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
        std::string name = dir + "/shodovac-XXXXXX";
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            throw TFileError{path, WithReason("cannot make a temporary file in " + dir, errno)};
        ::unlink(name.c_str());
        std::vector<char> buf(1 << 16);
        for (;;) {
            const std::ptrdiff_t r = in.Read(buf.data(), buf.size());
            if (r < 0) {
                const int error = static_cast<int>(-r);
                throw TFileError{path, WithReason(EInOutError::FromOsError(error).what(), error)};
            }
            if (r == 0) break;
            for (std::ptrdiff_t done = 0; done < r;) {
                const ssize_t w =
                    ::write(fd_, buf.data() + done, static_cast<std::size_t>(r - done));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0)
                    throw TFileError{path, WithReason("cannot write a temporary file in " + dir,
                                                      w < 0 ? errno : ENOSPC)};
                done += w;
            }
        }
        (void)in.Close();
    }
    ~TSpool() {
        if (fd_ >= 0) ::close(fd_);
    }
    TSpool(const TSpool&) = delete;
    TSpool& operator=(const TSpool&) = delete;

    [[nodiscard]] std::unique_ptr<TByteSource> Open() const {
        return std::make_unique<TSource>(fd_);
    }

private:
    class TSource final : public TByteSource {
    public:
        explicit TSource(int fd) : fd_(fd) {}
        std::ptrdiff_t Read(char* buf, std::size_t n) override {
            for (;;) {
                const ssize_t r = ::pread(fd_, buf, n, offset_);
                if (r >= 0) {
                    offset_ += r;
                    return r;
                }
                if (errno != EINTR) return -errno;
            }
        }
        int Close() override { return 0; }

    private:
        int fd_;
        off_t offset_ = 0;
    };
    int fd_ = -1;
};

/// A file that cannot be opened or read through, with the system's reason.
int CannotLoad(std::ostream& err, const std::string& path, int error) {
    err << "shodovac-cli: cannot load file '" << path << "'";
    if (error != 0) err << ": " << OsErrorText(error);
    err << '\n';
    return static_cast<int>(TExitCode::Failure);
}

/// The warning for a file that changed while it was read.
int Changed(std::ostream& out, std::ostream& err, const std::string& path) {
    out.flush();
    err << "shodovac-cli: " << path << ": warning: the file changed while it was read\n";
    return static_cast<int>(TExitCode::Failure);
}

}  // namespace

std::string WithReason(const std::string& message, int osError) {
    return osError != 0 ? message + ": " + OsErrorText(osError) : message;
}

QString PathText(const std::string& native) {
    return QFile::decodeName(QByteArray(native.data(), static_cast<qsizetype>(native.size())));
}

std::unique_ptr<TByteSource> OpenTestedFile(const TCliOptions& o, const std::string& path,
                                            int* error) {
    std::unique_ptr<TByteSource> source =
        path == "-" ? OpenStandardInput(error) : OpenRegularFile(path, error);
    if (source && o.Progress != nullptr)
        source = std::make_unique<TProgressSource>(std::move(source), *o.Progress);
    return source;
}

TRunSettings RunSettingsFor(const TCliOptions& o, const std::string& path) {
    TRunSettings settings;
    settings.SingleDelims = o.SingleDelims;
    settings.MultiDelims = o.MultiDelims;
    settings.Control = o.Control;
    settings.CaseInsensitive = o.CaseInsensitive;
    settings.Numeric = o.Numeric;
    settings.Tolerance = o.Tolerance;
    settings.Path = {path, PathText(path)};
    return settings;
}

TRunServices RunServicesFor(const TCliOptions& o) {
    TRunServices services;
    services.OpenTested = [&o](const std::string& path, int* error) {
        return OpenTestedFile(o, path, error);
    };
    return services;
}

int RunWords(const TCliOptions& o, std::ostream& out, std::ostream& err) {
    const std::string& path = o.Files.at(0);
    const TSplitSettings settings{o.SingleDelims, o.MultiDelims, o.Control};
    const TTextMode mode = o.FromString ? TTextMode::String : TTextMode::File;
    try {
        // The count comes first: the file is counted, then read again for
        // its words (standard input through a temporary copy).
        int error = 0;
        auto source = OpenTestedFile(o, path, &error);
        if (!source) return CannotLoad(err, path, error);
        std::optional<TSpool> spool;
        if (path == "-" && !o.CountOnly) {
            spool.emplace(path, *source);
            source = spool->Open();
        }
        TWordReader counter(settings, mode, *source);
        const std::int64_t count = counter.CountRest();
        if (counter.Failed()) return CannotLoad(err, path, counter.ReadError());
        out << count << '\n';
        if (source->Changed()) return Changed(out, err, path);
        if (!o.CountOnly) {
            const auto again = spool ? spool->Open() : OpenRegularFile(path, &error);
            if (!again) return CannotLoad(err, path, error);
            TWordReader reader(settings, mode, *again);
            for (std::string_view w; reader.Next(w);) out << EscapeWord(w) << '\n';
            if (reader.Failed() || reader.Count() != count || again->Changed())
                return Changed(out, err, path);
        }
    } catch (const EInOutError& e) {
        throw TFileError{path, WithReason(e.what(), e.OsError())};
    }
    out.flush();
    return static_cast<int>(TExitCode::Ok);
}

int RunCompare(const TCliOptions& o, std::ostream& out, std::ostream& err) {
    const std::string& tested = o.Files.at(0);
    const std::string& reference = o.Files.at(1);
    int error = 0;
    const auto source = OpenTestedFile(o, tested, &error);
    if (!source) return CannotLoad(err, tested, error);
    if (!OpenRegularFile(reference, &error)) return CannotLoad(err, reference, error);
    std::vector<TStreamReference> refs(1);
    refs[0].Open = [&reference](int* e) { return OpenRegularFile(reference, e); };
    refs[0].IgnoreEmpty = o.IgnoreEmpty;
    TStreamOptions options;
    options.Mode = ChooseCompareMode(o.Numeric, o.CaseInsensitive);
    options.Tolerance = o.Tolerance;
    TStreamResult result;
    try {
        result = CompareStream(*source, {o.SingleDelims, o.MultiDelims, o.Control}, refs, options);
    } catch (const EInOutError& e) {
        throw TFileError{tested, WithReason(e.what(), e.OsError())};
    } catch (const EReferenceFailure& e) {
        throw TFileError{reference, WithReason(e.what(), e.OsError)};
    }
    if (!result.Loaded) return CannotLoad(err, tested, result.ReadError);
    const TCompareOutcome& r = result.Outcomes[0];
    if (r.Stop == TStopKind::Overflow) throw EOverflow();
    out << r.Result << '\n';
    out.flush();
    if (source->Changed()) return Changed(out, err, tested);
    return static_cast<int>(r.Result < 0 ? TExitCode::Ok : TExitCode::Mismatch);
}

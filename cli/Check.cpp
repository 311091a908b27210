#include "cli/Check.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <new>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "compare/Extended.h"
#include "main/CodePage.h"
#include "main/Verification.h"

namespace {

constexpr std::size_t kShownWordBytes = 64;

std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toUtf8().toStdString(); }

QString PathText(const std::string& native) {
    return QFile::decodeName(QByteArray(native.data(), static_cast<qsizetype>(native.size())));
}

/// A word as `words` prints it, between double quotes; a long one is cut and
/// its length told.
QString ShownWord(std::string_view word) {
    if (word.size() <= kShownWordBytes) return u'"' + QString::fromStdString(EscapeWord(word)) + u'"';
    return u'"' + QString::fromStdString(EscapeWord(word.substr(0, kShownWordBytes))) +
           QStringLiteral("\" (first %1 of %2 bytes)").arg(kShownWordBytes).arg(word.size());
}

QString Plural(std::int64_t n, const char* one, const char* many) {
    return QString::number(n) + u' ' + QString::fromLatin1(n == 1 ? one : many);
}

/// One position of a list where a comparison stopped, for JSON.
QJsonValue PositionJson(const TTokenList& list, std::int64_t pos) {
    if (pos >= list.Count()) return QJsonValue::Null;
    const std::string_view w = list.Words[pos];
    const std::string_view shown = w.substr(0, kShownWordBytes);
    return QJsonObject{{"position", static_cast<qint64>(pos + 1)},
                       {"word", QString::fromStdString(EscapeWord(shown))},
                       {"length", static_cast<qint64>(w.size())}};
}

/// Why the tested list does not match a reference list: one line, and its JSON.
std::pair<QString, QJsonObject> Explain(const TTokenList& tested, const TTokenList& reference,
                                        const QString& name, const TCompareStop& stop) {
    const std::int64_t i = stop.TestedPos;
    const std::int64_t j = stop.ReferencePos;
    QString text = u'"' + name + QStringLiteral("\": ") +
                   Plural(stop.Result, "pair", "pairs") + QStringLiteral(" matched, then ");
    QString kind;
    if (i < tested.Count() && j < reference.Count()) {
        kind = QStringLiteral("differ");
        text += QStringLiteral("tested word %1 ").arg(i + 1) + ShownWord(tested.Words[i]) +
                QStringLiteral(" differs from reference word %1 ").arg(j + 1) +
                ShownWord(reference.Words[j]);
    } else if (i >= tested.Count()) {
        kind = QStringLiteral("tested_ended");
        text += QStringLiteral("the tested list ends after ") + Plural(tested.Count(), "word", "words") +
                QStringLiteral(" while the reference list goes on with word %1 ").arg(j + 1) +
                ShownWord(reference.Words[j]);
    } else {
        kind = QStringLiteral("reference_ended");
        text += QStringLiteral("the reference list ends after ") +
                Plural(reference.Count(), "word", "words") +
                QStringLiteral(" while the tested list goes on with word %1 ").arg(i + 1) +
                ShownWord(tested.Words[i]);
    }
    QJsonObject json{{"reference", name},
                     {"pairs", static_cast<qint64>(stop.Result)},
                     {"stop", kind},
                     {"tested_word", PositionJson(tested, i)},
                     {"reference_word", PositionJson(reference, j)},
                     {"text", text}};
    return {text, json};
}

/// The run's host over the command's options and streams. Error messages go to
/// err as they occur; log lines and the verdict go to out unless JSON is asked.
class TCheckHost final : public IRunHost {
public:
    TCheckHost(const TCliOptions& options, std::ostream& out, std::ostream& err)
        : o_(options), out_(out), err_(err) {}

    void Start(const std::string& path) {
        path_ = {path, PathText(path)};
        words_.reset();
        matched_ = {};
        errors_ = {};
        explain_ = {};
        explainLines_.clear();
        verdict_.reset();
    }

    [[nodiscard]] QString SingleDelims() const override { return FromCodePage(o_.SingleDelims); }
    [[nodiscard]] QString MultiDelims() const override { return FromCodePage(o_.MultiDelims); }
    [[nodiscard]] int ControlCharsIndex() const override { return static_cast<int>(o_.Control); }
    [[nodiscard]] TSourcePath SourceFile() const override { return path_; }
    [[nodiscard]] bool IgnoreEmpty() const override { return o_.IgnoreEmpty; }
    [[nodiscard]] bool CaseInsensitive() const override { return o_.CaseInsensitive; }
    [[nodiscard]] bool Numeric() const override { return o_.Numeric; }

    void AppendLog(const QString& line) override {
        if (!o_.Json) out_ << line << '\n';
    }
    void ShowError(const QString& text) override {
        errors_.append(text);
        Complain(text);
    }
    void ShowInformation(const QString& text) override {
        if (!o_.Json) out_ << text << '\n';
    }
    void ShowVerdict(const QString& text, bool /*isError*/) override {
        verdict_ = text;
        if (!o_.Json) out_ << text << '\n';
    }
    void Loaded(const TTokenList& tested, bool /*success*/) override { words_ = tested.Count(); }
    void Compared(const TTokenList& tested, const TTokenList& reference, const QString& name,
                  const TCompareStop& stop) override {
        if (stop.Result < 0) {
            matched_.append(name);
        } else if (o_.Explain) {
            auto [line, json] = Explain(tested, reference, name, stop);
            explainLines_.push_back(line);
            explain_.append(json);
        }
    }

    /// A message on err, after what out holds so far.
    void Complain(const QString& text) {
        out_.flush();
        err_ << "shodovac-cli: " << path_.Display << ": " << text << '\n';
        err_.flush();
    }

    /// Ends one file: the explanations, or the whole JSON line.
    void Finish(const std::optional<QString>& failure) {
        if (o_.Json) {
            QJsonObject obj{{"path", path_.Display},
                            {"words", words_ ? QJsonValue(static_cast<qint64>(*words_)) : QJsonValue()},
                            {"matched", matched_},
                            {"verdict", verdict_ ? QJsonValue(*verdict_) : QJsonValue()},
                            {"errors", errors_},
                            {"failure", failure ? QJsonValue(*failure) : QJsonValue()}};
            if (o_.Explain) obj.insert("explain", explain_);
            out_ << QJsonDocument(obj).toJson(QJsonDocument::Compact).toStdString() << '\n';
        } else if (!failure) {
            for (const QString& line : explainLines_) out_ << "  " << line << '\n';
        }
        out_.flush();
    }

private:
    const TCliOptions& o_;
    std::ostream& out_;
    std::ostream& err_;
    TSourcePath path_;
    std::optional<std::int64_t> words_;
    QJsonArray matched_;
    QJsonArray errors_;
    QJsonArray explain_;
    std::vector<QString> explainLines_;
    std::optional<QString> verdict_;
};

/// The --reference files, each named by its path; nullopt after telling err why not.
std::optional<TTLArray> LoadReferences(const TCliOptions& o, std::ostream& err) {
    TTLArray results;
    for (const std::string& path : o.References) {
        std::optional<QString> why;
        try {
            TTokenList& list = results.Lists.emplace_back();
            if (TokenListFromFile(list, path, o.SingleDelims, o.MultiDelims, o.Control)) {
                // The 8-bit name loses what the code page lacks; the log shows the path.
                list.Name = ToCodePage(PathText(path));
                results.DisplayNames.push_back(PathText(path));
            } else {
                why = QStringLiteral("cannot load reference file");
            }
        } catch (const EInOutError& e) {
            why = QString::fromStdString(e.what());
        } catch (const std::bad_alloc&) {
            why = QStringLiteral("Out of memory");
        }
        if (why) {
            err << "shodovac-cli: " << PathText(path) << ": " << *why << '\n';
            return std::nullopt;
        }
    }
    return results;
}

}  // namespace

int RunCheck(const TCliOptions& o, std::ostream& out, std::ostream& err) {
    TTLArray results;
    if (o.References.empty()) {
        // Split as the window does when it is first shown: with its start-up
        // settings, whatever the options say for the tested files.
        const TCliOptions startUp;
        const TCheckHost defaults(startUp, out, err);
        try {
            AddBuiltInResults(defaults, results);
        } catch (const std::bad_alloc&) {
            err << "shodovac-cli: Out of memory\n";
            return static_cast<int>(TExitCode::Failure);
        }
    } else if (auto loaded = LoadReferences(o, err)) {
        results = std::move(*loaded);
    } else {
        return static_cast<int>(TExitCode::Failure);
    }

    TCheckHost host(o, out, err);
    bool anyFailure = false;
    bool anyMismatch = false;
    for (const std::string& path : o.Files) {
        host.Start(path);
        std::optional<QString> failure;
        try {
            if (CompareAndShowVerdict(host, results) < 1) anyMismatch = true;
        } catch (const EInOutError& e) {
            failure = QString::fromStdString(e.what());
        } catch (const EOverflow& e) {
            failure = QString::fromStdString(e.what());
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("Out of memory");
        }
        if (failure) {
            anyFailure = true;
            host.Complain(*failure);
        }
        host.Finish(failure);
    }
    if (anyFailure) return static_cast<int>(TExitCode::Failure);
    return static_cast<int>(anyMismatch ? TExitCode::Mismatch : TExitCode::Ok);
}

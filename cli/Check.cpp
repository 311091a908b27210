// SPDX-License-Identifier: MIT
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>
#include <vector>

#include "cli/Commands.h"
#include "compare/Explain.h"
#include "compare/Extended.h"
#include "compare/FileSource.h"
#include "main/Failure.h"
#include "main/Verification.h"

namespace {

std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toUtf8().toStdString();
}

/// A word where a comparison stopped, for JSON.
QJsonValue WordJson(const TShownWord& word) {
    // A negative position stands for no word to show and becomes JSON null. Otherwise the
    // zero-based position goes out counted from one, so 0 is written as 1.
    if (word.Position < 0) return QJsonValue::Null;
    return QJsonObject{{"position", static_cast<qint64>(word.Position + 1)},
                       {"word", QString::fromStdString(EscapeWord(word.Bytes))},
                       {"length", static_cast<qint64>(word.Length)}};
}

// Match and Overflow would also come out as "differ" here. ForEachMismatch drops both before
// Explain is called, so a new caller has to filter them too.
const char* StopName(TStopKind stop) {
    switch (stop) {
        case TStopKind::TestedEnded:
            return "tested_ended";
        case TStopKind::ReferenceEnded:
            return "reference_ended";
        default:
            return "differ";
    }
}

/// Why the tested list does not match a reference: one line, and its JSON.
std::pair<QString, QJsonObject> Explain(const TRunReport& report, const TReferenceReport& ref) {
    // Both forms are built on each call and the caller takes one: first for the text output,
    // second for --json. The JSON repeats the sentence under "text", so the two outputs cannot
    // drift apart in wording.
    const TCompareOutcome& o = ref.Outcome;
    const QString text = u'"' + ref.Name + QStringLiteral("\": ") +
                         QString::fromStdString(ExplainText(o, report.Words));
    QJsonObject json{{"reference", ref.Name},
                     {"pairs", static_cast<qint64>(o.Result)},
                     {"stop", QString::fromLatin1(StopName(o.Stop))},
                     {"tested_word", WordJson(o.TestedWord)},
                     {"reference_word", WordJson(o.ReferenceWord)},
                     {"text", text}};
    return {text, json};
}

/// The comparisons that did not match and did not overflow: those --explain tells of.
template <class F>
void ForEachMismatch(const TRunReport& report, F f) {
    for (const TReferenceReport& r : report.References)
        if (r.Outcome.Stop != TStopKind::Match && r.Outcome.Stop != TStopKind::Overflow) f(r);
}

}  // namespace

// Prepares the references once, then runs each tested file against all of them and prints its
// result before the next one starts. Problems in a tested file are noted in flags and do not end
// the loop; the exit status is worked out from the flags at the end.
int RunCheck(const TCliOptions& o, std::ostream& out, std::ostream& err) {
    // The built-in results are split as the window does when it is first
    // shown, with its start-up settings, whatever the options say.
    TTLArray builtIns;
    // For the built-in results the entries point into builtIns.Lists. That is why builtIns is
    // declared at this level, and its lists must not be changed or moved while refs is in use.
    std::vector<TRunReference> refs;
    if (o.References.empty()) {
        AddBuiltInResults(builtIns);
        for (const TTokenList& l : builtIns.Lists) refs.push_back({&l, {}, {}, o.IgnoreEmpty});
    } else {
        for (const std::string& path : o.References) {
            // Each must open before any file is checked; it is read at every check.
            if (!OpenRegularFile(path)) {
                // One reference that does not open ends the command here, with nothing written to
                // out yet.
                err << "shodovac-cli: " << PathText(path) << ": cannot load reference file\n";
                return static_cast<int>(TExitCode::Failure);
            }
            refs.push_back({nullptr, path, PathText(path), o.IgnoreEmpty});
        }
    }
    const TRunServices services = RunServicesFor(o);

    // Both flags gather over all files and are never reset in the loop.
    bool anyFailure = false;
    bool anyMismatch = false;
    for (const std::string& path : o.Files) {
        const TRunReport report = CheckSourceFile(RunSettingsFor(o, path), refs, services);

        // A message on err, after what out holds so far.
        auto complain = [&](const QString& where, const QString& text) {
            // Flushing out first keeps the order right when both streams go to the same terminal:
            // the message appears after the lines it follows.
            out.flush();
            err << "shodovac-cli: " << where << ": " << text << '\n';
            err.flush();
        };
        // A file that cannot be loaded is an error: the system's reason
        // follows the run's message that says so.
        std::optional<QString> reason;
        if (report.LoadReturned && !report.Loaded) {
            // The read error counts once the file was open, the open error otherwise. With Opened
            // false and OpenError 2 the reason is OsErrorText(2); a code of 0 gives the general
            // wording instead.
            const int code = report.Opened ? report.ReadError : report.OpenError;
            reason = QString::fromStdString(code != 0 ? OsErrorText(code) : "cannot read the file");
            anyFailure = true;
        }
        // Filled in text mode as well, because its size decides below where the reason is printed.
        QJsonArray errors;
        for (const TRunMessage& m : RunMessages(report)) {
            // Errors go to err in both modes. Other messages are log lines for out and are dropped
            // with --json, where out may hold nothing but JSON objects.
            if (m.Kind == TRunMessage::Error) {
                errors.append(m.Text);
                complain(report.Path, m.Text);
                // The size is 1 only right after the first error was appended, so the reason is
                // printed once, directly under that error, however many follow.
                if (reason && errors.size() == 1) complain(report.Path, *reason);
            } else if (!o.Json) {
                out << m.Text << '\n';
            }
        }
        // A changed file makes the exit status Failure even if it matched, but its verdict is
        // still printed.
        if (report.SizeChanged) {
            anyFailure = true;
            complain(report.Path, QStringLiteral("warning: the file changed while it was read"));
        }
        std::optional<QString> failure;
        // The exception is rethrown only to learn its type. An EReferenceFailure carries an index
        // into refs, so the message can name that reference; with any other exception the tested
        // file's path stays as the place. The index relies on refs keeping the order in which it
        // was passed to CheckSourceFile.
        if (report.Failure) {
            anyFailure = true;
            failure = FailureText(report.Failure);
            QString where = report.Path;
            try {
                std::rethrow_exception(report.Failure);
            } catch (const EReferenceFailure& e) {
                where = refs[e.Index].Name;
            } catch (...) {
            }
            complain(where, *failure);
        } else if (report.Matches < 1) {
            // Reached only without a failure, so a run that broke off is not counted as a mismatch
            // as well.
            anyMismatch = true;
        }
        const QString verdict = VerdictText(report.Matches);
        if (o.Json) {
            QJsonArray matched;
            for (const TReferenceReport& r : report.References)
                if (r.Outcome.Stop == TStopKind::Match) matched.append(r.Name);
            QJsonObject obj{
                {"path", report.Path},
                {"words", report.LoadReturned ? QJsonValue(static_cast<qint64>(report.Words))
                                              : QJsonValue()},
                {"matched", matched},
                {"verdict", failure ? QJsonValue() : QJsonValue(verdict)},
                {"errors", errors},
                {"reason", reason ? QJsonValue(*reason) : QJsonValue()},
                {"changed", report.SizeChanged},
                {"failure", failure ? QJsonValue(*failure) : QJsonValue()}};
            // The key exists only with --explain. It is then an empty array when there is no
            // mismatch to tell of.
            if (o.Explain) {
                QJsonArray explain;
                ForEachMismatch(report, [&](const TReferenceReport& r) {
                    explain.append(Explain(report, r).second);
                });
                obj.insert("explain", explain);
            }
            // The compact form has no line breaks inside, so a reader can take one line as one
            // object.
            out << QJsonDocument(obj).toJson(QJsonDocument::Compact).toStdString() << '\n';
        } else if (!failure) {
            out << verdict << '\n';
            if (o.Explain)
                ForEachMismatch(report, [&](const TReferenceReport& r) {
                    out << "  " << Explain(report, r).first << '\n';
                });
        }
        out.flush();
    }
    // Failure outranks mismatch: if one file fails and another matches nothing, the status is
    // Failure.
    if (anyFailure) return static_cast<int>(TExitCode::Failure);
    return static_cast<int>(anyMismatch ? TExitCode::Mismatch : TExitCode::Ok);
}

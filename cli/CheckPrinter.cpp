// SPDX-License-Identifier: MIT
#include "cli/CheckPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "cli/Command.h"
#include "compare/check/Explain.h"
#include "compare/files/FileSource.h"

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

/// A word where a comparison stopped, for JSON.
QJsonValue WordJson(const TShownWord& word) {
    if (word.Position < 0) return QJsonValue::Null;
    return QJsonObject{{"position", static_cast<qint64>(word.Position + 1)},
                       {"word", Q(EscapeWord(word.Bytes))},
                       {"length", static_cast<qint64>(word.Length)}};
}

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

}  // namespace

std::string TCheckPrinter::ExplainLine(const TRunReport& Report, const TReferenceReport& Ref) {
    return '"' + Ref.Name + "\": " + ExplainText(Ref.Outcome, Report.Words);
}

void TCheckPrinter::Complain(const std::string& Where, const std::string& Text) {
    out_.flush();
    err_ << "shodovac-cli: " << Where << ": " << Text << '\n';
    err_.flush();
}

void TCheckPrinter::Print(const TCheckedFile& File) {
    const TRunReport& report = File.Report;
    TSaid said;
    // A file that cannot be loaded is an error: the system's reason follows
    // the run's message that says so.
    const int loadError = report.End == TRunEnd::OpenFailed ? report.Error : report.CutShort;
    if (report.End == TRunEnd::OpenFailed || report.CutShort != 0) {
        said.Reason = loadError != 0 ? OsErrorText(loadError) : "cannot read the file";
        failed_ = true;
    }
    for (const TRunMessage& m : RunMessages(report, File.TimeStamp)) {
        switch (m.Kind) {
            case TRunMessage::Error:
                said.Errors.push_back(m.Text);
                Complain(report.Path, m.Text);
                if (said.Reason && said.Errors.size() == 1) Complain(report.Path, *said.Reason);
                break;
            case TRunMessage::Log:
                Log(m.Text);
                break;
            case TRunMessage::Verdict:
                said.Verdict = m.Text;
                break;
            case TRunMessage::Failure:
                said.Failure = WithReason(m.Text, report.Error);
                break;
        }
    }
    if (report.Changed) {
        failed_ = true;
        Complain(report.Path, "warning: the file changed while it was read");
    }
    if (said.Failure) {
        failed_ = true;
        Complain(report.End == TRunEnd::ReferenceFailed
                     ? File.References.at(report.FailedReference).Name
                     : report.Path,
                 *said.Failure);
    } else if (report.Matches < 1) {
        mismatched_ = true;
    }
    Finish(File, said);
    out_.flush();
}

void TTextPrinter::Log(const std::string& Line) {
    out_ << Line << '\n';
}

void TTextPrinter::Finish(const TCheckedFile& File, const TSaid& Said) {
    if (Said.Failure) return;
    out_ << Said.Verdict << '\n';
    if (!explain_) return;
    ForEachMismatch(File.Report, [&](const TReferenceReport& r) {
        out_ << "  " << ExplainLine(File.Report, r) << '\n';
    });
}

void TJsonPrinter::Finish(const TCheckedFile& File, const TSaid& Said) {
    const TRunReport& report = File.Report;
    QJsonArray matched;
    for (const TReferenceReport& r : report.References)
        if (r.Matches) matched.append(Q(r.Name));
    QJsonArray errors;
    for (const std::string& e : Said.Errors) errors.append(Q(e));
    // The word count where the load returned a list, an open that failed included.
    const bool listed = report.End == TRunEnd::OpenFailed || report.End == TRunEnd::Compared ||
                        report.End == TRunEnd::Overflow;
    auto optional = [](const std::optional<std::string>& s) {
        return s ? QJsonValue(Q(*s)) : QJsonValue();
    };
    QJsonObject obj{
        {"path", Q(report.Path)},
        {"words", listed ? QJsonValue(static_cast<qint64>(report.Words)) : QJsonValue()},
        {"matched", matched},
        {"verdict", Said.Failure ? QJsonValue() : QJsonValue(Q(Said.Verdict))},
        {"errors", errors},
        {"reason", optional(Said.Reason)},
        {"changed", report.Changed},
        {"failure", optional(Said.Failure)}};
    if (explain_) {
        QJsonArray explain;
        ForEachMismatch(report, [&](const TReferenceReport& r) {
            const TCompareOutcome& o = r.Outcome;
            explain.append(QJsonObject{{"reference", Q(r.Name)},
                                       {"pairs", static_cast<qint64>(o.Result)},
                                       {"stop", QString::fromLatin1(StopName(o.Stop))},
                                       {"tested_word", WordJson(o.TestedWord)},
                                       {"reference_word", WordJson(o.ReferenceWord)},
                                       {"text", Q(ExplainLine(report, r))}});
        });
        obj.insert("explain", explain);
    }
    out_ << QJsonDocument(obj).toJson(QJsonDocument::Compact).toStdString() << '\n';
}

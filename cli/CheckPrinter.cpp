// SPDX-License-Identifier: MIT
#include "cli/CheckPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <ostream>

#include "cli/Cli.h"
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

/// Why the tested file cannot be loaded: the system's reason, where known.
std::string LoadReason(const TRunReport& report) {
    const int error =
        report.End == TRunEnd::TestedOpenFailed ? report.Error : report.Warnings.CutShortError;
    return error != 0 ? OsErrorText(error) : "cannot read the file";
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
    err_ << kProgram << ": " << Where << ": " << Text << '\n';
    err_.flush();
}

void TCheckPrinter::Print(const TCheckedFile& File) {
    const std::vector<TRunMessage> messages = RunMessages(File.Report);
    for (const TRunMessage& m : messages) Tell(File, m);
    Finish(File, messages);
    out_.flush();
}

void TCheckPrinter::Tell(const TCheckedFile& File, const TRunMessage& Message) {
    const TRunReport& report = File.Report;
    switch (Message.Note) {
        case TRunNote::Loaded:
        case TRunNote::Matches:
            Put(File, Message, MessageText(report, Message, File.TimeStamp));
            return;
        case TRunNote::Verdict:
            mismatched_ = mismatched_ || VerdictIsError(report.Matches);
            Put(File, Message, VerdictText(report.Matches));
            return;
        case TRunNote::Failure:
            failed_ = true;
            Complain(report.End == TRunEnd::ReferenceFailed
                         ? File.References.at(report.FailedReference).Name
                         : report.Path,
                     RunFailureLine(report));
            return;
        case TRunNote::CannotLoad:
            // An error: the system's reason follows the message that says so.
            failed_ = true;
            Complain(report.Path, CannotLoadText());
            Complain(report.Path, LoadReason(report));
            return;
        case TRunNote::TestedChanged:
            failed_ = true;
            [[fallthrough]];
        default:
            Complain(report.Path, MessageText(report, Message, File.TimeStamp));
            return;
    }
}

void TTextPrinter::Put(const TCheckedFile& File, const TRunMessage& Message,
                       const std::string& Text) {
    out_ << Text << '\n';
    if (Message.Note != TRunNote::Verdict || !explain_) return;
    ForEachMismatch(File.Report, [&](const TReferenceReport& r) {
        out_ << "  " << ExplainLine(File.Report, r) << '\n';
    });
}

void TJsonPrinter::Finish(const TCheckedFile& File, const std::vector<TRunMessage>& Messages) {
    const TRunReport& report = File.Report;
    QJsonArray matched;
    for (const TReferenceReport& r : report.References)
        if (r.Matches) matched.append(Q(r.Name));
    QJsonArray errors;
    QJsonValue verdict, reason, failure;
    for (const TRunMessage& m : Messages) {
        if (m.Note == TRunNote::Verdict) {
            verdict = Q(VerdictText(report.Matches));
        } else if (m.Note == TRunNote::Failure) {
            failure = Q(RunFailureLine(report));
        } else if (m.Place == TShownIn::ErrorBox) {
            errors.append(Q(MessageText(report, m, File.TimeStamp)));
            if (m.Note == TRunNote::CannotLoad) reason = Q(LoadReason(report));
        }
    }
    QJsonObject obj{
        {"path", Q(report.Path)},
        {"words", report.Counted() ? QJsonValue(static_cast<qint64>(report.Words)) : QJsonValue()},
        {"matched", matched},
        {"verdict", verdict},
        {"errors", errors},
        {"reason", reason},
        {"changed", report.Warnings.TestedChanged},
        {"failure", failure}};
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

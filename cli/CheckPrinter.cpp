// SPDX-License-Identifier: MIT
#include "cli/CheckPrinter.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/Cli.h"
#include "compare/files/FileSource.h"
#include "compare/text/Utf8.h"
#include "run/Reasons.h"

namespace {

// An object's keys come out sorted (std::map), as the output always had them.
using TJson = nlohmann::json;

/// A text for JSON: valid UTF-8 whatever the bytes, so that writing it cannot fail.
TJson Q(const std::string& utf8) {
    // Paths and words from files can hold any bytes, and dump() throws on malformed UTF-8 by
    // default. Text from outside therefore has to pass through here before it enters an object.
    return Utf8Repaired(utf8);
}

/// Why the tested file cannot be loaded: the system's reason, where known.
std::string LoadReason(const TRunReport& report) {
    // The end of the run tells where the error code is kept: in Error if the file did not open, in
    // the warnings if reading was cut short. A code of 0 gives the general wording.
    const int error =
        report.End == TRunEnd::TestedOpenFailed ? report.Error : report.Warnings.CutShortError;
    return error != 0 ? OsErrorText(error) : "cannot read the file";
}

/// The exit status of one file's verdict; a file that changed while it was
/// read fails whatever its verdict.
TExitCode CheckExitCode(TRunVerdict Verdict) {
    switch (Verdict) {
        case TRunVerdict::Matches:
            return TExitCode::Ok;
        case TRunVerdict::NoMatch:
            return TExitCode::Mismatch;
        default:
            return TExitCode::Failure;
    }
}

/// A name's bytes as hexadecimal digits, beside its text in JSON when that
/// text is not the name itself (bytes that are no UTF-8, escaped bytes): what
/// a script needs to find the file again.
void AddBytes(TJson& obj, const char* key, const std::string& native, const std::string& text) {
    if (native == text) return;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const char c : native) {
        const auto b = static_cast<unsigned char>(c);
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    obj[key] = hex;
}

}  // namespace

void TCheckPrinter::Complain(const std::string& Where, const std::string& Text) {
    out_.flush();
    err_ << kProgram << ": " << EscapedText(Where, TEscape::Name) << ": "
         << EscapedText(Text, TEscape::Name) << '\n';
    err_.flush();
}

void TCheckPrinter::Print(const TCheckedFile& File) {
    const std::vector<TRunMessage> messages = RunMessages(File.Report);
    for (const TRunMessage& m : messages) Tell(File, m);
    const TExitCode code = CheckExitCode(RunVerdict(File.Report));
    failed_ = failed_ || code == TExitCode::Failure || File.Report.Warnings.TestedChanged;
    mismatched_ = mismatched_ || code == TExitCode::Mismatch;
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
            Put(File, Message, VerdictText(report.Matches));
            return;
        case TRunNote::Failure:
            Complain(report.End == TRunEnd::ReferenceFailed
                         ? File.References.at(report.FailedReference).Name
                         : report.Path,
                     RunFailureLine(report));
            return;
        case TRunNote::CannotLoad:
            // An error: the system's reason follows the message that says so.
            Complain(report.Path, CannotLoadText());
            Complain(report.Path, LoadReason(report));
            return;
        default:
            Complain(report.Path, MessageText(report, Message, File.TimeStamp));
            return;
    }
}

void TTextPrinter::Put(const TCheckedFile& File, const TRunMessage& Message,
                       const std::string& Text) {
    out_ << Text << '\n';
    if (Message.Note != TRunNote::Verdict || !explain_) return;
    for (const TReferenceReport* r : Mismatches(File.Report))
        out_ << "  " << ReasonLine(File.Report, *r, TTextLanguage::English) << '\n';
}

void TJsonPrinter::Finish(const TCheckedFile& File, const std::vector<TRunMessage>& Messages) {
    const TRunReport& report = File.Report;
    TJson matched = TJson::array();
    for (const TReferenceReport& r : report.References)
        if (r.Matches) matched.push_back(Q(r.Name));
    TJson errors = TJson::array();
    TJson verdict, reason, failure;
    for (const TRunMessage& m : Messages) {
        if (m.Note == TRunNote::Verdict) {
            verdict = Q(VerdictText(report.Matches));
        } else if (m.Note == TRunNote::Failure) {
            failure = Q(RunFailureLine(report));
        } else if (m.Place == TShownIn::ErrorBox) {
            errors.push_back(Q(MessageText(report, m, File.TimeStamp)));
            if (m.Note == TRunNote::CannotLoad) reason = Q(LoadReason(report));
        }
    }
    TJson obj{
        {"path", Q(report.Path)},
        {"words", report.Counted() ? TJson(static_cast<std::int64_t>(report.Words)) : TJson()},
        {"matched", matched},
        {"verdict", verdict},
        {"errors", errors},
        {"reason", reason},
        {"changed", report.Warnings.TestedChanged},
        {"failure", failure}};
    AddBytes(obj, "path_bytes", File.NativePath, report.Path);
    if (explain_) {
        TJson explain = TJson::array();
        for (const TReferenceReport* r : Mismatches(report)) {
            TJson line = OutcomeJson(report, *r);
            const TRunReference& ref =
                File.References.at(static_cast<std::size_t>(r - report.References.data()));
            if (ref.List == nullptr) AddBytes(line, "reference_bytes", ref.Path, r->Name);
            explain.push_back(std::move(line));
        }
        obj["explain"] = std::move(explain);
    }
    // Compact, with control characters as \uXXXX and all else as UTF-8.
    out_ << obj.dump() << '\n';
}

// SPDX-License-Identifier: MIT
#pragma once
// How check tells of each tested file: the run's report goes to a printer,
// one for text and one for JSON. Both write the run's errors to stderr the
// same way; what goes to stdout is each printer's own.

#include <iosfwd>
#include <string>
#include <vector>

#include "run/Presentation.h"
#include "run/Verification.h"

/// What check shows of one tested file.
struct TCheckedFile {
    const TRunReport& Report;
    const std::vector<TRunReference>& References;
    /// The tested file's name as given, whose text Report.Path shows.
    const std::string& NativePath;
    /// The load line's time stamp, formatted by the front end.
    std::string TimeStamp;
};

/// Prints each tested file's report as it comes; Failed and Mismatched sum
/// up what the exit status needs.
class TCheckPrinter {
public:
    TCheckPrinter(std::ostream& Out, std::ostream& Err, bool Explain)
        : out_(Out), err_(Err), explain_(Explain) {}
    virtual ~TCheckPrinter() = default;
    TCheckPrinter(const TCheckPrinter&) = delete;
    TCheckPrinter& operator=(const TCheckPrinter&) = delete;

    void Print(const TCheckedFile& File);
    [[nodiscard]] bool Failed() const noexcept { return failed_; }
    [[nodiscard]] bool Mismatched() const noexcept { return mismatched_; }

protected:
    /// A message for stdout, as the run meets it: a log line or the verdict.
    virtual void Put(const TCheckedFile& File, const TRunMessage& Message,
                     const std::string& Text) = 0;
    /// The end of one file, with all its messages.
    virtual void Finish(const TCheckedFile& File, const std::vector<TRunMessage>& Messages) = 0;
    std::ostream& out_;
    std::ostream& err_;
    bool explain_;

private:
    /// A message on stderr, after what stdout holds so far.
    void Complain(const std::string& Where, const std::string& Text);
    /// Puts one message on stdout or stderr and notes what the exit status needs.
    void Tell(const TCheckedFile& File, const TRunMessage& Message);
    bool failed_ = false;
    bool mismatched_ = false;
};

/// Log lines and the verdict as the window shows them, one to a line.
class TTextPrinter final : public TCheckPrinter {
public:
    using TCheckPrinter::TCheckPrinter;

private:
    void Put(const TCheckedFile& File, const TRunMessage& Message,
             const std::string& Text) override;
    void Finish(const TCheckedFile& /*File*/,
                const std::vector<TRunMessage>& /*Messages*/) override {}
};

/// One JSON object to a line for each file.
class TJsonPrinter final : public TCheckPrinter {
public:
    using TCheckPrinter::TCheckPrinter;

private:
    void Put(const TCheckedFile& /*File*/, const TRunMessage& /*Message*/,
             const std::string& /*Text*/) override {}
    void Finish(const TCheckedFile& File, const std::vector<TRunMessage>& Messages) override;
};

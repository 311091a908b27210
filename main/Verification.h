// SPDX-License-Identifier: MIT
#pragma once
// The reference results and the verification run, apart from any widget. The
// run reads its settings once, streams the tested file through the core and
// returns a report; the window and the command line each show the report in
// their own way.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compare/StreamCompare.h"
#include "compare/TokenList.h"
#include "main/TimeStamp.h"

/// The list of reference word lists.
struct TTLArray {
    std::vector<TTokenList> Lists;
    [[nodiscard]] std::int64_t Count() const noexcept {
        return static_cast<std::int64_t>(Lists.size());
    }
};

/// One built-in reference result, held as wide text.
struct TBuiltInResult {
    const char16_t* Name;
    const char16_t* Content;
};

/// The built-in reference results, in order.
extern const TBuiltInResult BuiltInResults[2];

/// The path of the tested file: the platform's own bytes, never passed through
/// the 8-bit code page, and the text that the log shows for it.
struct TSourcePath {
    std::string Native;
    QString Display;
};

/// What the run reads from the window and where it reports. Every box is
/// modal: a Show call returns when the box is closed.
class IRunHost {
public:
    virtual ~IRunHost() = default;
    /// The text of edSingleDelims.
    [[nodiscard]] virtual QString SingleDelims() const = 0;
    /// The text of edMultiDelims.
    [[nodiscard]] virtual QString MultiDelims() const = 0;
    /// rgControlChars.ItemIndex (-1 when no item is chosen).
    [[nodiscard]] virtual int ControlCharsIndex() const = 0;
    /// The path in edSourceFile.
    [[nodiscard]] virtual TSourcePath SourceFile() const = 0;
    [[nodiscard]] virtual bool IgnoreEmpty() const = 0;      ///< cbIgnoreEmpty.Checked
    [[nodiscard]] virtual bool CaseInsensitive() const = 0;  ///< cbCaseInsensitive.Checked
    [[nodiscard]] virtual bool Numeric() const = 0;          ///< cbNumeric.Checked
    /// Appends one whole line at the end of memoLog.
    virtual void AppendLog(const QString& line) = 0;
    /// The error box.
    virtual void ShowError(const QString& text) = 0;
    /// The information box.
    virtual void ShowInformation(const QString& text) = 0;
};

/// What a run uses besides its settings, each the real thing unless a test
/// puts another in.
struct TRunServices {
    /// The current local date and time, read for the load line.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    /// The regional settings of the time stamp, as the system gives them now.
    std::function<TRegionalSettings()> RegionalSettings = &SystemRegionalSettings;
    /// Opens the tested file: nullptr when it cannot be opened, with the
    /// platform's error code in *Error.
    std::function<std::unique_ptr<TByteSource>(const std::string& Path, int* Error)> OpenTested;
};

/// The settings of one run.
struct TRunSettings {
    std::string SingleDelims = ";";  ///< code-page bytes
    std::string MultiDelims = " ";
    TCharClass Control = ccMultiDelim;
    bool CaseInsensitive = true;
    bool Numeric = true;
    /// Numeric only: numbers this close count as equal (the window never sets it).
    std::optional<TTolerance> Tolerance;
    TSourcePath Path;
};

/// A reference result of a run: a stored list, shown by its 8-bit name, or a
/// file read anew at each run, split with the run's settings and shown by Name.
struct TRunReference {
    const TTokenList* List = nullptr;
    std::string Path;
    QString Name;
    bool IgnoreEmpty = true;
};

/// One comparison of a run.
struct TReferenceReport {
    QString Name;
    TCompareOutcome Outcome;
};

/// Everything a run found, in the order it found it.
struct TRunReport {
    QString Path;               ///< the tested file as the log shows it
    bool NoResults = false;     ///< there was no reference result: nothing else was done
    bool LoadReturned = false;  ///< the load ended with a result (it did not raise)
    bool Opened = false;        ///< the tested file could be opened
    int OpenError = 0;          ///< ... else the platform's error code
    bool Loaded = false;        ///< the whole file was read
    int ReadError = 0;          ///< ... else the platform's code of the read that failed
    bool Changed = false;       ///< the file changed while it was read
    std::int64_t Words = 0;     ///< the tested list's words, also after a failed read
    QString TimeStamp;          ///< of the load line, when there is one
    std::vector<TReferenceReport> References;  ///< compared, in order; an overflow ends them
    std::int64_t Matches = 0;
    std::exception_ptr Failure;  ///< what ended the run at once (I/O, overflow, memory)
};

/// The class that control characters get from rgControlChars.ItemIndex: 0, 1
/// and 2 map to ccOrdinary, ccSingleDelim and ccMultiDelim, anything else
/// (-1 included) to ccMultiDelim.
[[nodiscard]] TCharClass GetControlCharMode(int itemIndex) noexcept;

/// Appends one reference list to Results, split from Content (8-bit text)
/// with the host's delimiter settings of this moment and named Name.
void AddCorrectResult(const IRunHost& Host, TTLArray& Results, std::string_view Name,
                      std::string_view Content);
/// Appends one reference list split with the window's start-up settings.
void AddCorrectResult(TTLArray& Results, std::string_view Name, std::string_view Content);

/// FormShow's work: appends the built-in results, each converted to the code
/// page at this use, in table order.
void AddBuiltInResults(const IRunHost& Host, TTLArray& Results);
/// The same with the window's start-up settings.
void AddBuiltInResults(TTLArray& Results);

/// The verification run: loads the tested file and compares it with every
/// reference as it is read. Never raises for the file or the references: what
/// ends the run is in the report's Failure.
[[nodiscard]] TRunReport CheckSourceFile(const TRunSettings& Settings,
                                         const std::vector<TRunReference>& References,
                                         const TRunServices& Services = {});
/// The run with the window's settings of this moment against its reference lists.
[[nodiscard]] TRunReport CheckSourceFile(const IRunHost& Host, const TTLArray& Results,
                                         const TRunServices& Services = {});

/// A line for the log or a text for the error box.
struct TRunMessage {
    enum TKind : std::uint8_t { Log, Error };
    TKind Kind;
    QString Text;
};
/// The run's log lines and error messages, in the order the run meets them;
/// the failure or the verdict follows them.
[[nodiscard]] std::vector<TRunMessage> RunMessages(const TRunReport& Report);

/// The verdict text for a match count (the no-match text for 0 and below).
[[nodiscard]] QString VerdictText(std::int64_t Matches);
/// Whether the verdict for a match count is shown in the error box.
[[nodiscard]] constexpr bool VerdictIsError(std::int64_t Matches) noexcept {
    return Matches < 1;
}

/// The display text of an 8-bit reference name.
[[nodiscard]] QString DisplayName(const TTokenList& List);

/// btnCompareClick's work: runs the check, shows its lines and boxes through
/// Host, then raises its failure or shows the verdict box. Returns the match count.
std::int64_t CompareAndShowVerdict(IRunHost& Host, const TTLArray& Results,
                                   const TRunServices& Services = {});

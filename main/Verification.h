#pragma once
// The reference results and the verification run, apart from any widget: the
// run reads its settings and reports its lines and boxes through IRunHost,
// which the window implements with its controls and the command line with
// its options and streams.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "compare/Compare.h"
#include "compare/TokenList.h"
#include "main/TimeStamp.h"

/// The list of reference word lists.
struct TTLArray {
    std::vector<TTokenList> Lists;
    /// What the log shows for a list whose 8-bit Name cannot hold it (a
    /// reference file named by its path); a list without an entry shows its Name.
    std::vector<QString> DisplayNames;
    [[nodiscard]] std::int64_t Count() const noexcept { return static_cast<std::int64_t>(Lists.size()); }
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

/// What the run reads and where it reports. Every box is modal: a Show call
/// returns when the box is closed.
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

    // Optional: each has the window's behaviour by default.

    /// The verdict box: the error box for no match, else the information box.
    virtual void ShowVerdict(const QString& text, bool isError) {
        if (isError) ShowError(text);
        else ShowInformation(text);
    }
    /// The current local date and time, read for the load line.
    [[nodiscard]] virtual QDateTime Now() const { return QDateTime::currentDateTime(); }
    /// The regional settings of the time stamp, as the system gives them now.
    [[nodiscard]] virtual TRegionalSettings RegionalSettings() const { return SystemRegionalSettings(); }
    /// Loads the tested file: TokenListFromFile, unless a test stands in for it.
    [[nodiscard]] virtual bool LoadTested(TTokenList& List, const std::string& Path,
                                          std::string_view SingleDelims, std::string_view MultiDelims,
                                          TCharClass ControlClass) {
        return TokenListFromFile(List, Path, SingleDelims, MultiDelims, ControlClass);
    }
    /// Told after the load returned (not when it raised), with its result.
    virtual void Loaded(const TTokenList& /*Tested*/, bool /*Success*/) {}
    /// Told after each comparison, where it stopped; Stop.Result < 0 is a match.
    /// Comes before the match line of that reference list.
    virtual void Compared(const TTokenList& /*Tested*/, const TTokenList& /*Reference*/,
                          const QString& /*Name*/, const TCompareStop& /*Stop*/) {}
};

/// The class that control characters get from rgControlChars.ItemIndex: 0, 1
/// and 2 map to ccOrdinary, ccSingleDelim and ccMultiDelim, anything else
/// (-1 included) to ccMultiDelim.
[[nodiscard]] TCharClass GetControlCharMode(int itemIndex) noexcept;

/// Appends one reference list to Results, split from Content (8-bit text)
/// with the host's delimiter settings of this moment and named Name.
void AddCorrectResult(const IRunHost& Host, TTLArray& Results, std::string_view Name,
                      std::string_view Content);

/// FormShow's work: appends the built-in results, each converted to the code
/// page at this use, in table order.
void AddBuiltInResults(const IRunHost& Host, TTLArray& Results);

/// The verification run: loads the host's tested file, compares it with every
/// reference list, logs and reports errors through Host; returns the match
/// count (0 after any error). EInOutError, EOverflow and std::bad_alloc pass
/// through to the caller, with the lines already logged kept.
[[nodiscard]] std::int64_t CheckSourceFile(IRunHost& Host, const TTLArray& Results);

/// The verdict text for a match count (the no-match text for 0 and below).
[[nodiscard]] QString VerdictText(std::int64_t Matches);
/// Whether the verdict for a match count is shown in the error box.
[[nodiscard]] constexpr bool VerdictIsError(std::int64_t Matches) noexcept { return Matches < 1; }

/// The display text of an 8-bit reference name.
[[nodiscard]] QString DisplayName(const TTokenList& List);
/// The display text of the reference list at Index of Results.
[[nodiscard]] QString DisplayName(const TTLArray& Results, std::size_t Index);

/// btnCompareClick's work: runs CheckSourceFile, then shows the verdict box
/// for its result. Returns the match count.
std::int64_t CompareAndShowVerdict(IRunHost& Host, const TTLArray& Results);

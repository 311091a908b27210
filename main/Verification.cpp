// SPDX-License-Identifier: MIT
#include "main/Verification.h"

#include "compare/Extended.h"
#include "compare/FileSource.h"
#include "main/CodePage.h"

// Builds the reference lists, checks a tested file against them and words the result. The overload
// of CheckSourceFile that takes a host copies the window's settings into a TRunSettings and calls
// the other one, which does the work and records everything in a TRunReport. RunMessages and
// VerdictText turn that report into Czech texts without touching the file again.
// CompareAndShowVerdict joins these steps: it runs the check, shows the messages, then raises the
// failure or shows the verdict.
const TBuiltInResult BuiltInResults[2] = {
    {u"Řešení 1", u"12 -8"},
    {u"Řešení 2", u"-8 12"},
};

TCharClass GetControlCharMode(int itemIndex) noexcept {
    switch (itemIndex) {
        case 0:
            return ccOrdinary;
        case 1:
            return ccSingleDelim;
        default:
            return ccMultiDelim;
    }
}

namespace {

void AddSplit(TTLArray& Results, std::string_view Name, std::string_view Content,
              const std::string& single, const std::string& multi, TCharClass control) {
    // The list is added first and filled in place; the reference to it holds only until Lists
    // grows again.
    TTokenList& list = Results.Lists.emplace_back();
    TokenListFromString(list, Content, Name, single, multi, control);
}

/// The built-in table's entries, each converted to the code page at this use.
template <class F>
void ForEachBuiltIn(F add) {
    for (const TBuiltInResult& entry : BuiltInResults)
        add(ToCodePage(QString::fromUtf16(entry.Name)),
            ToCodePage(QString::fromUtf16(entry.Content)));
}

}  // namespace

void AddCorrectResult(const IRunHost& Host, TTLArray& Results, std::string_view Name,
                      std::string_view Content) {
    const std::string single = ToCodePage(Host.SingleDelims());
    const std::string multi = ToCodePage(Host.MultiDelims());
    AddSplit(Results, Name, Content, single, multi, GetControlCharMode(Host.ControlCharsIndex()));
}

void AddCorrectResult(TTLArray& Results, std::string_view Name, std::string_view Content) {
    // A default TRunSettings carries the start-up values: ";" as single delimiter, a space as
    // multiple one and control characters as ccMultiDelim.
    const TRunSettings startUp;
    AddSplit(Results, Name, Content, startUp.SingleDelims, startUp.MultiDelims, startUp.Control);
}

void AddBuiltInResults(const IRunHost& Host, TTLArray& Results) {
    ForEachBuiltIn([&](const std::string& name, const std::string& content) {
        AddCorrectResult(Host, Results, name, content);
    });
}

void AddBuiltInResults(TTLArray& Results) {
    ForEachBuiltIn([&](const std::string& name, const std::string& content) {
        AddCorrectResult(Results, name, content);
    });
}

QString DisplayName(const TTokenList& List) {
    // List.Name holds code-page bytes, so it must be decoded with the same code page that
    // ToCodePage used.
    return FromCodePage(List.Name);
}

TRunReport CheckSourceFile(const TRunSettings& Settings,
                           const std::vector<TRunReference>& References,
                           const TRunServices& Services) {
    TRunReport report;
    report.Path = Settings.Path.Display;
    // Without references the tested file is not even opened, and NoResults tells this apart from a
    // failed load.
    if (References.empty()) {
        report.NoResults = true;
        return report;
    }
    try {
        int error = 0;
        // OpenTested is empty by default, and then the file is opened as a regular one.
        const std::unique_ptr<TByteSource> source =
            Services.OpenTested ? Services.OpenTested(Settings.Path.Native, &error)
                                : OpenRegularFile(Settings.Path.Native, &error);
        if (!source) {
            // A file that cannot be opened still counts as a load that returned. RunMessages would
            // otherwise stay silent, as it does when the load raised.
            report.LoadReturned = true;
            report.OpenError = error;
            return report;
        }
        report.Opened = true;
        std::vector<TStreamReference> refs(References.size());
        for (std::size_t k = 0; k < References.size(); ++k) {
            const TRunReference& r = References[k];
            refs[k].List = r.List;
            refs[k].IgnoreEmpty = r.IgnoreEmpty;
            // A reference without a stored list is read from its file. The path is captured by
            // value, so the function does not depend on r.
            if (r.List == nullptr)
                refs[k].Open = [path = r.Path](int* e) { return OpenRegularFile(path, e); };
        }
        const TSplitSettings split{Settings.SingleDelims, Settings.MultiDelims, Settings.Control};
        TStreamOptions options;
        options.Mode = ChooseCompareMode(Settings.Numeric, Settings.CaseInsensitive);
        options.Tolerance = Settings.Tolerance;
        TStreamResult result = CompareStream(*source, split, refs, options);
        report.LoadReturned = true;
        report.Loaded = result.Loaded;
        report.ReadError = result.ReadError;
        report.Changed = source->Changed();
        report.Words = result.Count;
        // Leaves References empty and Matches at 0, even if the comparison produced outcomes.
        if (report.Words < 1) return report;  // no comparison counts then
        // After a failed read there is no time stamp, but the words read before it are still
        // compared below.
        if (report.Loaded) {
            report.TimeStamp = FormatTimeStamp(Services.Now(), Services.RegionalSettings());
        }
        // Outcomes are matched to References by index, so both must keep the same order.
        for (std::size_t k = 0; k < References.size(); ++k) {
            const TRunReference& r = References[k];
            TCompareOutcome& outcome = result.Outcomes[k];
            report.References.push_back(
                {r.List != nullptr ? DisplayName(*r.List) : r.Name, std::move(outcome)});
            // Read from the report because outcome has just been moved from.
            const TStopKind stop = report.References.back().Outcome.Stop;
            // The overflowing comparison stays in the report as its last entry. With a match, an
            // overflow and a third reference, two entries are kept, Matches is 1 and the third is
            // left out.
            if (stop == TStopKind::Overflow) {
                // The comparisons run in the order of the references: this
                // one's overflow ends the run after the lines of those before.
                report.Failure = std::make_exception_ptr(EOverflow());
                break;
            }
            if (stop == TStopKind::Match) ++report.Matches;
        }
    } catch (...) {
        // The load's I/O error, a reference file that failed, lack of memory.
        report.Failure = std::current_exception();
    }
    return report;
}

TRunReport CheckSourceFile(const IRunHost& Host, const TTLArray& Results,
                           const TRunServices& Services) {
    TRunSettings settings;
    settings.CaseInsensitive = Host.CaseInsensitive();
    settings.Numeric = Host.Numeric();
    std::vector<TRunReference> refs(Results.Lists.size());
    // With no lists, the delimiters and the path are not read from the host; the run then ends at
    // once with NoResults and an empty Path.
    if (!refs.empty()) {
        settings.MultiDelims = ToCodePage(Host.MultiDelims());
        settings.Control = GetControlCharMode(Host.ControlCharsIndex());
        settings.SingleDelims = ToCodePage(Host.SingleDelims());
        settings.Path = Host.SourceFile();
        for (std::size_t k = 0; k < refs.size(); ++k) {
            // Points into Results, which must not change until the run is over.
            refs[k].List = &Results.Lists[k];
            refs[k].IgnoreEmpty = Host.IgnoreEmpty();
        }
    }
    return CheckSourceFile(settings, refs, Services);
}

std::vector<TRunMessage> RunMessages(const TRunReport& Report) {
    std::vector<TRunMessage> m;
    auto error = [&m](const char16_t* text) {
        m.push_back({TRunMessage::Error, QString::fromUtf16(text)});
    };
    if (Report.NoResults) {
        error(u"Chyba: Seznam správný výsledků je prázdný!");
        return m;
    }
    if (!Report.LoadReturned) return m;  // the load raised: only the failure follows
    if (Report.Loaded) {
        // A file read whole but without words gets this one error and no log line.
        if (Report.Words < 1) {
            error(u"Chyba: Chybný formát souboru - obsahuje málo prvků!");
            return m;
        }
        // Built by concatenation: a path holding "%1" must stay as it is.
        m.push_back({TRunMessage::Log, u'[' + Report.TimeStamp +
                                           QStringLiteral("] Načten soubor ") + Report.Path +
                                           QStringLiteral(" (") + QString::number(Report.Words) +
                                           QStringLiteral(" prvků)")});
    } else {
        error(u"Chyba: Nelze načíst zvolený soubor!");
    }
    // Reached with no words only after a failed load, so a file that cannot be opened yields two
    // errors: the one above and this one.
    if (Report.Words < 1) {
        error(u"Chyba: V testovaném souboru je málo prvků!");
        return m;
    }
    // References that did not match get no line. After an overflow, the matches found before it
    // are still listed.
    for (const TReferenceReport& r : Report.References) {
        if (r.Outcome.Stop == TStopKind::Match)
            m.push_back(
                {TRunMessage::Log,
                 QStringLiteral("Testovaný soubor se shoduje s výsledkem \"") + r.Name + u'"'});
    }
    return m;
}

QString VerdictText(std::int64_t Matches) {
    // Czech needs another form for one result than for several: 3 gives "odpovídá 3 správným
    // výsledkům", while 1 has its own sentence below.
    if (Matches >= 2)
        return QStringLiteral("Testovaný soubor odpovídá ") + QString::number(Matches) +
               QStringLiteral(" správným výsledkům");
    if (Matches == 1) return QStringLiteral("Testovaný soubor odpovídá 1 správnému výsledku");
    return QStringLiteral("Testovaný soubor neodpovídá žádnému správnému výsledku!");
}

std::int64_t CompareAndShowVerdict(IRunHost& Host, const TTLArray& Results,
                                   const TRunServices& Services) {
    const TRunReport report = CheckSourceFile(Host, Results, Services);
    // The run is already complete here, so the boxes, which wait for the user, do not hold the
    // file open.
    for (const TRunMessage& m : RunMessages(report)) {
        if (m.Kind == TRunMessage::Log) {
            Host.AppendLog(m.Text);
        } else {
            Host.ShowError(m.Text);
        }
    }
    // Raised after the messages, so that what was found before the failure is still shown, and
    // before the verdict, which would rest on an incomplete count.
    if (report.Failure) std::rethrow_exception(report.Failure);
    const QString verdict = VerdictText(report.Matches);
    // An empty reference list also gets here with 0 matches, so its own error box is followed by
    // the no-match verdict.
    if (VerdictIsError(report.Matches)) {
        Host.ShowError(verdict);
    } else {
        Host.ShowInformation(verdict);
    }
    return report.Matches;
}

#include "main/Verification.h"

#include "main/CodePage.h"

const TBuiltInResult BuiltInResults[2] = {
    {u"Řešení 1", u"12 -8"},
    {u"Řešení 2", u"-8 12"},
};

TCharClass GetControlCharMode(int itemIndex) noexcept {
    switch (itemIndex) {
    case 0: return ccOrdinary;
    case 1: return ccSingleDelim;
    default: return ccMultiDelim;
    }
}

void AddCorrectResult(const IRunHost& Host, TTLArray& Results, std::string_view Name,
                      std::string_view Content) {
    TTokenList& list = Results.Lists.emplace_back();
    const std::string single = ToCodePage(Host.SingleDelims());
    const std::string multi = ToCodePage(Host.MultiDelims());
    const TCharClass control = GetControlCharMode(Host.ControlCharsIndex());
    TokenListFromString(list, Content, Name, single, multi, control);
}

void AddBuiltInResults(const IRunHost& Host, TTLArray& Results) {
    for (const TBuiltInResult& entry : BuiltInResults) {
        // Converted at each use, so the code page of this moment applies.
        const std::string name = ToCodePage(QString::fromUtf16(entry.Name));
        const std::string content = ToCodePage(QString::fromUtf16(entry.Content));
        AddCorrectResult(Host, Results, name, content);
    }
}

QString DisplayName(const TTokenList& List) { return FromCodePage(List.Name); }

QString DisplayName(const TTLArray& Results, std::size_t Index) {
    if (Index < Results.DisplayNames.size() && !Results.DisplayNames[Index].isEmpty())
        return Results.DisplayNames[Index];
    return DisplayName(Results.Lists[Index]);
}

std::int64_t CheckSourceFile(IRunHost& Host, const TTLArray& Results) {
    const bool caseInsensitive = Host.CaseInsensitive();
    const bool numeric = Host.Numeric();
    const TWordCompare compare = ChooseComparer(numeric, caseInsensitive);
    std::int64_t matches = 0;

    if (Results.Count() < 1) {
        Host.ShowError(QStringLiteral("Chyba: Seznam správný výsledků je prázdný!"));
        return 0;
    }

    TTokenList tested;
    const std::string multi = ToCodePage(Host.MultiDelims());
    const TCharClass control = GetControlCharMode(Host.ControlCharsIndex());
    const std::string single = ToCodePage(Host.SingleDelims());
    const TSourcePath path = Host.SourceFile();
    const bool loaded = Host.LoadTested(tested, path.Native, single, multi, control);
    Host.Loaded(tested, loaded);

    if (loaded) {
        if (tested.Count() < 1) {
            Host.ShowError(QStringLiteral("Chyba: Chybný formát souboru - obsahuje málo prvků!"));
            return 0;
        }
        // Built by concatenation: a path or name holding "%1" must stay as it is.
        Host.AppendLog(u'[' + FormatTimeStamp(Host.Now(), Host.RegionalSettings()) +
                       QStringLiteral("] Načten soubor ") + path.Display + QStringLiteral(" (") +
                       QString::number(tested.Count()) + QStringLiteral(" prvků)"));
    } else {
        Host.ShowError(QStringLiteral("Chyba: Nelze načíst zvolený soubor!"));
    }

    if (tested.Count() < 1) {
        Host.ShowError(QStringLiteral("Chyba: V testovaném souboru je málo prvků!"));
        return 0;
    }

    for (std::size_t index = 0; index < Results.Lists.size(); ++index) {
        const TTokenList& reference = Results.Lists[index];
        const bool ignoreEmpty = Host.IgnoreEmpty();
        const TCompareStop stop = CompareTokenListsAt(tested, reference, compare, ignoreEmpty);
        const QString name = DisplayName(Results, index);
        Host.Compared(tested, reference, name, stop);
        if (stop.Result < 0) {
            ++matches;
            Host.AppendLog(QStringLiteral("Testovaný soubor se shoduje s výsledkem \"") + name +
                           u'"');
        }
    }
    return matches;
}

QString VerdictText(std::int64_t Matches) {
    if (Matches >= 2)
        return QStringLiteral("Testovaný soubor odpovídá ") + QString::number(Matches) +
               QStringLiteral(" správným výsledkům");
    if (Matches == 1) return QStringLiteral("Testovaný soubor odpovídá 1 správnému výsledku");
    return QStringLiteral("Testovaný soubor neodpovídá žádnému správnému výsledku!");
}

std::int64_t CompareAndShowVerdict(IRunHost& Host, const TTLArray& Results) {
    const std::int64_t matches = CheckSourceFile(Host, Results);
    Host.ShowVerdict(VerdictText(matches), VerdictIsError(matches));
    return matches;
}

// SPDX-License-Identifier: MIT
#include "judge/Arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "compare/check/Explain.h"
#include "run/OptionTable.h"

namespace {

// ------------------------------------------------------------ values

/// An argument as a message echoes it: escaped as tokens are, and cut, since
/// a judging system may pass anything, megabytes included.
std::string Echo(std::string_view text) {
    constexpr std::size_t kEchoed = 100;
    if (text.size() <= kEchoed) return EscapeWord(text);
    return EscapeWord(text.substr(0, kEchoed)) + "...";
}

/// A setting's value, or bad usage naming the option, the value it quotes echoed.
template <class F>
auto Setting(F f) {
    try {
        return f();
    } catch (const ESettingValue& e) {
        throw EJudgeUsage{e.Told(Echo)};
    }
}

/// Whether a number lies beyond the largest double (the judges' peers read
/// tolerances as doubles): it rounds to infinity.
bool BeyondDouble(const TJudgeNumber& n) {
    return std::isinf(JudgeDouble(n));
}

const char* kRange = "is beyond the range of a double (about 1.8e308)";

/// A tolerance of our own options: a decimal that is not negative.
TJudgeNumber OptionTolerance(const std::string& option, const std::string& text) {
    const auto n = JudgeNumberOf(text);
    if (!n) throw EJudgeUsage{option + " takes a decimal number, not '" + Echo(text) + "'"};
    if (n->Negative && n->Count != 0)
        throw EJudgeUsage{option + " takes a number that is not negative, not '" + Echo(text) +
                          "'"};
    if (BeyondDouble(*n)) throw EJudgeUsage{option + ": '" + Echo(text) + "' " + kRange};
    // So small that no exponent holds it: nothing but 0 lies within it.
    if (n->Saturated) return TJudgeNumber{};
    TJudgeNumber t = *n;
    t.Negative = false;
    return t;
}

/// A float flag's value as the default validator reads it (sscanf's %lf, so
/// blanks around it and hexadecimal too): nothing when it is negative, which
/// there turns the tolerance off.
std::optional<TJudgeNumber> FlagTolerance(const std::string& flag, const std::string& text) {
    const char* blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    const std::string trimmed = first == std::string::npos
                                    ? std::string()
                                    : text.substr(first, text.find_last_not_of(blanks) - first + 1);
    std::optional<TJudgeNumber> n = JudgeNumberOf(trimmed);
    if (!n && !trimmed.empty()) {
        // Hexadecimal, as strtod reads it; never an infinity or a NaN.
        char* end = nullptr;
        errno = 0;
        const double d = std::strtod(trimmed.c_str(), &end);
        const bool whole = end == trimmed.c_str() + trimmed.size();
        if (whole && std::isfinite(d)) {
            char digits[64];
            std::snprintf(digits, sizeof digits, "%.30e", d);
            n = JudgeNumberOf(digits);
        } else if (whole && errno == ERANGE) {
            throw EJudgeUsage{flag + ": '" + Echo(text) + "' " + kRange};
        }
    }
    if (!n) throw EJudgeUsage{flag + " takes a number, not '" + Echo(text) + "'"};
    if (BeyondDouble(*n)) throw EJudgeUsage{flag + ": '" + Echo(text) + "' " + kRange};
    if (n->Negative && n->Count != 0) return std::nullopt;
    if (n->Saturated) return TJudgeNumber{};
    n->Negative = false;
    return n;
}

/// The same tolerance given by our option and by the default validator's flag,
/// with different values: which one was meant cannot be told.
[[noreturn]] void Twice(const char* which, const TGivenTolerance& first,
                        const TGivenTolerance& second) {
    throw EJudgeUsage{std::string("the ") + which +
                      " tolerance is given twice, differently: " + first.Name + ' ' +
                      Echo(first.Text) + " and " + second.Name + ' ' + Echo(second.Text)};
}

/// Whether two tolerances (none: turned off) are the same value, however written.
bool SameTolerance(const std::optional<TJudgeNumber>& a, const std::optional<TJudgeNumber>& b) {
    if (!a || !b) return !a && !b;
    // Digits are kept without leading or trailing zeros: one value reads alike
    // however it was written.
    return a->Significand() == b->Significand() && (a->Count == 0 || a->Exponent == b->Exponent) &&
           a->Sticky == b->Sticky && a->Saturated == b->Saturated;
}

// ------------------------------------------------------------ parsing

/// What the options and flags gave that is read once the reading is known.
struct TGivenOptions {
    std::vector<TGivenTolerance> Tolerances;  ///< in the order given
    bool Exact = false;                       ///< --exact-decimals
};

/// An option's argument: its name, and its value after '=' or as the next argument.
struct TOptionArgument {
    const std::vector<std::string>& Args;
    std::size_t& At;  ///< the argument's index; Value() moves it past a value it takes
    std::string Name;
    std::size_t Eq;  ///< where '=' stands, or npos

    [[nodiscard]] std::string Value() const {
        if (Eq != std::string::npos) return Args[At].substr(Eq + 1);
        if (At + 1 == Args.size()) throw EJudgeUsage{Echo(Name) + " needs a value"};
        return Args[++At];
    }
    void NoValue() const {
        if (Eq != std::string::npos) throw EJudgeUsage{Echo(Name) + " takes no value"};
    }
};

/// An option of the table after --window-reading: sets the window's reading.
void WindowOption(const TSettingOption& option, const TOptionArgument& a, TCheckSettings& w) {
    if (option.Kind == TOptionKind::Switch) {
        a.NoValue();
        ApplyOption(option, w, {});
        return;
    }
    const std::string v = a.Value();
    Setting([&] { ApplyOption(option, w, v); });
}

/// One option: into the call, or into Given when it waits for the reading.
void ReadOption(const TOptionArgument& a, TJudgeCall& call, TGivenOptions& given) {
    const TSettingOption* table = FindSettingOption(a.Name);
    if (a.Name == "--window-reading") {
        a.NoValue();
        call.Window = true;
    } else if (a.Name == "--exact-decimals") {
        a.NoValue();
        given.Exact = true;
    } else if (table != nullptr && table->Kind == TOptionKind::Tolerance) {
        // Both readings take the table's tolerances.
        given.Tolerances.push_back({a.Name, a.Value(), table->Bound == &TTolerance::Abs,
                                    table->Bound == &TTolerance::Rel, false});
    } else if (call.Convention->TestlibOptions && a.Name == "--testset") {
        // As testlib: a test set that is named, a group that may be empty.
        if (a.Value().empty()) throw EJudgeUsage{"--testset needs a value that is not empty"};
    } else if (call.Convention->TestlibOptions && a.Name == "--group") {
        (void)a.Value();
    } else if (call.Window && table != nullptr) {
        WindowOption(*table, a, call.WindowReading);
    } else if (table != nullptr) {
        throw EJudgeUsage{a.Name +
                          " is an option of the window's reading: give --window-reading "
                          "before it"};
    } else {
        throw EJudgeUsage{"unknown option '" + Echo(a.Name) + "'"};
    }
}

/// The options, in order, and the operands among them; "--" ends the options.
void ReadArguments(const std::vector<std::string>& args, TJudgeCall& call, TGivenOptions& given) {
    bool options = true;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (options && a == "--") {
            options = false;
        } else if (!options || a.size() < 3 || a.rfind("--", 0) != 0) {
            call.Operands.push_back(a);
        } else {
            const std::size_t eq = a.find('=');
            ReadOption({args, i, a.substr(0, eq), eq}, call, given);
        }
    }
}

/// The default validator's flags after validate's operands.
void ReadValidateFlags(const std::vector<std::string>& flags, TJudgeCall& call,
                       std::vector<TGivenTolerance>& given) {
    for (std::size_t k = 0; k < flags.size(); ++k) {
        const std::string& f = flags[k];
        if (f == "case_sensitive") {
            call.Options.CaseInsensitive = false;
            call.WindowReading.CaseInsensitive = false;
        } else if (f == "space_change_sensitive") {
            if (call.Window)
                throw EJudgeUsage{
                    "space_change_sensitive does not go with --window-reading: the "
                    "window's reading never compares the blanks between words"};
            call.Options.SpaceSensitive = true;
        } else if (f == "float_tolerance" || f == "float_absolute_tolerance" ||
                   f == "float_relative_tolerance") {
            if (k + 1 == flags.size()) throw EJudgeUsage{f + " needs a value"};
            given.push_back({f, flags[++k], f != "float_relative_tolerance",
                             f != "float_absolute_tolerance", true});
        } else {
            throw EJudgeUsage{"unknown flag '" + Echo(f) + "'"};
        }
    }
}

/// The two bounds of the tolerance as given, each read by Read, the last one
/// of each kept (none: not given). Our option and the default validator's flag
/// for one bound must give the same value, as Same judges it: which one was
/// meant cannot be told otherwise.
template <class T>
struct TBounds {
    std::optional<T> Abs, Rel;
};
template <class T, class Read, class Same>
TBounds<T> ReadTolerances(const std::vector<TGivenTolerance>& given, Read read, Same same) {
    TBounds<T> bounds;
    struct TSeen {
        const TGivenTolerance* By = nullptr;
        T Value{};
    } seen[2][2];  // [absolute, relative][option, flag]
    for (const TGivenTolerance& g : given) {
        const T v = read(g);
        if (g.Abs) {
            bounds.Abs = v;
            seen[0][g.Flag] = {&g, v};
        }
        if (g.Rel) {
            bounds.Rel = v;
            seen[1][g.Flag] = {&g, v};
        }
    }
    for (int k = 0; k < 2; ++k)
        if (seen[k][0].By != nullptr && seen[k][1].By != nullptr &&
            !same(seen[k][0].Value, seen[k][1].Value))
            Twice(k == 0 ? "absolute" : "relative", *seen[k][0].By, *seen[k][1].By);
    return bounds;
}

/// The tolerances read as the window reads numbers, into the window's reading.
void WindowTolerances(TJudgeCall& call, const TGivenOptions& given) {
    if (given.Exact)
        throw EJudgeUsage{
            "--exact-decimals does not go with --window-reading: the window's reading "
            "compares numbers in its own precision"};
    if (given.Tolerances.empty()) return;
    const TGivenTolerance& first = given.Tolerances.front();
    const TSettingOption& rule = ToleranceOption(first.Abs ? &TTolerance::Abs : &TTolerance::Rel);
    Setting([&] { CheckOptionRule(rule, call.WindowReading, first.Name); });
    const TBounds<TExtended> b = ReadTolerances<TExtended>(
        given.Tolerances,
        [](const TGivenTolerance& g) {
            return Setting([&] { return ToleranceValue(g.Name, g.Text); });
        },
        [](const TExtended& x, const TExtended& y) { return ExtendedEqual(x, y); });
    TTolerance t;
    if (b.Abs) t.Abs = *b.Abs;
    if (b.Rel) t.Rel = *b.Rel;
    call.WindowReading.Tolerance = t;
}

/// The tolerances read as the judges' peers read them, into the judge's
/// options; a negative flag turns its bound off, as there.
void JudgeTolerances(TJudgeCall& call, const TGivenOptions& given) {
    using TBound = std::optional<TJudgeNumber>;
    const TBounds<TBound> b = ReadTolerances<TBound>(
        given.Tolerances,
        [](const TGivenTolerance& g) {
            return g.Flag ? FlagTolerance(g.Name, g.Text) : OptionTolerance(g.Name, g.Text);
        },
        SameTolerance);
    const TBound abs = b.Abs.value_or(std::nullopt), rel = b.Rel.value_or(std::nullopt);
    if (!abs && !rel) return;
    TJudgeTolerance t;
    t.Rule = given.Exact ? TJudgeRule::ExactDecimals : call.Convention->ToleranceRule;
    t.Abs = abs;
    t.Rel = rel;
    call.Options.Tolerance = t;
}

}  // namespace

void ReadValidateOperands(TJudgeCall& Call, std::vector<TGivenTolerance>& Given) {
    std::vector<std::string>& ops = Call.Operands;
    if (ops.size() < 3) throw EJudgeUsage{"expected INPUT ANSWER FEEDBACK_DIR [FLAGS...]"};
    // DOMjudge splits its compare arguments on single spaces: an empty one is
    // a doubled space.
    std::vector<std::string> flags;
    for (std::size_t k = 3; k < ops.size(); ++k)
        if (!ops[k].empty()) flags.push_back(ops[k]);
    ops.resize(3);
    ReadValidateFlags(flags, Call, Given);
}

void ReadTestlibOperands(TJudgeCall& Call, std::vector<TGivenTolerance>& /*Given*/) {
    std::vector<std::string>& ops = Call.Operands;
    if (ops.size() < 3 || ops.size() > 5)
        throw EJudgeUsage{"expected INPUT OUTPUT ANSWER [RESULT_FILE [-appes]]"};
    if (ops.size() == 5) {
        if (ops[4] != "-appes" && ops[4] != "-APPES")
            throw EJudgeUsage{"expected -appes after RESULT_FILE, not '" + Echo(ops[4]) + "'"};
        Call.Appes = true;
        ops.pop_back();
    }
}

void ReadCmsOperands(TJudgeCall& Call, std::vector<TGivenTolerance>& /*Given*/) {
    if (Call.Operands.size() != 3)
        throw EJudgeUsage{"expected INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT"};
}

std::string HelpPage(const TJudgeConvention& c, std::string_view Program) {
    std::string s = std::string(c.Summary) + "\nUsage: " + std::string(Program) + ' ' +
                    std::string(c.Name) + " [OPTIONS] " + std::string(c.Operands) +
                    "\n\nOperands:\n" + HelpRow(c.Operands, c.OperandsText) + "\nOptions:\n" +
                    HelpRow("-h,--help", "Print this help message and exit");
    if (c.TestlibOptions) {
        s += HelpRow("--testset T", "the test set, as testlib takes it (not used)");
        s += HelpRow("--group G", "the test group, as testlib takes it (not used)");
    }
    s += HelpRow("--window-reading",
                 "read and compare as the window and check do; the options of the group below "
                 "may follow it");
    // The table's tolerances, read as the judges read numbers.
    s += "\nNumeric tolerances (none by default: tokens are compared as text):\n";
    s += HelpRow(ToleranceOption(&TTolerance::Abs).Usage(),
                 "a number matches the answer's when |output - answer| <= E");
    s += HelpRow(ToleranceOption(&TTolerance::Rel).Usage(),
                 "... or when |output - answer| <= E * |answer|");
    s += HelpRow("--exact-decimals",
                 "compare numbers as the decimals written, exactly, not as the nearest doubles "
                 "the default checkers compare");
    s += "\nAfter --window-reading (the window's defaults):\n";
    for (const TSettingOption& o : SettingOptions())
        if (o.Group != TOptionGroup::Tolerances) s += HelpRow(o.Usage(), o.Help());
    return s + '\n' + std::string(c.Footer) + '\n';
}

TJudgeCall ParseJudgeCall(const TJudgeConvention& Convention,
                          const std::vector<std::string>& Args) {
    TJudgeCall call;
    call.Convention = &Convention;
    call.Options = Convention.Reading;
    if (Args.size() >= 2 && (Args[1] == "--help" || Args[1] == "-h")) {
        call.Help = true;
        return call;
    }
    TGivenOptions given;
    ReadArguments(Args, call, given);
    Convention.ReadOperands(call, given.Tolerances);
    if (call.Window) {
        WindowTolerances(call, given);
    } else {
        JudgeTolerances(call, given);
    }
    return call;
}

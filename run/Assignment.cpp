// SPDX-License-Identifier: MIT
#include "run/Assignment.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

// Errors come back as values (parse_result), as every expected failure here does.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "compare/files/FileSource.h"
#include "compare/text/CodePage1250.h"
#include "compare/text/Utf8.h"
#include "run/OptionTable.h"
#include "run/ShortestText.h"
#include "run/Texts.h"

namespace fs = std::filesystem;

namespace {

using F = TAssignmentFault;

/// A path from UTF-8 text and back; std::string would mean the ANSI code page on Windows.
fs::path PathOf(std::string_view s) {
    return fs::path(std::u8string(s.begin(), s.end()));
}
std::string TextOf(const fs::path& p) {
    const std::u8string s = p.u8string();
    return {s.begin(), s.end()};
}

/// The assignment's bytes; nothing, with the system's error code, when it cannot be read.
std::optional<std::string> ReadWhole(const std::string& Path, int& Error) {
    std::unique_ptr<TByteSource> source = OpenRegularFile(Path, &Error);
    if (!source) return std::nullopt;
    std::string bytes;
    std::array<char, 65536> block{};
    for (;;) {
        const std::ptrdiff_t n = source->Read(block.data(), block.size());
        if (n < 0) {
            Error = static_cast<int>(-n);
            source->Close();
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(block.data(), static_cast<std::size_t>(n));
    }
    Error = source->Close();
    if (Error != 0) return std::nullopt;
    return bytes;
}

/// The first character of Text (UTF-8) that Windows-1250 lacks, or nothing.
std::optional<std::string> MissingCharacter(std::string_view Text) {
    const std::optional<std::u16string> units = Utf8ToUtf16(Text);
    if (!units) return std::string(Text);  // TOML's strings are valid UTF-8: never here
    for (std::size_t k = 0; k < units->size(); ++k) {
        const char16_t u = (*units)[k];
        const std::size_t length = u >= 0xD800 && u < 0xDC00 && k + 1 < units->size() ? 2 : 1;
        const std::u16string_view c(units->data() + k, length);
        if (!Cp1250HoldsAll(c)) return Utf16ToUtf8(c);
        k += length - 1;
    }
    return std::nullopt;
}

/// Text (UTF-8) in Windows-1250.
std::string Cp1250Of(std::string_view Text) {
    const std::optional<std::u16string> units = Utf8ToUtf16(Text);
    return units ? Utf16ToCp1250(*units) : std::string(Text);  // TOML's strings are valid UTF-8
}

/// Reads one table of the file into Assignment; the first fault found ends it.
class TReader {
public:
    TReader(const TSourcePath& Path, TAssignment& Assignment, TAssignmentError& Error)
        : path_(Path), a_(Assignment), e_(Error) {}

    bool Document(const toml::table& Top) {
        if (!OnlyKeys(Top, {"name", "settings", "result"}, "name, settings, result")) return false;
        if (const auto* name = Top.get("name")) {
            if (!IsType(Top, "name", TAssignmentType::String)) return false;
            a_.Name = name->as_string()->get();
        }
        if (Top.contains("settings")) {
            if (!IsType(Top, "settings", TAssignmentType::Table)) return false;
            if (!Settings(*Top.get("settings")->as_table())) return false;
        }
        if (!Top.contains("result")) return Fail(F::NoResults, {});
        const toml::array* empty = Top.get("result")->as_array();
        if (empty != nullptr && empty->empty()) return Fail(F::NoResults, KeyPlace(Top, "result"));
        if (!IsType(Top, "result", TAssignmentType::ResultArray)) return false;
        const toml::array& results = *Top.get("result")->as_array();
        for (std::size_t k = 0; k < results.size(); ++k)
            if (!Result(*results[k].as_table(), k + 1)) return false;
        return true;
    }

private:
    bool Fail(F Fault, const toml::source_region& Where) {
        e_.Fault = Fault;
        e_.Line = Where.begin.line;
        e_.Column = Where.begin.column;
        return false;
    }
    const toml::source_region& KeyPlace(const toml::table& Table, std::string_view Key) {
        return Table.find(Key)->first.source();
    }

    bool OnlyKeys(const toml::table& Table, std::initializer_list<std::string_view> Keys,
                  const char* Shown) {
        for (auto&& [key, node] : Table) {
            bool known = false;
            for (std::string_view k : Keys) known = known || key.str() == k;
            if (known) continue;
            e_.Key = key.str();
            e_.Expected = Shown;
            return Fail(F::UnknownKey, key.source());
        }
        return true;
    }

    bool IsType(const toml::table& Table, std::string_view Key, TAssignmentType Type) {
        const toml::node& node = *Table.get(Key);
        bool ok = false;
        switch (Type) {
            case TAssignmentType::String:
                ok = node.is_string();
                break;
            case TAssignmentType::Boolean:
                ok = node.is_boolean();
                break;
            case TAssignmentType::Number:
                ok = node.is_integer() || node.is_floating_point() || node.is_string();
                break;
            case TAssignmentType::Table:
                ok = node.is_table();
                break;
            case TAssignmentType::ResultArray:
                ok = node.is_array_of_tables();
                break;
        }
        if (ok) return true;
        e_.Key = std::string(Key);
        e_.Type = Type;
        return Fail(F::WrongType, KeyPlace(Table, Key));
    }

    /// A string's value that must fit the code page: its bytes there, or nothing.
    std::optional<std::string> CodePageText(const toml::table& Table, std::string_view Key) {
        const std::string& text = Table.get(Key)->as_string()->get();
        if (const std::optional<std::string> c = MissingCharacter(text)) {
            e_.Key = std::string(Key);
            e_.Value = *c;
            Fail(F::CodePage, KeyPlace(Table, Key));
            return std::nullopt;
        }
        return Cp1250Of(text);
    }

    bool Settings(const toml::table& Table) {
        TCheckSettings& s = a_.Settings;
        for (auto&& [key, node] : Table) {
            const std::string_view name = key.str();
            const TSettingOption* o = FindSettingOptionByKey(name);
            e_.Key = name;
            if (o == nullptr) return Fail(F::UnknownSetting, key.source());
            switch (o->Kind) {
                case TOptionKind::Delimiters: {
                    if (!IsType(Table, name, TAssignmentType::String)) return false;
                    const std::optional<std::string> bytes = CodePageText(Table, name);
                    if (!bytes) return false;
                    s.*o->Delimiters = *bytes;
                    break;
                }
                case TOptionKind::Choice: {
                    if (!IsType(Table, name, TAssignmentType::String)) return false;
                    const std::string& value = node.as_string()->get();
                    bool known = false;
                    for (const TCharClass c : {ccOrdinary, ccSingleDelim, ccMultiDelim}) {
                        if (value != ControlClassName(c)) continue;
                        s.*o->Class = c;
                        known = true;
                    }
                    e_.Value = value;
                    if (!known) return Fail(F::BadChoice, key.source());
                    break;
                }
                case TOptionKind::Switch:
                    if (!IsType(Table, name, TAssignmentType::Boolean)) return false;
                    s.*o->Switch = node.as_boolean()->get();
                    break;
                case TOptionKind::Tolerance:
                    if (!IsType(Table, name, TAssignmentType::Number)) return false;
                    if (!Tolerance(*o, node, key.source())) return false;
                    break;
            }
        }
        // The rule of each option last, so that it sees every other key.
        for (auto&& [key, node] : Table) {
            const TSettingOption& o = *FindSettingOptionByKey(key.str());
            if (o.Needs == nullptr || s.*o.Needs) continue;
            e_.Key = key.str();
            e_.Value = OptionKey(SwitchOption(o.Needs));
            return Fail(F::NeedsNumeric, key.source());
        }
        e_.Key.clear();
        e_.Value.clear();
        return true;
    }

    /// A tolerance as the command line reads its text: a TOML number by the
    /// shortest text that gives it back, so 1e-6 is read as "1e-06" in 80 bits.
    bool Tolerance(const TSettingOption& Option, const toml::node& Node,
                   const toml::source_region& Where) {
        std::string text;
        if (Node.is_string()) {
            text = Node.as_string()->get();
        } else if (Node.is_integer()) {
            text = std::to_string(Node.as_integer()->get());
        } else {
            text = ShortestText(Node.as_floating_point()->get());
        }
        e_.Value = text;
        try {
            const TExtended bound = ToleranceValue(std::string(Option.Name), text);
            if (!a_.Settings.Tolerance) a_.Settings.Tolerance.emplace();
            (*a_.Settings.Tolerance).*Option.Bound = bound;
        } catch (const ESettingValue&) {
            return Fail(F::BadTolerance, Where);
        }
        return true;
    }

    bool Result(const toml::table& Table, std::size_t Number) {
        e_.Result = Number;
        if (!OnlyKeys(Table, {"name", "text", "file"}, "name, text, file")) return false;
        TAssignmentResult& r = a_.Results.emplace_back();
        if (!Table.contains("name")) return Fail(F::MissingName, Table.source());
        if (!IsType(Table, "name", TAssignmentType::String)) return false;
        const std::optional<std::string> name = CodePageText(Table, "name");
        if (!name) return false;
        r.Name = Table.get("name")->as_string()->get();
        const bool text = Table.contains("text");
        const bool file = Table.contains("file");
        if (text && file) return Fail(F::TextAndFile, Table.source());
        if (!text && !file) return Fail(F::NoTextOrFile, Table.source());
        const std::string_view key = text ? "text" : "file";
        if (!IsType(Table, key, TAssignmentType::String)) return false;
        if (text) {
            const std::optional<std::string> bytes = CodePageText(Table, key);
            if (!bytes) return false;
            r.Text = *bytes;
        } else {
            r.IsFile = true;
            if (!ResolveFile(Table.get(key)->as_string()->get(), KeyPlace(Table, key), r.File))
                return false;
        }
        e_.Result = 0;
        return true;
    }

    /// The file's path inside the assignment's folder: neither ".." nor a root
    /// is allowed, and a link must not lead out of the folder.
    bool ResolveFile(const std::string& Given, const toml::source_region& Where, TSourcePath& Out) {
        e_.Key = "file";
        e_.Value = Given;
        const fs::path relative = PathOf(Given);
        if (relative.empty()) return Fail(F::FileNotFound, Where);
        if (relative.has_root_path()) return Fail(F::OutsideFolder, Where);
        for (const fs::path& part : relative)
            if (part == "..") return Fail(F::OutsideFolder, Where);
        std::error_code ec;
        const fs::path assignment = fs::absolute(PathOf(path_.Native), ec);
        if (ec) return Fail(F::FileNotFound, Where);
        const fs::path folder = fs::canonical(assignment.parent_path(), ec);
        if (ec) return Fail(F::FileNotFound, Where);
        const fs::path target = fs::canonical(folder / relative, ec);
        if (ec) return Fail(F::FileNotFound, Where);
        // Inside: the folder's parts are the target's first ones, and it has more.
        auto t = target.begin();
        for (auto f = folder.begin(); f != folder.end(); ++f, ++t)
            if (t == target.end() || *t != *f) return Fail(F::OutsideFolder, Where);
        if (t == target.end()) return Fail(F::OutsideFolder, Where);
        Out.Native = TextOf(target);
        Out.Display = Given;
        if (!IsRegularFile(Out.Native)) return Fail(F::NotARegularFile, Where);
        return true;
    }

    const TSourcePath& path_;
    TAssignment& a_;
    TAssignmentError& e_;
};

/// The texts of a fault, English and Czech. In them {key}, {value}, {n} (the
/// result's number), {expected} and {type} stand for the error's parts.
constexpr TTextRow<F> kFaultTexts[] = {
    {F::CannotRead, "cannot be read", "nelze přečíst"},
    {F::Syntax, "not valid TOML: {value}", "není platný zápis TOML: {value}"},
    {F::UnknownKey, "unknown key \"{key}\"; expected one of: {expected}",
     "neznámý klíč „{key}“; očekáván jeden z: {expected}"},
    {F::UnknownSetting, "\"{key}\" is not a setting; expected one of: {expected}",
     "„{key}“ není žádné nastavení; očekáváno jedno z: {expected}"},
    {F::WrongType, "\"{key}\" must be {type}", "„{key}“ musí být {type}"},
    {F::MissingName, "result {n} has no \"name\"", "výsledek {n} nemá „name“"},
    {F::NoResults, "no result; expected at least one [[result]]",
     "žádný výsledek; očekáván aspoň jeden [[result]]"},
    {F::TextAndFile, "result {n} has both \"text\" and \"file\"; expected only one of them",
     "výsledek {n} má „text“ i „file“; očekáván jen jeden z nich"},
    {F::NoTextOrFile, "result {n} has neither \"text\" nor \"file\"; expected one of them",
     "výsledek {n} nemá „text“ ani „file“; očekáván jeden z nich"},
    {F::CodePage, "\"{key}\" holds \"{value}\", a character that Windows-1250 lacks",
     "„{key}“ obsahuje „{value}“, znak, který kódová stránka Windows-1250 nemá"},
    {F::BadChoice, "\"{key}\" must be ordinary, single or multi, not \"{value}\"",
     "„{key}“ musí být ordinary, single nebo multi, ne „{value}“"},
    {F::BadTolerance,
     "\"{key}\" must be a number that is not negative, below about 1.2e4932, not {value}",
     "„{key}“ musí být nezáporné číslo menší než asi 1,2e4932, ne {value}"},
    {F::NeedsNumeric, "\"{key}\" compares numbers: it cannot go with {value} = false",
     "„{key}“ porovnává čísla, a proto nejde spolu s {value} = false"},
    {F::OutsideFolder, "file \"{value}\" lies outside the assignment's folder",
     "soubor „{value}“ leží mimo složku zadání"},
    {F::FileNotFound, "file \"{value}\" not found in the assignment's folder",
     "soubor „{value}“ ve složce zadání není"},
    {F::NotARegularFile, "\"{value}\" is not a regular file", "„{value}“ není obyčejný soubor"},
};

/// The type's name, English and Czech.
constexpr TTextRow<TAssignmentType> kTypeTexts[] = {
    {TAssignmentType::String, "a string", "řetězec"},
    {TAssignmentType::Boolean, "true or false", "true nebo false"},
    {TAssignmentType::Number, "a number", "číslo"},
    {TAssignmentType::Table, "a table", "tabulka"},
    {TAssignmentType::ResultArray, "an array of tables ([[result]])", "pole tabulek ([[result]])"},
};

/// The settings' keys, as the texts list them.
std::string SettingKeys() {
    std::string s;
    for (const TSettingOption& o : SettingOptions()) {
        if (!s.empty()) s += ", ";
        s += OptionKey(o);
    }
    return s;
}

}  // namespace

std::variant<TAssignment, TAssignmentError> ReadAssignment(const TSourcePath& Path) {
    TAssignmentError error;
    error.File = Path.Display;
    const std::optional<std::string> bytes = ReadWhole(Path.Native, error.OsError);
    if (!bytes) return error;
    toml::parse_result parsed = toml::parse(*bytes, Path.Display);
    if (!parsed) {
        const toml::parse_error& e = parsed.error();
        error.Fault = F::Syntax;
        error.Line = e.source().begin.line;
        error.Column = e.source().begin.column;
        error.Value = e.description();
        return error;
    }
    TAssignment assignment;
    assignment.Path = Path;
    if (!TReader(Path, assignment, error).Document(parsed.table())) return error;
    return assignment;
}

std::string AssignmentErrorText(const TAssignmentError& Error, TTextLanguage Language) {
    const std::string_view shown = TextOf(kFaultTexts, Error.Fault, Language);
    const std::string type(TextOf(kTypeTexts, Error.Type, Language));
    const std::string text = FilledText(
        shown, {{"{key}", Error.Key},
                {"{value}", Utf8Repaired(Error.Value)},
                {"{n}", std::to_string(Error.Result)},
                {"{expected}", Error.Fault == F::UnknownSetting ? SettingKeys() : Error.Expected},
                {"{type}", type}});
    std::string place;
    if (Error.Line == 0) {
        place = Error.File;
    } else if (Language == TTextLanguage::Czech) {
        place = Error.File + ", řádek " + std::to_string(Error.Line) + ", sloupec " +
                std::to_string(Error.Column);
    } else {
        place = Error.File + ':' + std::to_string(Error.Line) + ':' + std::to_string(Error.Column);
    }
    std::string s = place + ": " + text;
    if (Error.Fault == F::CannotRead) s = WithReason(s, Error.OsError);
    return s;
}

void AddAssignmentTexts(TTLArray& Lists, const TAssignment& Assignment,
                        const TCheckSettings& Settings) {
    for (const TAssignmentResult& r : Assignment.Results)
        if (!r.IsFile) AddCorrectResult(Lists, Cp1250Of(r.Name), r.Text, Settings);
}

std::vector<TRunReference> AssignmentReferences(const TAssignment& Assignment,
                                                const TTLArray& Lists, std::size_t First) {
    std::vector<TRunReference> refs;
    refs.reserve(Assignment.Results.size());
    std::size_t next = First;
    for (const TAssignmentResult& r : Assignment.Results) {
        if (r.IsFile) {
            refs.push_back({nullptr, r.File.Native, r.Name, {}});
        } else {
            const TTokenList& list = Lists.Lists.at(next++);
            refs.push_back({&list, {}, DisplayName(list), {}});
        }
    }
    return refs;
}

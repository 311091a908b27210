// SPDX-License-Identifier: MIT
#pragma once
// The main window as data: its title, its client size, its fonts, its
// controls with their places, sizes, captions, states and tab order, and its
// own texts. A window of any toolkit creates one control of its kind for each
// row, in the table's order, and knows it by its TControlId; the option that a
// control shows is named in its row (FormSettings.h). Texts are UTF-8; places
// and sizes are pixels of the 96-pixels-per-inch design.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

/// The kind of a control, and so the toolkit's widget that shows it.
enum class TControlKind : std::uint8_t {
    Edit,        ///< a single-line text box without a length limit
    Label,       ///< a caption that sizes itself to its text and takes no focus
    Button,      ///< a push button
    GroupBox,    ///< a captioned frame; Tab leads into its own controls
    RadioGroup,  ///< a captioned frame of radio buttons in one column
    CheckBox,    ///< a two-state check box
    Memo,        ///< the log: read-only, both scroll bars, no wrapping
};

/// A control of the main window: its row in MainFormControls(), in the order
/// of creation.
enum class TControlId : std::uint8_t {
    edSourceFile,
    lblSource,
    btnSrcFile,
    btnCompare,
    grpParams,
    rgControlChars,
    edSingleDelims,
    edMultiDelims,
    lblMultiDelims,
    lblSIngleDelims,
    lblSpace,
    grpCompParams,
    cbIgnoreEmpty,
    cbCaseInsensitive,
    btnEnd,
    memoLog,
    lblInformace,
    cbNumeric,
};
/// How many controls the window has.
inline constexpr std::size_t kControlCount = 18;

/// One control of the main window.
struct TFormControl {
    TControlId Id;                     ///< its row
    std::string_view Name;             ///< the control's name: "btnCompare"
    TControlKind Kind;                 ///< its kind
    std::optional<TControlId> Parent;  ///< the group box that holds it; none: the window
    int Left, Top;                     ///< within the parent's client area
    int Width, Height;                 ///< a label's width is its text's, its height the font's
    int TabOrder;                      ///< within the parent; -1 for a label, which takes no focus
    std::string_view Caption;          ///< empty for an edit box and the log
    std::span<const std::string_view> Items{};  ///< a radio group's items, top to bottom
    bool Default = false;        ///< the button that Enter clicks when no button has the focus
    bool EnabledAtStart = true;  ///< false: disabled until a file is chosen
    bool DelimiterFont = false;  ///< shown in the delimiter font, not the window's
    /// The option of the option table that it shows ("--no-numeric"); empty: none.
    std::string_view Option{};
};

/// The font of a window and of its delimiter boxes: a face, and a character
/// height without internal leading; a missing face gives way to one of its kind.
struct TFormFont {
    std::string_view Face;  ///< the face of the design
    int PixelHeight;        ///< the character height in pixels
    bool FixedPitch;        ///< fixed pitch (and the Central European character set)
};

/// A place on the desktop.
struct TFormOrigin {
    int Left, Top;
};

/// The window's name, as its controls are named.
inline constexpr std::string_view kMainFormName = "frmMain";
/// The window's title, also the application's, which titles the failure box.
inline constexpr std::string_view kMainFormTitle = "Shodovač";
/// The client area's width, fixed.
inline constexpr int kClientWidth = 629;
/// The client area's height at start, with the settings area hidden.
inline constexpr int kStartClientHeight = 294;
/// The window's font.
inline constexpr TFormFont kWindowFont{"MS Sans Serif", 11, false};
/// The delimiter boxes' font.
inline constexpr TFormFont kDelimiterFont{"Courier", 11, true};

/// The error box's title: the platform's English caption.
inline constexpr std::string_view kErrorBoxTitle = "Error";
/// The information box's title: the platform's English caption.
inline constexpr std::string_view kInformationBoxTitle = "Information";

/// The table itself, for what must know a control's row at compile time (a
/// window's typed access to its widgets); everything else reads it through
/// MainFormControls() and FormControl().
namespace mainform {

using I = TControlId;
using K = TControlKind;

// A control of the window itself, and one without items.
inline constexpr std::optional<TControlId> kWindow{};
inline constexpr std::span<const std::string_view> kNoItems{};

inline constexpr std::array<std::string_view, 3> kControlCharsItems{
    "Nejsou oddělovače", "Jsou jednoduché oddělovače", "Jsou násobné oddělovače"};

// The order of creation is the order of the window's fields; a control's
// parent comes before it. After the caption: the items, Default,
// EnabledAtStart, DelimiterFont and the option shown, where they differ from
// their defaults.
inline constexpr std::array<TFormControl, kControlCount> kControls{{
    {I::edSourceFile, "edSourceFile", K::Edit, kWindow, 8, 24, 529, 21, 0, ""},
    {I::lblSource, "lblSource", K::Label, kWindow, 8, 8, 166, 13, -1,
     "Zdrojový soubor (testovaný soubor)"},
    {I::btnSrcFile, "btnSrcFile", K::Button, kWindow, 536, 24, 89, 21, 1, "Najít soubor ..."},
    {I::btnCompare, "btnCompare", K::Button, kWindow, 8, 264, 97, 25, 2, "Porovnej", kNoItems, true,
     false},
    {I::grpParams, "grpParams", K::GroupBox, kWindow, 8, 296, 409, 121, 3,
     "Parametry načítání souborů"},
    {I::rgControlChars, "rgControlChars", K::RadioGroup, I::grpParams, 8, 16, 177, 89, 0,
     "Kontrolní znaky", kControlCharsItems, false, true, false, "--control"},
    {I::edSingleDelims, "edSingleDelims", K::Edit, I::grpParams, 192, 32, 209, 21, 1, "", kNoItems,
     false, true, true, "--single-delims"},
    {I::edMultiDelims, "edMultiDelims", K::Edit, I::grpParams, 192, 88, 209, 21, 2, "", kNoItems,
     false, true, true, "--multi-delims"},
    {I::lblMultiDelims, "lblMultiDelims", K::Label, I::grpParams, 192, 56, 211, 13, -1,
     "Násobné oddělovače (řetězec = jeden oděl.)"},
    {I::lblSIngleDelims, "lblSIngleDelims", K::Label, I::grpParams, 192, 16, 204, 13, -1,
     "Jednoduché oddělovače (každý = nové sl.)"},
    {I::lblSpace, "lblSpace", K::Label, I::grpParams, 192, 72, 85, 13, -1, "(Pozor na mezeru)"},
    {I::grpCompParams, "grpCompParams", K::GroupBox, kWindow, 424, 296, 201, 121, 4,
     "Parametry porovnávání"},
    {I::cbIgnoreEmpty, "cbIgnoreEmpty", K::CheckBox, I::grpCompParams, 8, 24, 169, 17, 0,
     "Ignorovat prázdná slova", kNoItems, false, true, false, "--no-ignore-empty"},
    {I::cbCaseInsensitive, "cbCaseInsensitive", K::CheckBox, I::grpCompParams, 8, 48, 185, 17, 1,
     "Nerozlišovat malá / velká písmena", kNoItems, false, true, false, "--no-case-insensitive"},
    {I::btnEnd, "btnEnd", K::Button, kWindow, 528, 264, 97, 25, 5, "Konec"},
    {I::memoLog, "memoLog", K::Memo, kWindow, 8, 72, 617, 177, 6, ""},
    {I::lblInformace, "lblInformace", K::Label, kWindow, 8, 56, 47, 13, -1, "Informace"},
    {I::cbNumeric, "cbNumeric", K::CheckBox, I::grpCompParams, 8, 72, 185, 17, 2,
     "Porovnávat numericky", kNoItems, false, true, false, "--no-numeric"},
}};

}  // namespace mainform

/// The window's controls in their order of creation, row k the control of id k.
[[nodiscard]] constexpr std::span<const TFormControl> MainFormControls() noexcept {
    return mainform::kControls;
}
/// The row of control Id.
[[nodiscard]] constexpr const TFormControl& FormControl(TControlId Id) noexcept {
    return mainform::kControls[static_cast<std::size_t>(Id)];
}
/// The controls that Tab visits from the first, in TabOrder within each parent,
/// a group box leading into its own controls (a radio group is one stop).
[[nodiscard]] std::vector<TControlId> TabChain();

/// The place that centres a window of outer size Width × Height on a desktop
/// of DesktopWidth × DesktopHeight: each coordinate rounded toward zero, never
/// below 0.
[[nodiscard]] constexpr TFormOrigin CentredOrigin(int DesktopWidth, int DesktopHeight, int Width,
                                                  int Height) noexcept {
    const int left = (DesktopWidth - Width) / 2;
    const int top = (DesktopHeight - Height) / 2;
    return {left < 0 ? 0 : left, top < 0 ? 0 : top};
}

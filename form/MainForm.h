// SPDX-License-Identifier: MIT
#pragma once
// The main window as data: its title, its client size, its fonts, its
// controls with their places, sizes, captions, states and tab order, and its
// own texts. A window of any toolkit creates one control of its kind for each
// row, in the table's order, and knows it by its TControlId; the option that a
// control shows is named in its row (FormSettings.h). Texts are UTF-8; places
// and sizes are pixels of the 96-pixels-per-inch design.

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

/// The window's controls in their order of creation, row k the control of id k.
[[nodiscard]] std::span<const TFormControl> MainFormControls() noexcept;
/// The row of control Id.
[[nodiscard]] const TFormControl& FormControl(TControlId Id) noexcept;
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

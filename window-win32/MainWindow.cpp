// SPDX-License-Identifier: MIT
#include "window-win32/MainWindow.h"

#include <shellapi.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "compare/files/FileSource.h"
#include "compare/files/WideText.h"
#include "form/FormLayout.h"
#include "form/FormSettings.h"
#include "form/OpenFileDialog.h"
#include "form/ReportView.h"
#include "form/StartUp.h"
#include "run/Presentation.h"
#include "regional/TimeStamp.h"
#include "codepage/CodePageWindows.h"
#include "window-win32/Dialogs.h"

namespace {

using I = TControlId;

constexpr const wchar_t* kClassName = L"TfrmMain";
// No WS_CLIPCHILDREN: a group box paints only its frame, the window the rest.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW;
// A confirmed choice waits for this message: a drop or the first showing ends first.
constexpr UINT kChooseMessage = WM_APP + 1;
constexpr int kFirstId = 100;

using TDpiForWindow = UINT(WINAPI*)(HWND);
using TAdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Looked up at run time: older Windows lacks them, and the program still starts there.
template <class F>
F User32Function(const char* Name) {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(user32, Name)));
}

UINT DpiOf(HWND Window) {
    static const auto forWindow = User32Function<TDpiForWindow>("GetDpiForWindow");
    if (forWindow != nullptr) {
        const UINT dpi = forWindow(Window);
        if (dpi != 0) return dpi;
    }
    const HDC screen = ::GetDC(nullptr);
    const int dpi = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ::ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

RECT OuterRect(int Width, int Height, UINT Dpi) {
    static const auto adjust = User32Function<TAdjustForDpi>("AdjustWindowRectExForDpi");
    RECT r{0, 0, Width, Height};
    if (adjust == nullptr || adjust(&r, kStyle, FALSE, kExStyle, Dpi) == 0)
        ::AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
    return r;
}

HFONT CreateFace(const TFormFont& Font, const std::wstring& Face, UINT Dpi, int Width = 0) {
    const int height = -ScaledPx(Font.PixelHeight, static_cast<int>(Dpi));
    // The captions are Czech: the Central European variant of a face, where it
    // has one (MS Sans Serif's is another bitmap font than its Western one).
    const DWORD charset = EASTEUROPE_CHARSET;
    const DWORD pitch = Font.FixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    return ::CreateFontW(height, Width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch,
                         Face.c_str());
}

// Whether the system gives Font the face asked for, not a stand-in of its
// choice, with the Czech letters of the captions (a Western bitmap face lacks them).
bool HasFace(HFONT Font, const std::wstring& Face) {
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, Font);
    wchar_t name[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, name);
    const int charset = ::GetTextCharset(dc);
    constexpr std::wstring_view letters = L"ěščřžůĚŠČŘŽŮ";
    std::array<WORD, letters.size()> glyphs{};
    const DWORD got = ::GetGlyphIndicesW(dc, letters.data(), static_cast<int>(letters.size()),
                                         glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    // A bitmap face has no glyph indices: its character set tells.
    const bool czech =
        charset == EASTEUROPE_CHARSET ||
        (got == letters.size() && std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end());
    return czech && ::lstrcmpiW(name, Face.c_str()) == 0;
}

// The design's face, else the first of the form's stand-ins that the system
// has (the system's own choice may be neither fixed-pitch nor Central European).
HFONT MakeFont(const TFormFont& Font, UINT Dpi) {
    const std::span<const std::string_view> faces = FontFaces(Font);
    const HFONT design = CreateFace(Font, Wide(faces.front()), Dpi);
    if (HasFace(design, Wide(faces.front()))) return design;
    for (const std::string_view face : faces.subspan(1)) {
        const std::wstring name = Wide(face);
        const HFONT standIn = CreateFace(Font, name, Dpi);
        if (HasFace(standIn, name)) {
            ::DeleteObject(design);
            return standIn;
        }
        ::DeleteObject(standIn);
    }
    return design;
}

struct TWindowKind {
    const wchar_t* Class;
    DWORD Style;
    DWORD ExStyle;
};

// Group boxes hold nothing: their controls are the window's, as in a
// dialog, and Tab runs along the window's own order of them.
TWindowKind KindOf(const TFormControl& c) {
    constexpr DWORD tab = WS_TABSTOP | WS_GROUP;
    switch (c.Kind) {
        case TControlKind::Edit:
            return {L"EDIT", tab | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        case TControlKind::Label:
            return {L"STATIC", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0};
        case TControlKind::Button:
            return {L"BUTTON", tab | (c.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), 0};
        case TControlKind::GroupBox:
        case TControlKind::RadioGroup:
            return {L"BUTTON", BS_GROUPBOX, 0};
        case TControlKind::CheckBox:
            return {L"BUTTON", tab | BS_AUTOCHECKBOX, 0};
        case TControlKind::Memo:
            return {L"EDIT",
                    tab | ES_MULTILINE | ES_READONLY | ES_WANTRETURN | ES_AUTOHSCROLL |
                        ES_AUTOVSCROLL | WS_HSCROLL | WS_VSCROLL,
                    WS_EX_CLIENTEDGE};
    }
    return {L"STATIC", 0, 0};
}

HWND MakeWindow(HWND Parent, const TWindowKind& Kind, std::string_view Caption, int Id) {
    const std::wstring text = Wide(Caption);
    const HWND w = ::CreateWindowExW(
        Kind.ExStyle, Kind.Class, text.c_str(), WS_CHILD | WS_VISIBLE | Kind.Style, 0, 0, 0, 0,
        Parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), nullptr, nullptr);
    if (w == nullptr) throw std::runtime_error("CreateWindowExW failed");
    return w;
}

// A radio group is one tab stop: Tab enters it at its chosen item, or at the
// first when none is chosen; the arrows move within it.
void FixRadioTabStop(const std::array<HWND, 3>& Items) {
    std::size_t stop = 0;
    for (std::size_t i = 0; i < Items.size(); ++i)
        if (::SendMessageW(Items[i], BM_GETCHECK, 0, 0) == BST_CHECKED) stop = i;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        const LONG_PTR style = ::GetWindowLongPtrW(Items[i], GWL_STYLE) & ~LONG_PTR{WS_TABSTOP};
        ::SetWindowLongPtrW(Items[i], GWL_STYLE, style | (i == stop ? WS_TABSTOP : 0));
    }
}

// A control's whole text.
std::wstring WindowText(HWND Window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(Window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// What a dialog does when Tab brings the focus to a control: an edit box's
// text is selected whole.
void FocusByKeyboard(HWND Control) {
    if ((::SendMessageW(Control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0)
        ::SendMessageW(Control, EM_SETSEL, 0, -1);
    ::SetFocus(Control);
}

/// The busy pointer for as long as it lives; nothing is dispatched meanwhile,
/// so nothing sets the arrow back before the run ends.
class TBusyCursor {
public:
    TBusyCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~TBusyCursor() { ::SetCursor(previous_); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    HCURSOR previous_;
};

TShiftState ShiftStateOf(UINT Msg, WPARAM W) {
    TShiftState s = 0;
    if ((W & MK_SHIFT) != 0) s |= ssShift;
    if ((W & MK_CONTROL) != 0) s |= ssCtrl;
    if ((::GetKeyState(VK_MENU) & 0x8000) != 0) s |= ssAlt;
    if ((W & MK_LBUTTON) != 0) s |= ssLeft;
    if ((W & MK_RBUTTON) != 0) s |= ssRight;
    if ((W & MK_MBUTTON) != 0) s |= ssMiddle;
    if (Msg == WM_LBUTTONDBLCLK || Msg == WM_RBUTTONDBLCLK || Msg == WM_MBUTTONDBLCLK)
        s |= ssDouble;
    return s;
}

std::optional<TMouseButton> PressedButton(UINT Msg) {
    switch (Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return TMouseButton::mbLeft;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return TMouseButton::mbRight;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            return TMouseButton::mbMiddle;
        default:
            return std::nullopt;
    }
}

void RegisterWindowClass(HINSTANCE Instance, WNDPROC Procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = Instance;
    // No icon of the window's own, so that its title bar shows none; Explorer
    // and the Start menu show the program's icon from its resources.
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
}

struct TTextSize {
    int Width;
    int Height;
};

// A text's size in Font, in device pixels, and the font's metrics.
TTextSize TextSize(HWND Window, HFONT Font, const std::wstring& Text,
                   TEXTMETRICW* Metrics = nullptr) {
    const HDC dc = ::GetDC(Window);
    const HGDIOBJ old = ::SelectObject(dc, Font);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, Text.c_str(), static_cast<int>(Text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(Window, dc);
    if (Metrics != nullptr) *Metrics = tm;
    return {static_cast<int>(size.cx), static_cast<int>(tm.tmHeight)};
}

void Place(HWND Window, int Left, int Top, int Width, int Height) {
    ::SetWindowPos(Window, nullptr, Left, Top, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A line below the log's last one, scrolled into view.
void AppendLine(HWND Memo, const std::wstring& Line) {
    const int end = ::GetWindowTextLengthW(Memo);
    ::SendMessageW(Memo, EM_SETSEL, static_cast<WPARAM>(end), end);
    const std::wstring text = (end > 0 ? L"\r\n" : L"") + Line;
    ::SendMessageW(Memo, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(Memo, EM_SCROLLCARET, 0, 0);
}

// The window's boxes and log, where the form puts a run's messages.
class TWin32ReportView final : public IReportView {
public:
    TWin32ReportView(HWND Owner, HWND Log) : owner_(Owner), log_(Log) {}
    void LogLine(const std::string& Text) override { AppendLine(log_, Wide(Text)); }
    void ErrorBox(const std::string& Text) override { ShowErrorBox(owner_, Text); }
    void InformationBox(const std::string& Text) override { ShowInformationBox(owner_, Text); }
    // The run ended without a verdict, as a handler that a failure leaves at once.
    void FailureBox(const std::string& Text) override { ShowFailureBox(owner_, Text); }

private:
    HWND owner_;
    HWND log_;
};

}  // namespace

// ---------------------------------------------------------------- TfrmMain

TfrmMain::TfrmMain(HINSTANCE Instance) : instance_(Instance) {
    RegisterWindowClass(Instance, &TfrmMain::WindowProc);
    const std::wstring title = Wide(kMainFormTitle);
    handle_ = ::CreateWindowExW(kExStyle, kClassName, title.c_str(), kStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, 0, 0, nullptr, nullptr, Instance, this);
    if (handle_ == nullptr) throw std::runtime_error("CreateWindowExW failed");
    CreateControls();
    SetTabOrder();
    // The start-up settings: the defaults of the option table's fields.
    ShowControls(ShowFormSettings(TCheckSettings{}));
    ApplyDpi(DpiOf(handle_));
    ::DragAcceptFiles(handle_, TRUE);
}

TfrmMain::~TfrmMain() {
    if (handle_ != nullptr) {
        ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
        ::DestroyWindow(handle_);
    }
    if (windowFont_ != nullptr) ::DeleteObject(windowFont_);
    if (delimiterFont_ != nullptr) ::DeleteObject(delimiterFont_);
}

// One window for each control of the form's table, in its order; a radio
// group's items are radio buttons, the first one starting their group.
void TfrmMain::CreateControls() {
    made_.reserve(MainFormControls().size());
    int id = kFirstId;
    for (const TFormControl& c : MainFormControls()) {
        TMadeControl m{&c, MakeWindow(handle_, KindOf(c), c.Caption, id++)};
        for (std::size_t i = 0; i < c.Items.size() && i < m.Items.size(); ++i) {
            const DWORD style = BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0);
            m.Items[i] = MakeWindow(handle_, {L"BUTTON", style, 0}, c.Items[i], id++);
        }
        if (!c.EnabledAtStart) ::EnableWindow(m.Handle, FALSE);
        made_.push_back(m);
    }
    labelProc_ = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        Handle(I::lblInformace), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TfrmMain::LabelProc)));
}

// The dialog keyboard follows the windows' order: the tab stops go to the
// bottom one by one along the form's chain, a radio group's items together.
void TfrmMain::SetTabOrder() {
    const auto toBottom = [](HWND w) {
        ::SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    };
    for (const TControlId id : TabChain()) {
        const TMadeControl& m = Control(id);
        if (m.Row->Kind != TControlKind::RadioGroup) {
            toBottom(m.Handle);
            continue;
        }
        for (HWND item : m.Items)
            if (item != nullptr) toBottom(item);
    }
}

const TMadeControl& TfrmMain::Control(TControlId Id) const noexcept {
    // Made in the table's order: the id is the index.
    return made_[static_cast<std::size_t>(Id)];
}

// The controls that show an option, read by their kind.
TFormValues TfrmMain::ReadControls() const {
    TFormValues values;
    for (const TMadeControl& m : made_) {
        if (ShownOption(*m.Row) == nullptr) continue;
        TControlValue& v = values[m.Row->Id];
        switch (m.Row->Kind) {
            case TControlKind::Edit:
                v.Text = ToCodePage(WindowText(m.Handle));
                break;
            case TControlKind::RadioGroup:
                for (std::size_t i = 0; i < m.Items.size(); ++i)
                    if (::SendMessageW(m.Items[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
                        v.ItemIndex = static_cast<int>(i);
                        break;
                    }
                break;
            case TControlKind::CheckBox:
                v.Checked = ::SendMessageW(m.Handle, BM_GETCHECK, 0, 0) == BST_CHECKED;
                break;
            default:
                break;
        }
    }
    return values;
}

void TfrmMain::ShowControls(const TFormValues& Values) {
    for (const TMadeControl& m : made_) {
        if (ShownOption(*m.Row) == nullptr) continue;
        const TControlValue& v = Values[m.Row->Id];
        switch (m.Row->Kind) {
            case TControlKind::Edit:
                ::SetWindowTextW(m.Handle, FromCodePage(v.Text).c_str());
                break;
            case TControlKind::RadioGroup:
                for (std::size_t i = 0; i < m.Items.size(); ++i)
                    ::SendMessageW(m.Items[i], BM_SETCHECK,
                                   static_cast<int>(i) == v.ItemIndex ? BST_CHECKED : BST_UNCHECKED,
                                   0);
                FixRadioTabStop(m.Items);
                break;
            case TControlKind::CheckBox:
                ::SendMessageW(m.Handle, BM_SETCHECK, v.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
                break;
            default:
                break;
        }
    }
}

int TfrmMain::Px(int Design) const noexcept {
    return ScaledPx(Design, static_cast<int>(dpi_));
}

void TfrmMain::ApplyDpi(UINT Dpi) {
    dpi_ = Dpi;
    const HFONT oldWindow = std::exchange(windowFont_, MakeFont(kWindowFont, Dpi));
    const HFONT oldDelimiter = std::exchange(delimiterFont_, MakeFont(kDelimiterFont, Dpi));
    CondenseWindowFont();
    Layout();
    if (oldWindow != nullptr) ::DeleteObject(oldWindow);
    if (oldDelimiter != nullptr) ::DeleteObject(oldDelimiter);
}

// The window keeps the design's sizes: a stand-in face wider than the
// design's (where the design's is missing) is drawn narrower until every
// caption fits, as the form's rule says.
void TfrmMain::CondenseWindowFont() {
    LOGFONTW font{};
    ::GetObjectW(windowFont_, sizeof font, &font);
    TEXTMETRICW tm{};
    TextSize(handle_, windowFont_, L"", &tm);
    const auto condensed = [&](int Stretch) {
        font.lfWidth = std::max(1, static_cast<int>(tm.tmAveCharWidth) * Stretch / 100);
        return ::CreateFontIndirectW(&font);
    };
    // One font at a time: the one of the stretch last measured.
    int measured = 100;
    HFONT measuring = nullptr;
    const auto measure = [&](std::string_view Text, int Stretch) {
        if (Stretch != measured) {
            if (measuring != nullptr) ::DeleteObject(measuring);
            measuring = condensed(Stretch);
            measured = Stretch;
        }
        return TextSize(handle_, measuring != nullptr ? measuring : windowFont_, Wide(Text)).Width;
    };
    const int stretch =
        FittingStretch(CaptionRooms(kClassicPadding, static_cast<int>(dpi_)), measure);
    if (measuring != nullptr) ::DeleteObject(measuring);
    if (stretch != 100) ::DeleteObject(std::exchange(windowFont_, condensed(stretch)));
}

// Every control at its place for the window's DPI: the table's pixels scaled,
// a label as large as its text, a radio group's items sharing the height
// below its caption evenly.
void TfrmMain::Layout() {
    const int dpi = static_cast<int>(dpi_);
    for (const TMadeControl& m : made_) {
        const TFormControl& c = *m.Row;
        const TFormRect at = WindowPlace(c, dpi);
        const HFONT font = c.DelimiterFont ? delimiterFont_ : windowFont_;
        ::SendMessageW(m.Handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (c.Kind == TControlKind::Label) {
            const TTextSize text = TextSize(handle_, font, Wide(c.Caption));
            Place(m.Handle, at.Left, at.Top, text.Width, text.Height);
        } else {
            Place(m.Handle, at.Left, at.Top, at.Width, at.Height);
        }
        if (c.Kind != TControlKind::RadioGroup) continue;
        const int text = TextSize(handle_, font, L"").Height;
        const int count = static_cast<int>(c.Items.size());
        for (int i = 0; i < count; ++i) {
            const HWND item = m.Items[static_cast<std::size_t>(i)];
            const TFormRect place = RadioItemPlace(c.Width, c.Height, text, count, i, dpi);
            ::SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            Place(item, at.Left + place.Left, at.Top + place.Top, place.Width, place.Height);
        }
    }
    ::InvalidateRect(handle_, nullptr, TRUE);
}

// The outer size for the client area at the window's DPI; centred on the
// desktop when asked (the first showing), else the top left stays.
void TfrmMain::ResizeToClient(bool Centre) {
    const RECT outer = OuterRect(Px(kClientWidth), Px(clientHeight_), dpi_);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    if (!Centre) {
        ::SetWindowPos(handle_, nullptr, 0, 0, width, height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    const TFormOrigin at = CentredOrigin(::GetSystemMetrics(SM_CXVIRTUALSCREEN),
                                         ::GetSystemMetrics(SM_CYVIRTUALSCREEN), width, height);
    ::SetWindowPos(handle_, nullptr, ::GetSystemMetrics(SM_XVIRTUALSCREEN) + at.Left,
                   ::GetSystemMetrics(SM_YVIRTUALSCREEN) + at.Top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void TfrmMain::Show(int CmdShow) {
    if (!shown_) {
        shown_ = true;
        // Before the window can be seen: a failure here is reported, and the
        // window is placed and shown all the same.
        RunHandler(handle_, [this] { FormShow(); });
        ResizeToClient(true);
    }
    ::ShowWindow(handle_, CmdShow);
    ::UpdateWindow(handle_);
    ::SetFocus(Handle(I::edSourceFile));
    // The command line's file waits until the window is on the screen, so
    // that its error box never comes first.
    if (startFile_) ChooseLater(*std::exchange(startFile_, std::nullopt));
}

void TfrmMain::SetAssignment(TAssignment Assignment) {
    ::SetWindowTextW(handle_, Wide(AssignmentTitle(Assignment)).c_str());
    ShowControls(ShowFormSettings(Assignment.Settings));
    assignment_ = std::move(Assignment);
}

void TfrmMain::SetStartFile(const std::wstring& FileName) {
    startFile_ = FullPath(FileName);
}

void TfrmMain::ChooseLater(std::wstring FileName) {
    pending_.push_back(std::move(FileName));
    ::PostMessageW(handle_, kChooseMessage, 0, 0);
}

void TfrmMain::ChooseSourceFile(const std::wstring& FileName) {
    ::SetWindowTextW(Handle(I::edSourceFile), FileName.c_str());
    if (IsRegularFile(Utf8FromWide(FileName))) {
        ::EnableWindow(Handle(I::btnCompare), TRUE);
        return;
    }
    ::SetWindowTextW(Handle(I::edSourceFile), L"");
    ::EnableWindow(Handle(I::btnCompare), FALSE);
    ShowErrorBox(handle_, CannotLoadText());  // the run's text for a file it cannot load
}

void TfrmMain::btnSrcFileClick() {
    // The same start at every use, whatever was chosen the time before.
    const std::optional<std::wstring> chosen = OpenFileDialog(handle_, kSourceFileDialog);
    if (chosen) ChooseSourceFile(*chosen);
}

void TfrmMain::btnCompareClick() {
    TRunReport report;
    {
        // The busy pointer while the file is read and compared; the boxes
        // wait for the user with the normal one.
        const TBusyCursor busy;
        report = CheckSourceFile(CheckSettings(), SourceFile(),
                                 assignment_ ? AssignmentReferences(*assignment_, CorrectResults)
                                             : ReferencesOf(CorrectResults));
    }
    TWin32ReportView view(handle_, Handle(I::memoLog));
    ShowReport(report, LoadTimeStamp(report.LoadedAt), view);
}

void TfrmMain::btnEndClick() {
    // Posted: the handler returns, then the window closes and the loop ends.
    ::PostMessageW(handle_, WM_CLOSE, 0, 0);
}

void TfrmMain::FormShow() {
    if (assignment_)
        AddAssignmentTexts(CorrectResults, *assignment_, CheckSettings());
    else
        AddBuiltInResults(CorrectResults, CheckSettings());
}

void TfrmMain::lblInformaceMouseDown(TMouseButton Button, TShiftState Shift) {
    if (!TogglesSettings(Button, Shift)) return;
    SetClientHeight(ToggledClientHeight(ClientHeight()));
}

void TfrmMain::SetClientHeight(int Height) {
    // A fixed size: the user cannot resize, the program can; the top left stays.
    clientHeight_ = Height;
    ResizeToClient(false);
}

TCheckSettings TfrmMain::CheckSettings() const {
    return ReadFormSettings(ReadControls(), assignment_ ? assignment_->Settings : TCheckSettings{});
}

TSourcePath TfrmMain::SourceFile() const {
    // The core opens UTF-8 paths through the wide API: any character will do.
    const std::string path = Utf8FromWide(WindowText(Handle(I::edSourceFile)));
    return {path, path};
}

// Enter clicks the focused push button, else the default button when it is
// enabled; with Shift, Ctrl or Alt it does nothing, and the log keeps it.
// Esc does nothing: the window has no cancel button.
bool TfrmMain::PreTranslate(MSG& Message) {
    if (Message.hwnd != handle_ && ::IsChild(handle_, Message.hwnd) == 0) return false;
    const bool keyDown = Message.message == WM_KEYDOWN || Message.message == WM_SYSKEYDOWN;
    if (keyDown && Message.wParam == VK_ESCAPE) return true;
    if (!keyDown || Message.wParam != VK_RETURN) return ::IsDialogMessageW(handle_, &Message) != 0;
    const HWND focus = ::GetFocus();
    if (focus == Handle(I::memoLog)) return false;
    const bool modified = Message.message == WM_SYSKEYDOWN ||
                          (::GetKeyState(VK_SHIFT) & 0x8000) != 0 ||
                          (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (modified) return true;
    if (IsPushButton(focus))
        Command(focus);
    else if (::IsWindowEnabled(DefaultButton()) != 0)
        Command(DefaultButton());
    return true;
}

bool TfrmMain::IsPushButton(HWND Candidate) const noexcept {
    return std::any_of(made_.begin(), made_.end(), [Candidate](const TMadeControl& m) {
        return m.Row->Kind == TControlKind::Button && m.Handle == Candidate;
    });
}

// The button that Enter clicks when no push button has the focus.
HWND TfrmMain::DefaultButton() const noexcept {
    for (const TMadeControl& m : made_)
        if (m.Row->Default) return m.Handle;
    return nullptr;
}

// A dialog's default button: the focused push button, else the window's own.
// Only a button whose look changes is redrawn.
void TfrmMain::FollowFocus() {
    const HWND focus = ::GetFocus();
    if (focus == nullptr || (focus != handle_ && ::IsChild(handle_, focus) == 0)) return;
    const HWND wanted = IsPushButton(focus) ? focus : DefaultButton();
    for (const TMadeControl& m : made_) {
        if (m.Row->Kind != TControlKind::Button) continue;
        const HWND button = m.Handle;
        const LONG_PTR type = ::GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
        const LONG_PTR want = button == wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if (type != want) ::SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(want), TRUE);
    }
}

// The focus comes back to the control that had it when the window was left,
// a box or the file dialog closed, as a dialog restores it.
void TfrmMain::Activated(WPARAM State) {
    if (LOWORD(State) == WA_INACTIVE) {
        const HWND focus = ::GetFocus();
        if (focus != nullptr && ::IsChild(handle_, focus) != 0) focus_ = focus;
        return;
    }
    const bool usable = focus_ != nullptr && ::IsWindowEnabled(focus_) != 0;
    ::SetFocus(usable ? focus_ : Handle(I::edSourceFile));
}

void TfrmMain::Command(HWND Button) {
    if (Button == Handle(I::btnSrcFile)) btnSrcFileClick();
    if (Button == Handle(I::btnCompare)) btnCompareClick();
    if (Button == Handle(I::btnEnd)) btnEndClick();
}

// One file dropped from Explorer is a confirmed choice of it, an assignment
// opens in a window of its own; several are refused.
void TfrmMain::Dropped(WPARAM Handle) {
    const auto Drop = reinterpret_cast<HDROP>(Handle);
    const UINT count = ::DragQueryFileW(Drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring name;
    if (count == 1) {
        name.resize(::DragQueryFileW(Drop, 0, nullptr, 0) + 1);
        name.resize(::DragQueryFileW(Drop, 0, name.data(), static_cast<UINT>(name.size())));
    }
    ::DragFinish(Drop);
    if (name.empty()) return;
    if (IsAssignmentFileName(Utf8FromWide(name)))
        OpenInNewWindow(FullPath(name));
    else
        ChooseLater(FullPath(name));
}

// The program itself again, with the assignment as its argument; this window
// stays as it was.
void TfrmMain::OpenInNewWindow(const std::wstring& Assignment) {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got =
            ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (got == 0) {
            program.clear();
            break;
        }
        if (got < program.size()) {
            program.resize(got);
            break;
        }
        program.resize(program.size() * 2);
    }
    std::wstring line = Wide(
        WindowsCommandLine(Utf8FromWide(program), AssignmentArguments(Utf8FromWide(Assignment))));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (program.empty() || ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                                            0, nullptr, nullptr, &startup, &process) == 0) {
        ShowErrorBox(handle_, kNewWindowFailedText);
        return;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

LRESULT CALLBACK TfrmMain::WindowProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) noexcept {
    if (Msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(L);
        ::SetWindowLongPtrW(Window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<TfrmMain*>(::GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (form == nullptr || form->handle_ != Window) return ::DefWindowProcW(Window, Msg, W, L);
    LRESULT result = 0;
    RunHandler(Window, [&] { result = form->OnMessage(Msg, W, L); });
    return result;
}

// Each message the window answers itself, by one function; the rest are
// DefWindowProc's.
LRESULT TfrmMain::OnMessage(UINT Msg, WPARAM W, LPARAM L) {
    switch (Msg) {
        case WM_COMMAND:
            Clicked(W, L);
            return 0;
        case WM_NEXTDLGCTL:
            NextControl(W, L);
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(::GetDlgCtrlID(DefaultButton()), DC_HASDEFID);
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(L) != Handle(I::memoLog)) break;
            return LogColours(reinterpret_cast<HDC>(W));
        case kChooseMessage:
            ChoosePending();
            return 0;
        case WM_DROPFILES:
            Dropped(W);
            return 0;
        case WM_ACTIVATE:
            // Not DefWindowProc's: it would give the focus to the window itself.
            Activated(W);
            return 0;
        case WM_DPICHANGED:
            DpiChanged(HIWORD(W), *reinterpret_cast<const RECT*>(L));
            return 0;
        case WM_SETTINGCHANGE:
            ReloadRegionalSettings();
            break;
        case WM_CLOSE:
            // No question: closing the main window ends the application.
            ::DestroyWindow(handle_);
            return 0;
        case WM_DESTROY:
            handle_ = nullptr;
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(handle_, Msg, W, L);
}

// A button clicked; IDOK and IDCANCEL from the dialog keys mean nothing here.
// A click on a radio item moves its group's tab stop to it.
void TfrmMain::Clicked(WPARAM W, LPARAM L) {
    if (HIWORD(W) != BN_CLICKED) return;
    if (L != 0) Command(reinterpret_cast<HWND>(L));
    for (const TMadeControl& m : made_)
        if (m.Row->Kind == TControlKind::RadioGroup) FixRadioTabStop(m.Items);
}

// From the log, which takes Tab itself and hands it on as in a dialog.
void TfrmMain::NextControl(WPARAM W, LPARAM L) {
    const HWND next = LOWORD(L) != 0
                          ? reinterpret_cast<HWND>(W)
                          : ::GetNextDlgTabItem(handle_, ::GetFocus(), W != 0 ? TRUE : FALSE);
    if (next != nullptr) FocusByKeyboard(next);
}

// The log is read-only, yet white as a text to read.
LRESULT TfrmMain::LogColours(HDC Dc) {
    ::SetTextColor(Dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(Dc, ::GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_WINDOW));
}

// The choice that waited for its message, the oldest first.
void TfrmMain::ChoosePending() {
    if (pending_.empty()) return;
    const std::wstring name = std::move(pending_.front());
    pending_.erase(pending_.begin());
    ChooseSourceFile(name);
}

// The window moved to a screen of another DPI: laid out anew at the place
// that the system suggests.
void TfrmMain::DpiChanged(UINT Dpi, const RECT& Suggested) {
    ApplyDpi(Dpi);
    ::SetWindowPos(handle_, nullptr, Suggested.left, Suggested.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ResizeToClient(false);
}

// The settings gesture: each press on "Informace" is asked about. While the
// left button is held the label gets every press, even outside it, so that
// the gesture's right press may land anywhere.
LRESULT CALLBACK TfrmMain::LabelProc(HWND Label, UINT Msg, WPARAM W, LPARAM L) noexcept {
    const HWND window = ::GetParent(Label);
    auto* form = reinterpret_cast<TfrmMain*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return ::DefWindowProcW(Label, Msg, W, L);
    if (const std::optional<TMouseButton> button = PressedButton(Msg)) {
        if (*button == TMouseButton::mbLeft) ::SetCapture(Label);
        const TShiftState shift = ShiftStateOf(Msg, W);
        RunHandler(window, [&] { form->lblInformaceMouseDown(*button, shift); });
        return 0;
    }
    if (Msg == WM_LBUTTONUP && ::GetCapture() == Label) ::ReleaseCapture();
    return ::CallWindowProcW(form->labelProc_, Label, Msg, W, L);
}

int RunMessageLoop(TfrmMain& Form) {
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!Form.PreTranslate(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (Form.Handle() != nullptr) Form.FollowFocus();
    }
    return static_cast<int>(msg.wParam);
}

// SPDX-License-Identifier: MIT
#include "window-qt/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "compare/files/FileSource.h"
#include "form/FormLayout.h"
#include "form/FormSettings.h"
#include "form/MainForm.h"
#include "form/OpenFileDialog.h"
#include "form/ReportView.h"
#include "form/StartUp.h"
#include "run/Presentation.h"
#include "window-qt/Application.h"
#include "codepage/CodePageQt.h"
#include "regional/TimeStamp.h"

namespace {

using I = TControlId;

// The design's face first, then the form's stand-ins where it is missing.
QFont FormFont(const TFormFont& Font) {
    QFont f;
    QStringList families;
    for (const std::string_view face : FontFaces(Font)) families << FromUtf8(face);
    f.setFamilies(families);
    f.setStyleHint(Font.FixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    if (Font.FixedPitch) f.setFixedPitch(true);
    f.setPixelSize(Font.PixelHeight);
    return f;
}

QFont WindowFont() {
    return FormFont(kWindowFont);
}

QFont DelimiterFont() {
    return FormFont(kDelimiterFont);
}

template <class W>
W* Make(QWidget* parent, const TFormControl& c) {
    auto* w = new W(parent);
    w->setObjectName(FromUtf8(c.Name));
    w->setGeometry(c.Left, c.Top, c.Width, c.Height);
    return w;
}

// A label sizes itself to its text.
QLabel* MakeLabel(QWidget* parent, const TFormControl& c) {
    auto* l = new QLabel(FromUtf8(c.Caption), parent);
    l->setObjectName(FromUtf8(c.Name));
    l->setTextFormat(Qt::PlainText);
    l->move(c.Left, c.Top);
    l->adjustSize();
    l->setProperty("tableWidth", c.Width);
    return l;
}

// A push button that Enter clicks only without Shift, Ctrl or Alt, as the
// window's own Enter rule says; Qt's buttons take Enter with any of them.
class TButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() &
                      (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0) {
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QPushButton* MakeButton(QWidget* parent, const TFormControl& c) {
    QPushButton* b = Make<TButton>(parent, c);
    b->setText(FromUtf8(c.Caption));
    // A focused push button takes Enter; otherwise the default button does.
    b->setAutoDefault(true);
    if (c.Default) b->setDefault(true);
    return b;
}

QLineEdit* MakeEdit(QWidget* parent, const TFormControl& c) {
    auto* e = Make<QLineEdit>(parent, c);
    e->setMaxLength(std::numeric_limits<int>::max());
    if (c.DelimiterFont) e->setFont(DelimiterFont());
    return e;
}

QCheckBox* MakeCheck(QWidget* parent, const TFormControl& c) {
    auto* b = Make<QCheckBox>(parent, c);
    b->setText(FromUtf8(c.Caption));
    return b;
}

QWidget* MakeRadioGroup(QWidget* parent, const TFormControl& c) {
    QStringList items;
    for (std::string_view item : c.Items) items << FromUtf8(item);
    auto* g = new TRadioGroup(FromUtf8(c.Caption), items, parent);
    g->setObjectName(FromUtf8(c.Name));
    g->setGeometry(c.Left, c.Top, c.Width, c.Height);
    return g;
}

/// The Qt widget for a control of the form's table.
QWidget* MakeControl(QWidget* parent, const TFormControl& c) {
    QWidget* w = nullptr;
    switch (c.Kind) {
        case TControlKind::Edit:
            w = MakeEdit(parent, c);
            break;
        case TControlKind::Label:
            w = MakeLabel(parent, c);
            break;
        case TControlKind::Button:
            w = MakeButton(parent, c);
            break;
        case TControlKind::GroupBox: {
            auto* g = Make<QGroupBox>(parent, c);
            g->setTitle(FromUtf8(c.Caption));
            w = g;
            break;
        }
        case TControlKind::RadioGroup:
            w = MakeRadioGroup(parent, c);
            break;
        case TControlKind::CheckBox:
            w = MakeCheck(parent, c);
            break;
        case TControlKind::Memo:
            w = Make<TMemo>(parent, c);
            break;
    }
    if (!c.EnabledAtStart) w->setEnabled(false);
    return w;
}

// The original font is narrower than the usual stand-ins: the window font is
// condensed just enough that every caption fits the place the table gives it.
void FitCaptions(QWidget* window) {
    const QStyle* style = window->style();
    TCaptionPadding padding{2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                                style->pixelMetric(QStyle::PM_ButtonMargin),
                            style->pixelMetric(QStyle::PM_IndicatorWidth) +
                                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing),
                            style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing)};
    // The radio items are measured as this window always has: at the width
    // they have before their group's first layout, narrower than the form's;
    // the difference counts as padding.
    if (const auto radios = window->findChildren<QRadioButton*>(); !radios.isEmpty()) {
        const TFormControl& group = FormControl(TControlId::rgControlChars);
        padding.RadioButton +=
            RadioItemPlace(group.Width, group.Height, 0, 1, 0, kDesignDpi).Width -
            radios.front()->width();
    }
    // Qt scales for the screen itself: the design's pixels are the widgets'.
    const std::vector<TCaptionRoom> rooms = CaptionRooms(padding, kDesignDpi);
    QFont font = WindowFont();
    const auto measure = [&font](std::string_view Text, int Stretch) {
        font.setStretch(Stretch);
        return QFontMetrics(font).horizontalAdvance(FromUtf8(Text));
    };
    font.setStretch(FittingStretch(rooms, measure));
    window->setFont(font);
    for (QLabel* l : window->findChildren<QLabel*>()) l->adjustSize();
}

// The window's boxes and log, where the form puts a run's messages.
class TQtReportView final : public IReportView {
public:
    explicit TQtReportView(QPlainTextEdit& Log) : log_(Log) {}
    void LogLine(const std::string& Text) override { log_.appendPlainText(FromUtf8(Text)); }
    void ErrorBox(const std::string& Text) override { ShowErrorBox(FromUtf8(Text)); }
    void InformationBox(const std::string& Text) override { ShowInformationBox(FromUtf8(Text)); }
    // The run ended without a verdict, as a handler that a failure leaves at once.
    void FailureBox(const std::string& Text) override { ShowFailureBox(FromUtf8(Text)); }

private:
    QPlainTextEdit& log_;
};

std::optional<TMouseButton> MouseButtonOf(Qt::MouseButton Button) {
    switch (Button) {
        case Qt::LeftButton:
            return TMouseButton::mbLeft;
        case Qt::RightButton:
            return TMouseButton::mbRight;
        case Qt::MiddleButton:
            return TMouseButton::mbMiddle;
        default:
            return std::nullopt;
    }
}

TShiftState ShiftStateOf(const QMouseEvent& e) {
    TShiftState s = 0;
    const Qt::KeyboardModifiers keys = e.modifiers();
    if (keys & Qt::ShiftModifier) s |= ssShift;
    if (keys & Qt::ControlModifier) s |= ssCtrl;
    if (keys & Qt::AltModifier) s |= ssAlt;
    const Qt::MouseButtons held = e.buttons();
    if (held & Qt::LeftButton) s |= ssLeft;
    if (held & Qt::RightButton) s |= ssRight;
    if (held & Qt::MiddleButton) s |= ssMiddle;
    if (e.type() == QEvent::MouseButtonDblClick) s |= ssDouble;
    return s;
}

}  // namespace

// ---------------------------------------------------------------- TRadioGroup

TRadioGroup::TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent)
    : QGroupBox(Caption, Parent) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i] = new QRadioButton(Items.value(static_cast<qsizetype>(i)), this);
        items_[i]->setObjectName(QStringLiteral("item%1").arg(i));
        connect(items_[i], &QRadioButton::toggled, this, [this] { FixTabStop(); });
    }
    ArrangeItems();
}

int TRadioGroup::ItemIndex() const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int Index) {
    if (Index >= 0 && Index < ItemCount()) {
        Item(Index)->setChecked(true);
        return;
    }
    // Auto-exclusive buttons cannot be cleared one by one.
    for (QRadioButton* b : items_) b->setAutoExclusive(false);
    for (QRadioButton* b : items_) b->setChecked(false);
    for (QRadioButton* b : items_) b->setAutoExclusive(true);
    FixTabStop();
}

// Tab enters the group at its chosen item, or at the first when none is chosen.
void TRadioGroup::FixTabStop() {
    const int stop = std::max(ItemIndex(), 0);
    for (int i = 0; i < ItemCount(); ++i)
        Item(i)->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeItems();
}

void TRadioGroup::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) ArrangeItems();
}

// The items share the height below the caption evenly, as the radio group
// of the original toolkit arranges them.
void TRadioGroup::ArrangeItems() {
    const int text = fontMetrics().height();
    for (int i = 0; i < ItemCount(); ++i) {
        const TFormRect at = RadioItemPlace(width(), height(), text, ItemCount(), i, kDesignDpi);
        Item(i)->setGeometry(at.Left, at.Top, at.Width, at.Height);
    }
}

// ---------------------------------------------------------------- TMemo

TMemo::TMemo(QWidget* Parent) : QPlainTextEdit(Parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setTabChangesFocus(true);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
    // The log keeps Enter: it must not reach the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// ---------------------------------------------------------------- TfrmMain

TfrmMain::TfrmMain(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(FromUtf8(kMainFormName));
    setWindowTitle(FromUtf8(kMainFormTitle));
    setFont(WindowFont());
    setFixedSize(kClientWidth, kStartClientHeight);

    CreateControls();
    OpenDialog.FileName = FromUtf8(kSourceFileDialog.FileName);
    OpenDialog.Filter = FromUtf8(kSourceFileDialog.Filter);
    OpenDialog.FilterIndex = kSourceFileDialog.FilterIndex;
    OpenDialog.Options = kSourceFileDialog.Options;
    // The start-up settings: the defaults of the option table's fields.
    ShowControls(ShowFormSettings(TCheckSettings{}));

    FitCaptions(this);
    SetTabOrder();

    Control<I::lblInformace>()->installEventFilter(this);
    // A file dragged from a file manager is the window's wherever it lands,
    // over the text boxes and the log too; they keep taking dragged text as
    // typed text.
    setAcceptDrops(true);
    for (QWidget* w : findChildren<QWidget*>())
        if (w->acceptDrops()) w->installEventFilter(this);
    connect(Control<I::btnSrcFile>(), &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnSrcFileClick(Control<I::btnSrcFile>()); }); });
    connect(Control<I::btnCompare>(), &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnCompareClick(Control<I::btnCompare>()); }); });
    connect(Control<I::btnEnd>(), &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnEndClick(Control<I::btnEnd>()); }); });

    endRequest_ = [] { QCoreApplication::quit(); };
    // The program itself again, its arguments given as they are, with no shell.
    newWindowRequest_ = [](const QStringList& Arguments) {
        return QProcess::startDetached(QCoreApplication::applicationFilePath(), Arguments);
    };
}

TfrmMain::~TfrmMain() = default;

// One widget for each control of the form's table, in its order, each in its parent.
void TfrmMain::CreateControls() {
    for (const TFormControl& c : MainFormControls())
        widgets_[Index(c.Id)] = MakeControl(c.Parent ? Widget(*c.Parent) : this, c);
}

// Tab runs along the form's chain; a radio group's stops are its items.
void TfrmMain::SetTabOrder() {
    std::vector<QWidget*> order;
    for (const TControlId id : TabChain()) {
        if (FormControl(id).Kind == TControlKind::RadioGroup) {
            const auto* group = static_cast<TRadioGroup*>(Widget(id));
            for (int i = 0; i < group->ItemCount(); ++i) order.push_back(group->Item(i));
        } else {
            order.push_back(Widget(id));
        }
    }
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

// The controls that show an option, read by their kind.
TFormValues TfrmMain::ReadControls() const {
    TFormValues values;
    for (const TFormControl& c : MainFormControls()) {
        if (ShownOption(c) == nullptr) continue;
        TControlValue& v = values[c.Id];
        switch (c.Kind) {
            case TControlKind::Edit:
                v.Text = ToCodePage(static_cast<const QLineEdit*>(Widget(c.Id))->text());
                break;
            case TControlKind::RadioGroup:
                v.ItemIndex = static_cast<const TRadioGroup*>(Widget(c.Id))->ItemIndex();
                break;
            case TControlKind::CheckBox:
                v.Checked = static_cast<const QCheckBox*>(Widget(c.Id))->isChecked();
                break;
            default:
                break;
        }
    }
    return values;
}

void TfrmMain::ShowControls(const TFormValues& Values) {
    for (const TFormControl& c : MainFormControls()) {
        if (ShownOption(c) == nullptr) continue;
        const TControlValue& v = Values[c.Id];
        switch (c.Kind) {
            case TControlKind::Edit:
                static_cast<QLineEdit*>(Widget(c.Id))->setText(FromCodePage(v.Text));
                break;
            case TControlKind::RadioGroup:
                static_cast<TRadioGroup*>(Widget(c.Id))->SetItemIndex(v.ItemIndex);
                break;
            case TControlKind::CheckBox:
                static_cast<QCheckBox*>(Widget(c.Id))->setChecked(v.Checked);
                break;
            default:
                break;
        }
    }
}

void TfrmMain::btnSrcFileClick(QObject* /*Sender*/) {
    // The same start at every use, whatever was chosen the time before.
    OpenDialog.FileName = FromUtf8(kSourceFileDialog.FileName);
    OpenDialog.FilterIndex = kSourceFileDialog.FilterIndex;
    if (!OpenDialog.Execute(this)) return;
    ChooseSourceFile(OpenDialog.FileName);
}

void TfrmMain::ChooseSourceFile(const QString& FileName) {
    Control<I::edSourceFile>()->setText(FileName);
    if (FileExists(FileName)) {
        Control<I::btnCompare>()->setEnabled(true);
    } else {
        Control<I::edSourceFile>()->clear();
        Control<I::btnCompare>()->setEnabled(false);
        ShowErrorBox(FromUtf8(CannotLoadText()));  // the run's text for a file it cannot load
    }
}

void TfrmMain::SetStartFile(const QString& FileName) {
    startFile_ = FullPath(FileName);
}

void TfrmMain::ChooseLater(const QString& FileName) {
    // From the event loop: the window's painting or the drop finishes first (a
    // drag source waits for the drop's answer), then the choice and its box.
    QMetaObject::invokeMethod(
        this, [this, FileName] { RunHandler([&] { ChooseSourceFile(FileName); }); },
        Qt::QueuedConnection);
}

void TfrmMain::SetAssignment(TAssignment Assignment) {
    setWindowTitle(FromUtf8(AssignmentTitle(Assignment)));
    ShowControls(ShowFormSettings(Assignment.Settings));
    assignment_ = std::move(Assignment);
}

bool TfrmMain::OpenAssignment(const QString& FileName) {
    auto read = ReadAssignment(
        {QFile::encodeName(FileName).toStdString(), FileName.toUtf8().toStdString()});
    if (auto* error = std::get_if<TAssignmentError>(&read)) {
        ShowErrorBox(FromUtf8(AssignmentErrorText(*error, TTextLanguage::Czech)));
        return false;
    }
    SetAssignment(std::get<TAssignment>(std::move(read)));
    return true;
}

void TfrmMain::OpenInNewWindow(const QString& Assignment) {
    QStringList arguments;
    for (const std::string& a : AssignmentArguments(Assignment.toUtf8().toStdString()))
        arguments << QString::fromStdString(a);
    if (!newWindowRequest_(arguments)) ShowErrorBox(FromUtf8(kNewWindowFailedText));
}

void TfrmMain::btnCompareClick(QObject* /*Sender*/) {
    TRunReport report;
    {
        // The busy pointer while the file is read and compared; the boxes
        // wait for the user with the normal one.
        const TBusyCursor busy;
        report = CheckSourceFile(CheckSettings(), SourceFile(),
                                 assignment_ ? AssignmentReferences(*assignment_, CorrectResults)
                                             : ReferencesOf(CorrectResults));
    }
    TQtReportView view(*Control<I::memoLog>());
    ShowReport(report, LoadTimeStamp(report.LoadedAt), view);
}

void TfrmMain::btnEndClick(QObject* /*Sender*/) {
    // Queued: the handler returns and the loop ends when it reaches the request.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (endRequest_) endRequest_();
        },
        Qt::QueuedConnection);
}

void TfrmMain::FormShow(QObject* /*Sender*/) {
    if (assignment_)
        AddAssignmentTexts(CorrectResults, *assignment_, CheckSettings());
    else
        AddBuiltInResults(CorrectResults, CheckSettings());
}

void TfrmMain::lblInformaceMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState Shift,
                                     int /*X*/, int /*Y*/) {
    if (!TogglesSettings(Button, Shift)) return;
    SetClientHeight(ToggledClientHeight(ClientHeight()));
}

void TfrmMain::SetClientHeight(int Height) {
    // A fixed size: the user cannot resize, the program can; the top left stays.
    setFixedSize(width(), Height);
}

int TfrmMain::ControlCharsIndex() const {
    return Control<I::rgControlChars>()->ItemIndex();
}

TCheckSettings TfrmMain::CheckSettings() const {
    return ReadFormSettings(ReadControls(), assignment_ ? assignment_->Settings : TCheckSettings{});
}

TSourcePath TfrmMain::SourceFile() const {
    const QString text = Control<I::edSourceFile>()->text();
    return {QFile::encodeName(text).toStdString(), text.toUtf8().toStdString()};
}

void TfrmMain::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // Before the window can be seen: a failure here is reported, and the
    // window is placed and shown all the same.
    RunHandler([this] { FormShow(this); });
    PlaceOnDesktop();
    // The command line's file waits until the window is on the screen, so
    // that its error box never comes first.
    if (startFile_ && windowHandle() != nullptr) windowHandle()->installEventFilter(this);
}

void TfrmMain::PlaceOnDesktop() {
    const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (s == nullptr) return;
    move(DesktopCenterPos(s->virtualGeometry().size(), frameGeometry().size()));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // No question: closing the main window ends the application.
    event->accept();
    btnEndClick(this);
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button: Esc does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    FileDragEvent(event);
}
void TfrmMain::dragMoveEvent(QDragMoveEvent* event) {
    FileDragEvent(event);
}
void TfrmMain::dropEvent(QDropEvent* event) {
    FileDragEvent(event);
}

// Enter, move and drop alike: one local file is taken, anything else is
// refused, so that the pointer tells before the button is released.
void TfrmMain::FileDragEvent(QDropEvent* event) {
    const std::optional<QString> file = DroppedFile(*event->mimeData());
    // A copy, or a link where the source offers no copy; never a move, after
    // which the source would delete its file.
    const Qt::DropActions offered = event->possibleActions();
    const Qt::DropAction action = offered.testFlag(Qt::CopyAction)   ? Qt::CopyAction
                                  : offered.testFlag(Qt::LinkAction) ? Qt::LinkAction
                                                                     : Qt::IgnoreAction;
    if (!file || action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
    if (event->type() != QEvent::Drop) return;
    // An assignment opens in a window of its own; this one stays as it is.
    if (IsAssignmentFileName(file->toUtf8().toStdString())) {
        QMetaObject::invokeMethod(
            this, [this, assignment = *file] { RunHandler([&] { OpenInNewWindow(assignment); }); },
            Qt::QueuedConnection);
        return;
    }
    ChooseLater(*file);
}

// Three kinds of event come here: the window's first exposure while a start
// file waits, a drag over a child, and the presses on "Informace".
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && StartFileExposed())
        return false;
    if (DragOverChild(event)) return true;
    if (watched == Control<I::lblInformace>() && LabelMouseEvent(event)) return true;
    return QDialog::eventFilter(watched, event);
}

// The command line's file is chosen once the window is on the screen; true
// when it was.
bool TfrmMain::StartFileExposed() {
    if (!startFile_ || !windowHandle()->isExposed()) return false;
    const QString file = *startFile_;
    startFile_.reset();
    windowHandle()->removeEventFilter(this);
    ChooseLater(file);
    return true;
}

// Addresses dragged over a child are the window's, not pasted as text.
bool TfrmMain::DragOverChild(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls()) return false;
    FileDragEvent(drop);
    return true;
}

// A press on "Informace" as the settings gesture sees it; true when taken.
bool TfrmMain::LabelMouseEvent(QEvent* event) {
    QLabel* const label = Control<I::lblInformace>();
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* me = static_cast<QMouseEvent*>(event);
            const std::optional<TMouseButton> button = MouseButtonOf(me->button());
            if (!button) return true;
            // While the left button is held the label gets every press, even
            // outside it: the gesture's right press may land anywhere.
            if (me->button() == Qt::LeftButton) label->grabMouse();
            const TShiftState shift = ShiftStateOf(*me);
            const QPoint at = me->position().toPoint();
            RunHandler([&] { lblInformaceMouseDown(label, *button, shift, at.x(), at.y()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (!(me->buttons() & Qt::LeftButton) && QWidget::mouseGrabber() == label)
                label->releaseMouse();
            return true;
        }
        default:
            return false;
    }
}

QPoint DesktopCenterPos(QSize Desktop, QSize Window) noexcept {
    const TFormOrigin at =
        CentredOrigin(Desktop.width(), Desktop.height(), Window.width(), Window.height());
    return {at.Left, at.Top};
}

TBusyCursor::TBusyCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
    QGuiApplication::restoreOverrideCursor();
}

std::optional<int> StartWith(TfrmMain& Window, const QStringList& Arguments) {
    std::vector<std::string> arguments;
    for (const QString& a : Arguments) arguments.push_back(a.toUtf8().toStdString());
    const TStartRequest start = StartRequestOf(arguments);
    if (!start.Refusal.empty()) {
        std::fputs(start.Refusal.c_str(), stderr);
        return kRefusedStartStatus;
    }
    if (!start.Assignment.empty() &&
        !Window.OpenAssignment(QString::fromStdString(start.Assignment)))
        return kRefusedStartStatus;
    if (!start.File.empty()) Window.SetStartFile(QString::fromStdString(start.File));
    return std::nullopt;
}

std::optional<QString> DroppedFile(const QMimeData& Data) {
    const QList<QUrl> urls = Data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
#if !defined(Q_OS_WIN)
    // A host names another machine: here its path would name a local file.
    if (!urls.front().host().isEmpty()) return std::nullopt;
#endif
    const QString path = urls.front().toLocalFile();
    if (!QDir::isAbsolutePath(path)) return std::nullopt;
    return FullPath(path);
}

bool FileExists(const QString& Path) {
    return IsRegularFile(QFile::encodeName(Path).toStdString());
}

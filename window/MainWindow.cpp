// SPDX-License-Identifier: MIT
#include "window/MainWindow.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "compare/files/FileSource.h"
#include "run/OptionTable.h"
#include "run/Presentation.h"
#include "window/Application.h"
#include "regional/CodePage.h"
#include "regional/TimeStamp.h"

namespace {

constexpr int kClientWidth = 629;
constexpr int kStartHeight = 294;
constexpr int kShownHeight = 420;
constexpr int kHiddenHeight = 296;

// Stand-ins for "MS Sans Serif" and "Courier" at a character height of 11 pixels.
QFont WindowFont() {
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    return f;
}

QFont DelimiterFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Courier"), QStringLiteral("Courier New"),
                   QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(11);
    return f;
}

template <class W>
W* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// A label sizes itself to its text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int left, int top,
                  int width) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->move(left, top);
    l->adjustSize();
    l->setProperty("tableWidth", width);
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

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
    QPushButton* b = Make<TButton>(parent, name, left, top, width, height);
    b->setText(caption);
    // A focused push button takes Enter; otherwise the default button does.
    b->setAutoDefault(true);
    return b;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* e = Make<QLineEdit>(parent, name, left, top, width, height);
    e->setMaxLength(std::numeric_limits<int>::max());
    return e;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, int left, int top,
                     int width, int height) {
    auto* c = Make<QCheckBox>(parent, name, left, top, width, height);
    c->setText(caption);
    return c;
}

/// The control that shows an option of the table, found by the field it sets;
/// nullptr for the tolerances, which the window does not show.
QWidget* ControlOf(const TfrmMain& w, const TSettingOption& o) {
    using S = TCheckSettings;
    if (o.Delimiters == &S::SingleDelims) return w.edSingleDelims;
    if (o.Delimiters == &S::MultiDelims) return w.edMultiDelims;
    if (o.Class == &S::ControlClass) return w.rgControlChars;
    if (o.Switch == &S::IgnoreEmpty) return w.cbIgnoreEmpty;
    if (o.Switch == &S::CaseInsensitive) return w.cbCaseInsensitive;
    if (o.Switch == &S::Numeric) return w.cbNumeric;
    return nullptr;
}

/// Sets the controls of the table's options to Settings.
void ShowSettings(const TfrmMain& w, const TCheckSettings& settings) {
    for (const TSettingOption& o : SettingOptions()) {
        QWidget* control = ControlOf(w, o);
        if (control == nullptr) continue;
        switch (o.Kind) {
            case TOptionKind::Delimiters:
                static_cast<QLineEdit*>(control)->setText(FromCodePage(settings.*o.Delimiters));
                break;
            case TOptionKind::Choice:
                static_cast<TRadioGroup*>(control)->SetItemIndex(
                    ControlCharsIndexOf(settings.*o.Class));
                break;
            case TOptionKind::Switch:
                static_cast<QCheckBox*>(control)->setChecked(settings.*o.Switch);
                break;
            case TOptionKind::Tolerance:
                break;
        }
    }
}

// The original font is narrower than the usual stand-ins: the window font is
// condensed just enough that every caption fits the place the table gives it.
void FitCaptions(QWidget* window) {
    struct TRoom {
        QString Text;
        int Width;
    };
    std::vector<TRoom> rooms;
    const QStyle* style = window->style();
    const int buttonPad = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                          style->pixelMetric(QStyle::PM_ButtonMargin);
    const int checkPad = style->pixelMetric(QStyle::PM_IndicatorWidth) +
                         style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    const int radioPad = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // A label's width in the table is the width of its text.
            rooms.push_back({l->text(), l->property("tableWidth").toInt()});
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            rooms.push_back({b->text(), b->width() - buttonPad});
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            rooms.push_back({c->text(), c->width() - checkPad});
        } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
            rooms.push_back({r->text(), r->width() - radioPad});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            rooms.push_back({g->title(), g->width() - 16});
        }
    }
    QFont font = WindowFont();
    for (int stretch = 100; stretch >= 70; --stretch) {
        font.setStretch(stretch);
        const QFontMetrics fm(font);
        if (std::all_of(rooms.begin(), rooms.end(),
                        [&](const TRoom& r) { return fm.horizontalAdvance(r.Text) <= r.Width; }))
            break;
    }
    window->setFont(font);
    for (QLabel* l : window->findChildren<QLabel*>()) l->adjustSize();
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
    const int n = ItemCount();
    const int room = std::max(height() - text - 5, 0);
    const int itemHeight = room / n;
    const int top = text + 1 + (room % n) / 2;
    for (int i = 0; i < n; ++i)
        Item(i)->setGeometry(8, top + i * itemHeight, width() - 10, itemHeight);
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
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Shodovač"));
    setFont(WindowFont());
    setFixedSize(kClientWidth, kStartHeight);

    edSourceFile = MakeEdit(this, "edSourceFile", 8, 24, 529, 21);
    lblSource = MakeLabel(this, "lblSource", QStringLiteral("Zdrojový soubor (testovaný soubor)"),
                          8, 8, 166);
    btnSrcFile =
        MakeButton(this, "btnSrcFile", QStringLiteral("Najít soubor ..."), 536, 24, 89, 21);
    OpenDialog.FileName = QStringLiteral("*.txt");
    OpenDialog.Filter = QStringLiteral("Textové soubory|*.txt|Všechny soubory|*.*");
    OpenDialog.FilterIndex = 1;
    btnCompare = MakeButton(this, "btnCompare", QStringLiteral("Porovnej"), 8, 264, 97, 25);
    btnCompare->setDefault(true);
    btnCompare->setEnabled(false);

    grpParams = Make<QGroupBox>(this, "grpParams", 8, 296, 409, 121);
    grpParams->setTitle(QStringLiteral("Parametry načítání souborů"));
    rgControlChars = new TRadioGroup(
        QStringLiteral("Kontrolní znaky"),
        {QStringLiteral("Nejsou oddělovače"), QStringLiteral("Jsou jednoduché oddělovače"),
         QStringLiteral("Jsou násobné oddělovače")},
        grpParams);
    rgControlChars->setObjectName(QStringLiteral("rgControlChars"));
    rgControlChars->setGeometry(8, 16, 177, 89);
    edSingleDelims = MakeEdit(grpParams, "edSingleDelims", 192, 32, 209, 21);
    edSingleDelims->setFont(DelimiterFont());
    edMultiDelims = MakeEdit(grpParams, "edMultiDelims", 192, 88, 209, 21);
    edMultiDelims->setFont(DelimiterFont());
    lblMultiDelims =
        MakeLabel(grpParams, "lblMultiDelims",
                  QStringLiteral("Násobné oddělovače (řetězec = jeden oděl.)"), 192, 56, 211);
    lblSIngleDelims =
        MakeLabel(grpParams, "lblSIngleDelims",
                  QStringLiteral("Jednoduché oddělovače (každý = nové sl.)"), 192, 16, 204);
    lblSpace = MakeLabel(grpParams, "lblSpace", QStringLiteral("(Pozor na mezeru)"), 192, 72, 85);

    grpCompParams = Make<QGroupBox>(this, "grpCompParams", 424, 296, 201, 121);
    grpCompParams->setTitle(QStringLiteral("Parametry porovnávání"));
    cbIgnoreEmpty = MakeCheck(grpCompParams, "cbIgnoreEmpty",
                              QStringLiteral("Ignorovat prázdná slova"), 8, 24, 169, 17);
    cbCaseInsensitive =
        MakeCheck(grpCompParams, "cbCaseInsensitive",
                  QStringLiteral("Nerozlišovat malá / velká písmena"), 8, 48, 185, 17);
    btnEnd = MakeButton(this, "btnEnd", QStringLiteral("Konec"), 528, 264, 97, 25);
    memoLog = new TMemo(this);
    memoLog->setObjectName(QStringLiteral("memoLog"));
    memoLog->setGeometry(8, 72, 617, 177);
    lblInformace = MakeLabel(this, "lblInformace", QStringLiteral("Informace"), 8, 56, 47);
    cbNumeric = MakeCheck(grpCompParams, "cbNumeric", QStringLiteral("Porovnávat numericky"), 8, 72,
                          185, 17);
    // The start-up settings: the defaults of the option table's fields.
    ShowSettings(*this, TCheckSettings{});

    FitCaptions(this);

    // Tab runs in TabOrder within each parent, a group box leading into its own controls.
    QWidget* const order[] = {edSourceFile,
                              btnSrcFile,
                              btnCompare,
                              rgControlChars->Item(0),
                              rgControlChars->Item(1),
                              rgControlChars->Item(2),
                              edSingleDelims,
                              edMultiDelims,
                              cbIgnoreEmpty,
                              cbCaseInsensitive,
                              cbNumeric,
                              btnEnd,
                              memoLog};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    lblInformace->installEventFilter(this);
    // A file dragged from a file manager is the window's wherever it lands,
    // over the text boxes and the log too; they keep taking dragged text as
    // typed text.
    setAcceptDrops(true);
    for (QWidget* w : findChildren<QWidget*>())
        if (w->acceptDrops()) w->installEventFilter(this);
    connect(btnSrcFile, &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnSrcFileClick(btnSrcFile); }); });
    connect(btnCompare, &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnCompareClick(btnCompare); }); });
    connect(btnEnd, &QPushButton::clicked, this,
            [this] { RunHandler([this] { btnEndClick(btnEnd); }); });

    endRequest_ = [] { QCoreApplication::quit(); };
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::btnSrcFileClick(QObject* /*Sender*/) {
    // The same start at every use, whatever was chosen the time before.
    OpenDialog.FileName = QStringLiteral("*.txt");
    OpenDialog.FilterIndex = 1;
    if (!OpenDialog.Execute(this)) return;
    ChooseSourceFile(OpenDialog.FileName);
}

void TfrmMain::ChooseSourceFile(const QString& FileName) {
    edSourceFile->setText(FileName);
    if (FileExists(FileName)) {
        btnCompare->setEnabled(true);
    } else {
        edSourceFile->clear();
        btnCompare->setEnabled(false);
        ShowErrorBox(QStringLiteral("Chyba: Nelze načíst zvolený soubor!"));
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

void TfrmMain::btnCompareClick(QObject* /*Sender*/) {
    TRunReport report;
    {
        // The busy pointer while the file is read and compared; the boxes
        // wait for the user with the normal one.
        const TBusyCursor busy;
        report = CheckSourceFile(CheckSettings(), SourceFile(), ReferencesOf(CorrectResults));
    }
    ShowReport(report);
}

void TfrmMain::ShowReport(const TRunReport& Report) {
    const std::string stamp = LoadTimeStamp(Report.LoadedAt);
    for (const TRunMessage& m : RunMessages(Report)) {
        const QString text = QString::fromStdString(MessageText(Report, m, stamp));
        switch (m.Place) {
            case TShownIn::Log:
                memoLog->appendPlainText(text);
                break;
            case TShownIn::ErrorBox:
                ShowErrorBox(text);
                break;
            case TShownIn::InformationBox:
                ShowInformationBox(text);
                break;
            case TShownIn::FailureBox:
                // The run ended without a verdict, as a handler that a
                // failure leaves at once.
                ShowFailureBox(text);
                break;
            case TShownIn::WarningLine:
                break;
        }
    }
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
    AddBuiltInResults(CorrectResults, CheckSettings());
}

void TfrmMain::lblInformaceMouseDown(QObject* /*Sender*/, TMouseButton Button, TShiftState Shift,
                                     int /*X*/, int /*Y*/) {
    constexpr TShiftState needed = ssCtrl | ssShift | ssLeft;
    if (Button != TMouseButton::mbRight || (Shift & needed) != needed) return;
    SetClientHeight(ClientHeight() == kShownHeight ? kHiddenHeight : kShownHeight);
}

void TfrmMain::SetClientHeight(int Height) {
    // A fixed size: the user cannot resize, the program can; the top left stays.
    setFixedSize(width(), Height);
}

int TfrmMain::ControlCharsIndex() const {
    return rgControlChars->ItemIndex();
}

TCheckSettings TfrmMain::CheckSettings() const {
    TCheckSettings settings;
    for (const TSettingOption& o : SettingOptions()) {
        const QWidget* control = ControlOf(*this, o);
        if (control == nullptr) continue;
        switch (o.Kind) {
            case TOptionKind::Delimiters:
                settings.*o.Delimiters = ToCodePage(static_cast<const QLineEdit*>(control)->text());
                break;
            case TOptionKind::Choice:
                settings.*o.Class = GetControlCharMode(ControlCharsIndex());
                break;
            case TOptionKind::Switch:
                settings.*o.Switch = static_cast<const QCheckBox*>(control)->isChecked();
                break;
            case TOptionKind::Tolerance:
                break;
        }
    }
    return settings;
}

TSourcePath TfrmMain::SourceFile() const {
    const QString text = edSourceFile->text();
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
    if (event->type() == QEvent::Drop) ChooseLater(*file);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && startFile_ &&
        windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        ChooseLater(*std::exchange(startFile_, std::nullopt));
        return false;
    }
    const QEvent::Type type = event->type();
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
        static_cast<QDropEvent*>(event)->mimeData()->hasUrls()) {
        // Addresses dragged over a child are the window's, not pasted as text.
        FileDragEvent(static_cast<QDropEvent*>(event));
        return true;
    }
    if (watched != lblInformace) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* me = static_cast<QMouseEvent*>(event);
            TMouseButton button{};
            switch (me->button()) {
                case Qt::LeftButton:
                    button = TMouseButton::mbLeft;
                    break;
                case Qt::RightButton:
                    button = TMouseButton::mbRight;
                    break;
                case Qt::MiddleButton:
                    button = TMouseButton::mbMiddle;
                    break;
                default:
                    return true;
            }
            // While the left button is held the label gets every press, even
            // outside it: the gesture's right press may land anywhere.
            if (me->button() == Qt::LeftButton) lblInformace->grabMouse();
            const TShiftState shift = ShiftStateOf(*me);
            const QPoint at = me->position().toPoint();
            RunHandler([&] { lblInformaceMouseDown(lblInformace, button, shift, at.x(), at.y()); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (!(me->buttons() & Qt::LeftButton) && QWidget::mouseGrabber() == lblInformace)
                lblInformace->releaseMouse();
            return true;
        }
        default:
            return QDialog::eventFilter(watched, event);
    }
}

QPoint DesktopCenterPos(QSize Desktop, QSize Window) noexcept {
    // Integer division rounds toward zero, as wanted.
    const int left = (Desktop.width() - Window.width()) / 2;
    const int top = (Desktop.height() - Window.height()) / 2;
    return {std::max(left, 0), std::max(top, 0)};
}

TBusyCursor::TBusyCursor() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() {
    QGuiApplication::restoreOverrideCursor();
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

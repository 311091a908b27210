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
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/files/FileSource.h"
#include "form/FormSettings.h"
#include "form/MainForm.h"
#include "form/OpenFileDialog.h"
#include "run/Presentation.h"
#include "window-qt/Application.h"
#include "regional/CodePage.h"
#include "regional/TimeStamp.h"

namespace {

// The design's faces first, then stand-ins of the same kind where they are missing.
QFont WindowFont() {
    QFont f;
    f.setFamilies({FromUtf8(kWindowFont.Face), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(kWindowFont.PixelHeight);
    return f;
}

QFont DelimiterFont() {
    QFont f;
    f.setFamilies({FromUtf8(kDelimiterFont.Face), QStringLiteral("Courier New"),
                   QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(kDelimiterFont.FixedPitch);
    f.setPixelSize(kDelimiterFont.PixelHeight);
    return f;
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

/// The window's controls as the form's settings read and set them.
class TQtFormControls final : public IFormControls {
public:
    explicit TQtFormControls(const QWidget& Window) : window_(Window) {}

    std::string Text(std::string_view Control) const override {
        return ToCodePage(Find<QLineEdit>(Control)->text());
    }
    void SetText(std::string_view Control, const std::string& Bytes) override {
        Find<QLineEdit>(Control)->setText(FromCodePage(Bytes));
    }
    int ItemIndex(std::string_view Control) const override {
        return Find<TRadioGroup>(Control)->ItemIndex();
    }
    void SetItemIndex(std::string_view Control, int Index) override {
        Find<TRadioGroup>(Control)->SetItemIndex(Index);
    }
    bool Checked(std::string_view Control) const override {
        return Find<QCheckBox>(Control)->isChecked();
    }
    void SetChecked(std::string_view Control, bool Checked) override {
        Find<QCheckBox>(Control)->setChecked(Checked);
    }

private:
    template <class W>
    W* Find(std::string_view Control) const {
        auto* w = dynamic_cast<W*>(window_.findChild<QWidget*>(FromUtf8(Control)));
        if (w == nullptr) throw std::logic_error("no control " + std::string(Control));
        return w;
    }
    const QWidget& window_;
};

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
    TQtFormControls controls(*this);
    ShowFormSettings(controls, TCheckSettings{});

    FitCaptions(this);
    SetTabOrder();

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

// One widget for each control of the form's table, in its order, each in its parent.
void TfrmMain::CreateControls() {
    std::vector<std::pair<std::string_view, QWidget*>> made;
    const auto find = [&made](std::string_view Name) {
        const auto at = std::find_if(made.begin(), made.end(),
                                     [Name](const auto& m) { return m.first == Name; });
        return at != made.end() ? at->second : nullptr;
    };
    for (const TFormControl& c : MainFormControls()) {
        QWidget* parent = c.Parent.empty() ? this : find(c.Parent);
        made.emplace_back(c.Name, MakeControl(parent, c));
    }
    const auto control = [&find]<class W>(std::string_view Name, W*& Field) {
        Field = dynamic_cast<W*>(find(Name));
        if (Field == nullptr) throw std::logic_error("no control " + std::string(Name));
    };
    control("edSourceFile", edSourceFile);
    control("lblSource", lblSource);
    control("btnSrcFile", btnSrcFile);
    control("btnCompare", btnCompare);
    control("grpParams", grpParams);
    control("rgControlChars", rgControlChars);
    control("edSingleDelims", edSingleDelims);
    control("edMultiDelims", edMultiDelims);
    control("lblMultiDelims", lblMultiDelims);
    control("lblSIngleDelims", lblSIngleDelims);
    control("lblSpace", lblSpace);
    control("grpCompParams", grpCompParams);
    control("cbIgnoreEmpty", cbIgnoreEmpty);
    control("cbCaseInsensitive", cbCaseInsensitive);
    control("btnEnd", btnEnd);
    control("memoLog", memoLog);
    control("lblInformace", lblInformace);
    control("cbNumeric", cbNumeric);
}

// Tab runs along the form's chain; a radio group's stops are its items.
void TfrmMain::SetTabOrder() {
    std::vector<QWidget*> order;
    for (std::string_view name : TabChain()) {
        QWidget* w = findChild<QWidget*>(FromUtf8(name));
        if (auto* group = dynamic_cast<TRadioGroup*>(w)) {
            for (int i = 0; i < group->ItemCount(); ++i) order.push_back(group->Item(i));
        } else {
            order.push_back(w);
        }
    }
    for (std::size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void TfrmMain::btnSrcFileClick(QObject* /*Sender*/) {
    // The same start at every use, whatever was chosen the time before.
    OpenDialog.FileName = FromUtf8(kSourceFileDialog.FileName);
    OpenDialog.FilterIndex = kSourceFileDialog.FilterIndex;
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
    if (!TogglesSettings(Button, Shift)) return;
    SetClientHeight(ToggledClientHeight(ClientHeight()));
}

void TfrmMain::SetClientHeight(int Height) {
    // A fixed size: the user cannot resize, the program can; the top left stays.
    setFixedSize(width(), Height);
}

int TfrmMain::ControlCharsIndex() const {
    return rgControlChars->ItemIndex();
}

TCheckSettings TfrmMain::CheckSettings() const {
    return ReadFormSettings(TQtFormControls(*this));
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

// SPDX-License-Identifier: MIT
// The main window on the offscreen platform: its controls and defaults, the
// settings gesture, the keyboard, choosing the file (in the dialog, on the
// command line, by a drop), whole runs with their busy pointer, the failure
// box and the placing. The dialogs are answered through the seam, so no
// modal loop blocks a test.

#include <sys/stat.h>

#include <QCheckBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <functional>
#include <utility>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "run/Failure.h"
#include "window-qt/Application.h"
#include "codepage/CodePageQt.h"
#include "window-qt/Dialogs.h"
#include "window-qt/MainWindow.h"
#include "FailingNew.h"

namespace {

using I = TControlId;

// The widget of row Id is the one named as the row, of the type that
// Control<Id>() gives, in the parent that the row names.
template <TControlId Id>
void CheckControl(const TfrmMain& Window) {
    const TFormControl& row = FormControl(Id);
    QWidget* const widget = Window.Widget(Id);
    QVERIFY2(widget != nullptr, row.Name.data());
    QCOMPARE(widget->objectName(), QString::fromUtf8(row.Name.data(), qsizetype(row.Name.size())));
    QVERIFY2(dynamic_cast<TQtWidget<FormControl(Id).Kind>*>(widget) != nullptr, row.Name.data());
    QCOMPARE(static_cast<QWidget*>(Window.Control<Id>()), widget);
    const QWidget* parent = row.Parent ? Window.Widget(*row.Parent) : &Window;
    QCOMPARE(widget->parentWidget(), parent);
}

// The shape of Qt's override cursor, -1 when none is set.
int OverrideShape() {
    // overrideCursor() gives the top of Qt's stack of override cursors, or null when the stack is
    // empty. The shapes in Qt::CursorShape count up from 0, the plain arrow, so -1 cannot be taken
    // for a real one.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c != nullptr ? int(c->shape()) : -1;
}

// Box texts are compared whole, so a changed letter or full stop in what the window says fails the
// tests that expect them. The first one is shown both when a choice is refused and when a run
// cannot load its file.
const QString kCannotLoad = QStringLiteral("Chyba: Nelze načíst zvolený soubor!");
const QString kNoMatch = QStringLiteral("Testovaný soubor neodpovídá žádnému správnému výsledku!");
const QString kOneMatch = QStringLiteral("Testovaný soubor odpovídá 1 správnému výsledku");

// Answers the file dialog from a queue and records every box with the log
// as it stood when the box opened.
class TFakeDialogs final : public IDialogs {
public:
    // One record for each MessageBox call. The last three fields are read while the call is in
    // progress, because by the time a test looks at them the run has gone on and the log, the
    // window and the pointer may have changed.
    struct TBox {
        TBoxIcon Icon;
        QString Title;
        QString Text;
        QString LogThen;
        bool ShownThen;  // the main window was on the screen
        int CursorThen;  // OverrideShape()
    };
    // One entry for each expected opening of the file dialog, taken from the front. A nullopt
    // entry is a cancelled dialog, and so is a call that finds the queue empty.
    std::deque<std::optional<QString>> Answers;
    // Copies of the dialog settings as each call received them. A later change to the window's
    // OpenDialog leaves them alone, which lets chooseFile compare two openings after both are
    // over.
    std::vector<TOpenDialog> Opened;
    std::vector<TBox> Boxes;
    // Runs after the dialog has been recorded and before its answer is given, which is where
    // chooseMissing deletes the file that is about to be chosen.
    std::function<void()> BeforeAnswer;
    // This and Shown are set by Window() and look at whatever window the test holds at that
    // moment. A test that builds no window leaves them empty, and MessageBox then records an empty
    // log and "not shown".
    std::function<QString()> Log;
    std::function<bool()> Shown;

    std::optional<QString> OpenFile(QWidget*, const TOpenDialog& Dialog) override {
        Opened.push_back(Dialog);
        if (BeforeAnswer) BeforeAnswer();
        // Starts as nullopt, the cancelled answer, and stays so when nothing is queued. The swap
        // takes the string out of the front entry before that entry is popped.
        std::optional<QString> answer;
        if (!Answers.empty()) {
            answer.swap(Answers.front());
            Answers.pop_front();
        }
        return answer;
    }
    void MessageBox(TBoxIcon Icon, const QString& Title, const QString& Text) override {
        // Returns at once where a real box would wait, so the run under test continues straight to
        // its next step. The values are listed in the order of TBox's fields and have to stay in
        // step with them.
        Boxes.push_back(
            {Icon, Title, Text, Log ? Log() : QString(), Shown && Shown(), OverrideShape()});
    }
    // "E:" for an error box, "I:" for an information box, "F:" for the failure box.
    [[nodiscard]] QStringList Summary() const {
        // One line per box in the order they opened, repeats included, so a comparison checks
        // number, order, kind and text together. The kind comes from the title alone: any title
        // other than the two named here, such as the application's own, counts as the failure box.
        // The icon is not part of it.
        QStringList out;
        for (const TBox& b : Boxes) {
            const QString kind = b.Title == QLatin1String("Error")         ? QStringLiteral("E:")
                                 : b.Title == QLatin1String("Information") ? QStringLiteral("I:")
                                                                           : QStringLiteral("F:");
            out << kind + b.Text;
        }
        return out;
    }
};

// The window whose run tells the pointer as it reads the path, before the load.
class TWatchedWindow final : public TfrmMain {
public:
    // Mutable because SourceFile() is const. It gains one entry per read, so comparing it with a
    // list of one shape also proves that a run reads the path once.
    mutable std::vector<int> CursorAtRead;
    [[nodiscard]] TSourcePath SourceFile() const override {
        CursorAtRead.push_back(OverrideShape());
        return TfrmMain::SourceFile();
    }
};

// The arguments of a QMouseEvent. Button is the one whose change caused the event, while Held is
// the whole state after it, so a right press with the left button already down has both in Held.
struct TPress {
    QEvent::Type Type;
    Qt::MouseButton Button;
    Qt::MouseButtons Held;
    Qt::KeyboardModifiers Keys;
};

// An object whose every event fails, for the failure box at the event loop.
class TFailing : public QObject {
public:
    // Meant to throw. event() returns true after it, so a false result from sendEvent shows that
    // the exception was caught on the way and not that the event was declined.
    std::function<void()> Fail;
    bool event(QEvent*) override {
        Fail();
        return true;
    }
};

}  // namespace

// A type used as a test data column has to be known to Qt's meta type system. The macro must stand
// at global scope and after the complete type, hence its place between the unnamed namespace and
// the test class.
Q_DECLARE_METATYPE(TPress)
Q_DECLARE_METATYPE(QList<TPress>)
Q_DECLARE_METATYPE(QList<int>)

class TMainWindowTest : public QObject {
    Q_OBJECT

private:
    // Declared before the window, so it is destroyed after it: the window can still reach the
    // dialogs while it is being torn down.
    TFakeDialogs fake_;
    std::unique_ptr<TWatchedWindow> frm_;
    // Counts the calls of the hook that Window() gives the form for ending the program, so a test
    // can see the request without the test program quitting.
    int endRequests_ = 0;
    // One folder for the whole test object, not one per test, so files left by one test are still
    // there for the next. Fixtures therefore reuse names freely, but a name that stands for an
    // absent file, such as missing.txt, must not be written by any test.
    QTemporaryDir dir_;

    TWatchedWindow& Window(bool active = false,
                           const std::function<void(TfrmMain&)>& beforeShow = nullptr) {
        frm_ = std::make_unique<TWatchedWindow>();
        frm_->SetEndRequest([this] { ++endRequests_; });
        fake_.Log = [this] { return frm_->Control<I::memoLog>()->toPlainText(); };
        fake_.Shown = [this] {
            return frm_->isVisible() && frm_->windowHandle() != nullptr &&
                   frm_->windowHandle()->isExposed();
        };
        if (beforeShow) beforeShow(*frm_);
        frm_->show();
        if (!QTest::qWaitForWindowExposed(frm_.get())) qFatal("the window was not exposed");
        if (active) {
            frm_->activateWindow();
            if (!QTest::qWaitForWindowActive(frm_.get())) qFatal("the window was not activated");
        }
        return *frm_;
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        QFile f(dir_.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return f.fileName();
    }
    QStringList LogLines() const {
        const QString text = frm_->Control<I::memoLog>()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }
    struct TDrag {
        bool Entered, Moved, Dropped;
        Qt::DropAction Action;  // of the move
    };
    // A drag delivered to the window's platform window as the platform
    // delivers one, which passes it on to the control under the pointer:
    // enter and move at At, then the drop there.
    static TDrag DragAndDrop(QWidget& window, QPoint at, const QMimeData& data,
                             Qt::DropActions offered) {
        QWindow* win = window.windowHandle();
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(win, &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(win, &move);
        QDropEvent drop(at, offered, &data, Qt::NoButton, {});
        QApplication::sendEvent(win, &drop);
        return {enter.isAccepted(), move.isAccepted(), drop.isAccepted(), move.dropAction()};
    }
    static void Press(QWidget* target, const TPress& p) {
        const QPointF at(5, 5);
        QMouseEvent e(p.Type, at, target->mapToGlobal(at), p.Button, p.Held, p.Keys);
        QApplication::sendEvent(target, &e);
    }

private slots:
    // QTest calls this before each test function and again before each data row, so no row sees
    // the boxes, answers or hooks of another.
    void init() {
        fake_ = TFakeDialogs();
        SetDialogs(&fake_);
        endRequests_ = 0;
        QVERIFY(dir_.isValid());
    }
    void cleanup() {
        // The window goes first, while the fake dialogs are still installed, so a box raised
        // during its destruction would be recorded and not opened for real.
        frm_.reset();
        SetDialogs(nullptr);
        // A failed test leaves no busy pointer to the next.
        while (QGuiApplication::overrideCursor() != nullptr)
            QGuiApplication::restoreOverrideCursor();
    }

    // ------------------------------------------------------------ defaults

    void startState() {
        TfrmMain& w = Window();
        QCOMPARE(w.windowTitle(), QStringLiteral("Shodovač"));
        QCOMPARE(w.size(), QSize(629, 294));
        // Fixed size, a title bar with the close button only.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowContextHelpButtonHint)));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(w.Control<I::edSourceFile>()->text().isEmpty());
        QVERIFY(w.Control<I::memoLog>()->toPlainText().isEmpty());
        QVERIFY(!w.Control<I::btnCompare>()->isEnabled());
        QVERIFY(w.Control<I::btnCompare>()->isDefault());
        QCOMPARE(w.Control<I::rgControlChars>()->ItemIndex(), 2);
        QCOMPARE(w.Control<I::edSingleDelims>()->text(), QStringLiteral(";"));
        QCOMPARE(w.Control<I::edMultiDelims>()->text(), QStringLiteral(" "));
        QVERIFY(w.Control<I::cbIgnoreEmpty>()->isChecked());
        QVERIFY(w.Control<I::cbCaseInsensitive>()->isChecked());
        QVERIFY(w.Control<I::cbNumeric>()->isChecked());
        // The settings area lies below the visible part.
        QVERIFY(w.Control<I::grpParams>()->geometry().top() >= w.height());
        QVERIFY(w.Control<I::grpCompParams>()->geometry().top() >= w.height());
        // The log: read-only, no wrapping, both scroll bars.
        QVERIFY(w.Control<I::memoLog>()->isReadOnly());
        QCOMPARE(w.Control<I::memoLog>()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(w.Control<I::memoLog>()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(w.Control<I::memoLog>()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // Text boxes have no length limit worth the name.
        QVERIFY(w.Control<I::edSourceFile>()->maxLength() > 1'000'000);
        // Fonts: 11 pixels, fixed pitch in the delimiter boxes only.
        QCOMPARE(w.font().pixelSize(), 11);
        QVERIFY(QFontInfo(w.Control<I::edSingleDelims>()->font()).fixedPitch());
        QVERIFY(QFontInfo(w.Control<I::edMultiDelims>()->font()).fixedPitch());
        QCOMPARE(w.Control<I::edMultiDelims>()->font().pixelSize(), 11);
        QVERIFY(!QFontInfo(w.font()).fixedPitch());
        // FormShow has built the reference lists with the default settings.
        QCOMPARE(w.CorrectResults.Count(), 2);
        QCOMPARE(w.CorrectResults.Lists[0].Name, ToCodePage(QStringLiteral("Řešení 1")));
        QCOMPARE(w.CorrectResults.Lists[0].Count(), 2);
        QCOMPARE(w.CorrectResults.Lists[1].Name, ToCodePage(QStringLiteral("Řešení 2")));
    }

    // Control<Id>() casts without a check: each row's widget must be of the
    // type its kind names, and be the one that carries its name.
    void eachControlIsTheWidgetItsIdTypes() {
        TfrmMain& w = Window();
        [&w]<std::size_t... K>(std::index_sequence<K...>) {
            (CheckControl<static_cast<TControlId>(K)>(w), ...);
        }(std::make_index_sequence<kControlCount>{});
    }

    // Names are looked up as object names and must match letter for letter. Each rectangle is
    // relative to the parent in its row: edSingleDelims at (192, 32) inside grpParams, itself at
    // (8, 296), lies at (200, 328) in the window.
    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        QTest::newRow("edSourceFile") << "edSourceFile"
                                      << "frmMain" << QRect(8, 24, 529, 21) << "";
        // The path box covers x = 8 to 536 and this button starts at 536, so the two share one
        // pixel column. The rectangles are compared exactly, and moving either by a pixel fails
        // its row.
        QTest::newRow("btnSrcFile") << "btnSrcFile"
                                    << "frmMain" << QRect(536, 24, 89, 21) << "Najít soubor ...";
        QTest::newRow("btnCompare") << "btnCompare"
                                    << "frmMain" << QRect(8, 264, 97, 25) << "Porovnej";
        QTest::newRow("grpParams")
            << "grpParams"
            << "frmMain" << QRect(8, 296, 409, 121) << "Parametry načítání souborů";
        QTest::newRow("rgControlChars")
            << "rgControlChars"
            << "grpParams" << QRect(8, 16, 177, 89) << "Kontrolní znaky";
        QTest::newRow("edSingleDelims") << "edSingleDelims"
                                        << "grpParams" << QRect(192, 32, 209, 21) << "";
        QTest::newRow("edMultiDelims") << "edMultiDelims"
                                       << "grpParams" << QRect(192, 88, 209, 21) << "";
        QTest::newRow("grpCompParams")
            << "grpCompParams"
            << "frmMain" << QRect(424, 296, 201, 121) << "Parametry porovnávání";
        QTest::newRow("cbIgnoreEmpty")
            << "cbIgnoreEmpty"
            << "grpCompParams" << QRect(8, 24, 169, 17) << "Ignorovat prázdná slova";
        QTest::newRow("cbCaseInsensitive")
            << "cbCaseInsensitive"
            << "grpCompParams" << QRect(8, 48, 185, 17) << "Nerozlišovat malá / velká písmena";
        QTest::newRow("btnEnd") << "btnEnd"
                                << "frmMain" << QRect(528, 264, 97, 25) << "Konec";
        QTest::newRow("memoLog") << "memoLog"
                                 << "frmMain" << QRect(8, 72, 617, 177) << "";
        QTest::newRow("cbNumeric")
            << "cbNumeric"
            << "grpCompParams" << QRect(8, 72, 185, 17) << "Porovnávat numericky";
        // Labels size themselves to their text: the width is the most they may take.
        QTest::newRow("lblSource")
            << "lblSource"
            << "frmMain" << QRect(8, 8, 166, 13) << "Zdrojový soubor (testovaný soubor)";
        QTest::newRow("lblMultiDelims") << "lblMultiDelims"
                                        << "grpParams" << QRect(192, 56, 211, 13)
                                        << "Násobné oddělovače (řetězec = jeden oděl.)";
        QTest::newRow("lblSIngleDelims")
            << "lblSIngleDelims"
            << "grpParams" << QRect(192, 16, 204, 13) << "Jednoduché oddělovače (každý = nové sl.)";
        QTest::newRow("lblSpace") << "lblSpace"
                                  << "grpParams" << QRect(192, 72, 85, 13) << "(Pozor na mezeru)";
        QTest::newRow("lblInformace") << "lblInformace"
                                      << "frmMain" << QRect(8, 56, 47, 13) << "Informace";
    }

    void geometry() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        TfrmMain& w = Window();
        // findChild searches the whole tree below the window, so finding the control says nothing
        // about where it hangs. The parent is checked separately.
        auto* c = w.findChild<QWidget*>(name);
        QVERIFY(c != nullptr);
        QCOMPARE(c->parentWidget()->objectName(), parent);
        // True for the settings as well, though they lie below the window's bottom edge: Qt counts
        // a widget as visible when it and its parents are shown, clipped or not.
        QVERIFY(c->isVisible());
        // Labels take a path of their own because their width depends on the font in use. Only the
        // corner is exact; the width must lie between what the text needs and the width in the
        // row.
        if (auto* l = qobject_cast<QLabel*>(c)) {
            QCOMPARE(c->pos(), rect.topLeft());
            QCOMPARE(l->text(), caption);
            QCOMPARE(l->focusPolicy(), Qt::NoFocus);
            // Sized to its text, never clipped, within the original's width.
            QVERIFY(l->width() >= l->fontMetrics().horizontalAdvance(caption));
            QVERIFY(l->width() <= rect.width());
            return;
        }
        QCOMPARE(c->geometry(), rect);
        // At start btnCompare is the one control listed that is disabled, as no file has been
        // chosen.
        QCOMPARE(c->isEnabled(), name != QLatin1String("btnCompare"));
        // Captions are compared where the control is a button or a group box. The text boxes and
        // the log have an empty caption in their rows that is not looked at.
        if (auto* b = qobject_cast<QAbstractButton*>(c)) QCOMPARE(b->text(), caption);
        if (auto* g = qobject_cast<QGroupBox*>(c)) QCOMPARE(g->title(), caption);
    }

    void radioItems() {
        TfrmMain& w = Window();
        const QStringList captions = {QStringLiteral("Nejsou oddělovače"),
                                      QStringLiteral("Jsou jednoduché oddělovače"),
                                      QStringLiteral("Jsou násobné oddělovače")};
        QCOMPARE(w.Control<I::rgControlChars>()->ItemCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QRadioButton* item = w.Control<I::rgControlChars>()->Item(i);
            QCOMPARE(item->text(), captions.at(i));
            // One column, top to bottom, inside the group.
            QCOMPARE(item->x(), 8);
            if (i > 0)
                QVERIFY(item->y() >
                        w.Control<I::rgControlChars>()->Item(i - 1)->geometry().bottom());
            QVERIFY(w.Control<I::rgControlChars>()->rect().contains(item->geometry()));
        }
        w.Control<I::rgControlChars>()->SetItemIndex(0);
        QCOMPARE(w.ControlCharsIndex(), 0);
        w.Control<I::rgControlChars>()->SetItemIndex(-1);
        QCOMPARE(w.ControlCharsIndex(), -1);
    }

    // ------------------------------------------------------------ gesture

    void gesture_data() {
        // heights holds the expected window height after each press, so both lists in a row have
        // the same length.
        QTest::addColumn<QList<TPress>>("presses");
        QTest::addColumn<QList<int>>("heights");
        const auto P = QEvent::MouseButtonPress;
        const auto D = QEvent::MouseButtonDblClick;
        const Qt::KeyboardModifiers cs = Qt::ControlModifier | Qt::ShiftModifier;
        const Qt::MouseButtons lr = Qt::LeftButton | Qt::RightButton;
        // The full gesture: the right button goes down while the left one is held together with
        // Ctrl and Shift. The rows below either repeat it, leave out one part, or add something to
        // it.
        const TPress gesture{P, Qt::RightButton, lr, cs};
        // The height goes from 294 to 420, then 296, then 420 again. Folding ends at 296 and not
        // at the starting 294, and the groups, which end at 296 + 121 = 417, fit inside 420.
        QTest::newRow("three gestures")
            << QList<TPress>{gesture, gesture, gesture} << QList<int>{420, 296, 420};
        QTest::newRow("right alone")
            << QList<TPress>{{P, Qt::RightButton, Qt::RightButton, {}}} << QList<int>{294};
        QTest::newRow("ctrl shift right, left up")
            << QList<TPress>{{P, Qt::RightButton, Qt::RightButton, cs}} << QList<int>{294};
        QTest::newRow("no ctrl") << QList<TPress>{{P, Qt::RightButton, lr, Qt::ShiftModifier}}
                                 << QList<int>{294};
        QTest::newRow("no shift") << QList<TPress>{{P, Qt::RightButton, lr, Qt::ControlModifier}}
                                  << QList<int>{294};
        QTest::newRow("left press, right held")
            << QList<TPress>{{P, Qt::LeftButton, lr, cs}} << QList<int>{294};
        // Both this row and the next hold the right modifiers but press another button, so they
        // show that the press itself must come from the right one.
        QTest::newRow("left press with ctrl shift")
            << QList<TPress>{{P, Qt::LeftButton, Qt::LeftButton, cs}} << QList<int>{294};
        QTest::newRow("middle press")
            << QList<TPress>{{P, Qt::MiddleButton, Qt::LeftButton | Qt::MiddleButton, cs}}
            << QList<int>{294};
        // Extra keys or buttons do no harm: the gesture asks that its own be among those held, not
        // that they be the only ones.
        QTest::newRow("alt held too")
            << QList<TPress>{{P, Qt::RightButton, lr, cs | Qt::AltModifier}} << QList<int>{420};
        QTest::newRow("middle held too")
            << QList<TPress>{{P, Qt::RightButton, lr | Qt::MiddleButton, cs}} << QList<int>{420};
        // Qt reports the second of two quick presses as a double click instead of a press. It has
        // to count like any other, or every second gesture made quickly would be lost: 420, then
        // 296.
        QTest::newRow("double press")
            << QList<TPress>{gesture, {D, Qt::RightButton, lr, cs}} << QList<int>{420, 296};
        // A double click has to meet the same conditions as a press, so without Ctrl the height
        // stays at 294.
        QTest::newRow("double press, no ctrl")
            << QList<TPress>{{D, Qt::RightButton, lr, Qt::ShiftModifier}} << QList<int>{294};
    }

    void gesture() {
        QFETCH(QList<TPress>, presses);
        QFETCH(QList<int>, heights);
        TfrmMain& w = Window();
        const QRect before = w.geometry();
        for (qsizetype i = 0; i < presses.size(); ++i) {
            Press(w.Control<I::lblInformace>(), presses.at(i));
            QCOMPARE(w.height(), heights.at(i));
            // Left, top and width stay; the window grows at its bottom edge.
            QCOMPARE(w.geometry().topLeft(), before.topLeft());
            QCOMPARE(w.width(), 629);
        }
        // Still fixed: the user cannot resize it.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        Press(w.Control<I::lblInformace>(), {QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}});
    }

    // The label keeps the presses while the left button is held, even
    // outside it; delivered through the window as the platform does.
    void gestureOutsideLabel() {
        TfrmMain& w = Window(true);
        QWindow* win = w.windowHandle();
        const Qt::KeyboardModifiers cs = Qt::ControlModifier | Qt::ShiftModifier;
        const QPoint onLabel = w.Control<I::lblInformace>()->geometry().center();
        const QPoint inLog = w.Control<I::memoLog>()->geometry().center();
        QTest::mousePress(win, Qt::LeftButton, cs, onLabel);
        QTest::mouseMove(win, inLog);
        QTest::mousePress(win, Qt::RightButton, cs, inLog);
        QCOMPARE(w.height(), 420);
        QTest::mouseRelease(win, Qt::RightButton, cs, inLog);
        QTest::mouseRelease(win, Qt::LeftButton, cs, inLog);
        // Once the left button is up, a press on the log is the log's.
        QTest::mousePress(win, Qt::RightButton, cs, inLog);
        QTest::mouseRelease(win, Qt::RightButton, cs, inLog);
        QCOMPARE(w.height(), 420);
    }

    // ------------------------------------------------------------ keyboard

    void keys_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("compareEnabled");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");  // run, open, end or nothing
        QTest::addColumn<int>("modifiers");     // none unless given
        const int ret = Qt::Key_Return;
        const int esc = Qt::Key_Escape;
        // Three rows for each of these six controls, 18 in all. The name item2 is the radio button
        // checked at start. With Enter, the default button is clicked for them, unless it is
        // disabled; Esc must do nothing, not even close the window.
        for (const char* name : {"edSourceFile", "edSingleDelims", "edMultiDelims", "cbIgnoreEmpty",
                                 "cbNumeric", "item2"}) {
            QTest::addRow("enter in %s, enabled", name) << name << true << ret << "run" << 0;
            QTest::addRow("enter in %s, disabled", name) << name << false << ret << "nothing" << 0;
            QTest::addRow("esc in %s", name) << name << true << esc << "nothing" << 0;
        }
        QTest::newRow("keypad enter in edSourceFile")
            << "edSourceFile" << true << int(Qt::Key_Enter) << "run" << 0;
        QTest::newRow("enter on btnCompare") << "btnCompare" << true << ret << "run" << 0;
        // A focused button takes Enter for itself, ahead of the default button. The next row shows
        // that this does not depend on btnCompare being enabled.
        QTest::newRow("enter on btnSrcFile") << "btnSrcFile" << true << ret << "open" << 0;
        QTest::newRow("enter on btnSrcFile, disabled")
            << "btnSrcFile" << false << ret << "open" << 0;
        QTest::newRow("enter on btnEnd") << "btnEnd" << true << ret << "end" << 0;
        // The log keeps Enter to itself although it is read-only, so the default button must not
        // be clicked even when it is enabled.
        QTest::newRow("enter in memoLog") << "memoLog" << true << ret << "nothing" << 0;
        QTest::newRow("enter in memoLog, disabled") << "memoLog" << false << ret << "nothing" << 0;
        QTest::newRow("esc on btnEnd") << "btnEnd" << true << esc << "nothing" << 0;
        QTest::newRow("esc in memoLog") << "memoLog" << true << esc << "nothing" << 0;
        QTest::newRow("space on btnSrcFile")
            << "btnSrcFile" << true << int(Qt::Key_Space) << "open" << 0;
        // Enter with Shift, Ctrl or Alt held clicks nothing.
        const int shift = int(Qt::ShiftModifier), ctrl = int(Qt::ControlModifier),
                  alt = int(Qt::AltModifier);
        QTest::newRow("ctrl+enter on btnEnd") << "btnEnd" << true << ret << "nothing" << ctrl;
        QTest::newRow("shift+enter on btnSrcFile")
            << "btnSrcFile" << true << ret << "nothing" << shift;
        QTest::newRow("alt+enter on btnCompare") << "btnCompare" << true << ret << "nothing" << alt;
        QTest::newRow("ctrl+enter in edSourceFile")
            << "edSourceFile" << true << ret << "nothing" << ctrl;
    }

    void keys() {
        QFETCH(QString, focus);
        QFETCH(bool, compareEnabled);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QFETCH(int, modifiers);
        TfrmMain& w = Window(true);
        w.Control<I::btnCompare>()->setEnabled(compareEnabled);
        auto* target = w.findChild<QWidget*>(focus);
        QVERIFY(target != nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QApplication::processEvents();
        // An empty path makes a run show its three boxes.
        const bool ran = !fake_.Boxes.empty();
        QCOMPARE(ran                     ? QStringLiteral("run")
                 : !fake_.Opened.empty() ? QStringLiteral("open")
                 : endRequests_ > 0      ? QStringLiteral("end")
                                         : QStringLiteral("nothing"),
                 expected);
        if (ran)
            QCOMPARE(fake_.Summary(), QStringList({"E:" + kCannotLoad,
                                                   "E:Chyba: V testovaném souboru je málo prvků!",
                                                   "E:" + kNoMatch}));
        QVERIFY(w.isVisible());
    }

    void tabOrder() {
        TfrmMain& w = Window(true);
        w.Control<I::btnCompare>()->setEnabled(true);
        w.Control<I::edSourceFile>()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w.Control<I::edSourceFile>());
        const QStringList expected = {"btnSrcFile",        "btnCompare",    "item2",
                                      "edSingleDelims",    "edMultiDelims", "cbIgnoreEmpty",
                                      "cbCaseInsensitive", "cbNumeric",     "btnEnd",
                                      "memoLog",           "edSourceFile"};
        QStringList seen;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(seen, expected);

        // A disabled btnCompare is passed over.
        w.Control<I::btnCompare>()->setEnabled(false);
        w.Control<I::btnSrcFile>()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.Control<I::btnSrcFile>(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.Control<I::rgControlChars>()->Item(2));

        // The hidden radio group answers the keyboard, and the run reads it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(w.ControlCharsIndex(), 1);
        QCOMPARE(w.height(), 294);
    }

    // ------------------------------------------------------------ choosing the file

    void chooseFile() {
        const QString file = Write(QStringLiteral("out.txt"), "12 -8\n");
        TfrmMain& w = Window();
        fake_.Answers = {file};
        QTest::mouseClick(w.Control<I::btnSrcFile>(), Qt::LeftButton);
        QCOMPARE(w.Control<I::edSourceFile>()->text(), file);
        QVERIFY(w.Control<I::btnCompare>()->isEnabled());
        QVERIFY(fake_.Boxes.empty());

        // The user picked "Všechny soubory" and another name last time: the
        // dialog starts over all the same.
        w.OpenDialog.FilterIndex = 2;
        w.OpenDialog.FileName = QStringLiteral("other.log");
        fake_.Answers = {std::nullopt};
        QTest::mouseClick(w.Control<I::btnSrcFile>(), Qt::LeftButton);
        QCOMPARE(fake_.Opened.size(), 2U);
        for (const TOpenDialog& d : fake_.Opened) {
            QCOMPARE(d.FileName, QStringLiteral("*.txt"));
            QCOMPARE(d.FilterIndex, 1);
            QCOMPARE(d.Filter, QStringLiteral("Textové soubory|*.txt|Všechny soubory|*.*"));
        }
        // Cancelled: the earlier choice and the button's state stay.
        QCOMPARE(w.Control<I::edSourceFile>()->text(), file);
        QVERIFY(w.Control<I::btnCompare>()->isEnabled());
        QVERIFY(fake_.Boxes.empty());

        // Typing changes the path but not the button.
        QTest::keyClicks(w.Control<I::edSourceFile>(), QStringLiteral("x"));
        QVERIFY(w.Control<I::btnCompare>()->isEnabled());
        w.Control<I::btnCompare>()->setEnabled(false);
        QTest::keyClicks(w.Control<I::edSourceFile>(), QStringLiteral("y"));
        QVERIFY(!w.Control<I::btnCompare>()->isEnabled());
    }

    void chooseMissing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("removed before the test") << "removed";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a fifo") << "fifo";
    }

    void chooseMissing() {
        QFETCH(QString, kind);
        const QString good = Write(QStringLiteral("good.txt"), "12 -8");
        QString chosen = dir_.filePath(QStringLiteral("chosen-") + kind);
        if (kind == QLatin1String("removed")) {
            chosen = Write(QStringLiteral("gone.txt"), "12 -8");
            fake_.BeforeAnswer = [chosen] { QFile::remove(chosen); };
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir_.path()).mkpath(chosen));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
        }
        TfrmMain& w = Window();
        fake_.Answers = {good};
        QTest::mouseClick(w.Control<I::btnSrcFile>(), Qt::LeftButton);
        QVERIFY(w.Control<I::btnCompare>()->isEnabled());
        fake_.Answers = {chosen};
        QTest::mouseClick(w.Control<I::btnSrcFile>(), Qt::LeftButton);
        QVERIFY(w.Control<I::edSourceFile>()->text().isEmpty());
        QVERIFY(!w.Control<I::btnCompare>()->isEnabled());
        QCOMPARE(fake_.Boxes.size(), 1U);
        QCOMPARE(fake_.Boxes.front().Icon, TBoxIcon::Error);
        QCOMPARE(fake_.Boxes.front().Title, QStringLiteral("Error"));
        QCOMPARE(fake_.Boxes.front().Text, kCannotLoad);
        QVERIFY(!FileExists(QString()));
    }

    // ------------------------------------------------------------ the command line's file

    // As confirmed in the dialog: the full path, the existence test, and its
    // box only once the window is on the screen.
    void startFile_data() {
        QTest::addColumn<QString>("folder");  // the current folder at start, below the test's
        QTest::addColumn<QString>("given");   // on the command line
        QTest::addColumn<QString>("chosen");  // below the test's folder; empty: refused
        QTest::newRow("full path") << ""
                                   << "%1/out.txt"
                                   << "out.txt";
        QTest::newRow("relative") << ""
                                  << "out.txt"
                                  << "out.txt";
        // From the folder sub the path climbs to the test's folder, enters sub, stays, climbs
        // again and names the file, so it must come out as out.txt directly below the test's
        // folder.
        QTest::newRow("relative, up and down") << "sub"
                                               << "../sub/./../out.txt"
                                               << "out.txt";
        QTest::newRow("missing") << ""
                                 << "%1/missing.txt"
                                 << "";
        QTest::newRow("missing, relative") << "sub"
                                           << "missing.txt"
                                           << "";
        QTest::newRow("a folder") << ""
                                  << "sub"
                                  << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void startFile() {
        QFETCH(QString, folder);
        QFETCH(QString, given);
        QFETCH(QString, chosen);
        Write(QStringLiteral("out.txt"), "12 -8\n");
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sub")));
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.filePath(folder)));
        const QString base = QDir(dir_.path()).canonicalPath();
        given.replace(QLatin1String("%1"), base);
        TfrmMain& w = Window(false, [&](TfrmMain& frm) {
            frm.SetStartFile(given);
            // The path is made whole at start: a later change of folder is no matter.
            QVERIFY(QDir::setCurrent(before));
        });
        QTRY_VERIFY(w.Control<I::btnCompare>()->isEnabled() || !fake_.Boxes.empty());
        QVERIFY(fake_.Opened.empty());
        if (!chosen.isEmpty()) {
            QCOMPARE(w.Control<I::edSourceFile>()->text(), base + u'/' + chosen);
            QVERIFY(w.Control<I::btnCompare>()->isEnabled());
            QVERIFY(fake_.Boxes.empty());
            // Chosen once: the run reads it.
            QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
            QCOMPARE(fake_.Summary(), QStringList{"I:" + kOneMatch});
            return;
        }
        QVERIFY(w.Control<I::edSourceFile>()->text().isEmpty());
        QVERIFY(!w.Control<I::btnCompare>()->isEnabled());
        QCOMPARE(fake_.Summary(), QStringList{"E:" + kCannotLoad});
        QVERIFY(fake_.Boxes.front().ShownThen);
        QVERIFY(w.isVisible());
    }

    // ------------------------------------------------------------ dropping a file

    // One local file dropped anywhere on the window is a confirmed choice of
    // it; anything else is refused at once and changes nothing.
    void drop_data() {
        QTest::addColumn<QString>("over");      // the control under the pointer
        QTest::addColumn<QStringList>("urls");  // %1 is the test's folder
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("actions");   // what the source offers
        QTest::addColumn<int>("action");    // taken; IgnoreAction: refused
        QTest::addColumn<QString>("path");  // in edSourceFile afterwards
        QTest::addColumn<QStringList>("boxes");
        // What a source offers is a set, what the window takes is one action. Offered copy and
        // move together, it must take the copy.
        const int copyMove = Qt::CopyAction | Qt::MoveAction;
        const int copy = Qt::CopyAction, link = Qt::LinkAction, none = Qt::IgnoreAction;
        const QStringList other = {QStringLiteral("file://%1/other.txt")};
        const QString good = QStringLiteral("%1/good.txt");
        // The background, a text box that can be edited, one that is read-only and a button: a
        // control that handles drops itself must not keep a file from the window.
        for (const char* over : {"frmMain", "edSourceFile", "memoLog", "btnCompare"}) {
            QTest::addRow("one file on %s", over)
                << over << other << "" << copyMove << copy << "%1/other.txt" << QStringList{};
            if (over != QLatin1String("edSourceFile"))  // text is its own: below
                QTest::addRow("text on %s", over) << over << QStringList{} << "%1/other.txt"
                                                  << copyMove << none << good << QStringList{};
        }
        // File managers offer the path as text too: still a file, not typing.
        QTest::newRow("one file with its text on edSourceFile")
            << "edSourceFile" << other << "%1/other.txt" << copyMove << copy << "%1/other.txt"
            << QStringList{};
        // Copy is preferred and link is the second choice. Move is not taken even when it stands
        // alone, as in the next row: after a move a source may delete its file.
        QTest::newRow("a link where no copy is offered")
            << "frmMain" << other << "" << int(Qt::LinkAction | Qt::MoveAction) << link
            << "%1/other.txt" << QStringList{};
        QTest::newRow("only a move offered")
            << "frmMain" << other << "" << int(Qt::MoveAction) << none << good << QStringList{};
        // The address is percent-encoded: %C3%BD is the letter ý in UTF-8 and %20 the space, so
        // the path must arrive as "výstup 1.txt". Only the folder's %1 is a placeholder; the
        // digits of %201 do not form another.
        QTest::newRow("spaces and a Czech letter")
            << "frmMain" << QStringList{"file://%1/v%C3%BDstup%201.txt"} << "" << copy << copy
            << QStringLiteral("%1/výstup 1.txt") << QStringList{};
        // Dropped like a file, then the existence test fails as in the dialog.
        QTest::newRow("a folder") << "frmMain" << QStringList{"file://%1/sub/"} << "" << copy
                                  << copy << "" << QStringList{"E:" + kCannotLoad};
        QTest::newRow("a missing file") << "frmMain" << QStringList{"file://%1/gone.txt"} << ""
                                        << copy << copy << "" << QStringList{"E:" + kCannotLoad};
        QTest::newRow("two files") << "frmMain" << (other + QStringList{"file://%1/good.txt"}) << ""
                                   << copy << none << good << QStringList{};
        QTest::newRow("a web address") << "frmMain" << QStringList{"https://example.org/other.txt"}
                                       << "" << copy << none << good << QStringList{};
        // Its path, taken without the host, is that of a file that does exist here. The refusal
        // must therefore come from the host name and not from the existence test.
        QTest::newRow("a file on another machine")
            << "edSourceFile" << QStringList{"file://server%1/other.txt"} << "" << copy << none
            << good << QStringList{};
        QTest::newRow("a web address with text")
            << "edSourceFile" << QStringList{"https://example.org/other.txt"} << "other.txt" << copy
            << none << good << QStringList{};
    }

    void drop() {
        QFETCH(QString, over);
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(int, actions);
        QFETCH(int, action);
        QFETCH(QString, path);
        QFETCH(QStringList, boxes);
        const QString base = QDir(dir_.path()).canonicalPath();
        const QString good = Write(QStringLiteral("good.txt"), "12 -8\n");
        Write(QStringLiteral("other.txt"), "-8 12\n");
        Write(QStringLiteral("výstup 1.txt"), "12 -8\n");
        QVERIFY(QDir(base).mkpath(QStringLiteral("sub")));
        TfrmMain& w = Window();
        w.ChooseSourceFile(good);
        QMimeData data;
        QList<QUrl> list;
        for (const QString& u : urls) list << QUrl(QString(u).replace(QLatin1String("%1"), base));
        if (!urls.isEmpty()) data.setUrls(list);
        if (!text.isEmpty()) data.setText(QString(text).replace(QLatin1String("%1"), base));
        path.replace(QLatin1String("%1"), base);

        QWidget* target = over == w.objectName() ? &w : w.findChild<QWidget*>(over);
        QVERIFY(target != nullptr);
        // The background: between the file row and the log.
        const QPoint at =
            target == &w ? QPoint(300, 60) : target->mapTo(&w, target->rect().center());
        QVERIFY(target == &w ? w.childAt(at) == nullptr
                             : target->isAncestorOf(w.childAt(at)) || w.childAt(at) == target);
        const TDrag drag = DragAndDrop(w, at, data, Qt::DropActions(actions));
        const bool accepted = action != Qt::IgnoreAction;
        // The pointer shows the answer as soon as the drag enters.
        QCOMPARE(drag.Entered, accepted);
        QCOMPARE(drag.Moved, accepted);
        QCOMPARE(drag.Dropped, accepted);
        if (accepted) QCOMPARE(int(drag.Action), action);
        // The drop returns before the choice: its box never holds up the source.
        QCOMPARE(w.Control<I::edSourceFile>()->text(), good);
        QVERIFY(fake_.Boxes.empty());

        QCoreApplication::processEvents();
        QCOMPARE(w.Control<I::edSourceFile>()->text(), path);
        QCOMPARE(w.Control<I::btnCompare>()->isEnabled(), !path.isEmpty());
        QCOMPARE(fake_.Summary(), boxes);
        QVERIFY(fake_.Opened.empty());
    }

    // The text boxes keep taking dragged text as typed text: only a file is
    // the window's. The button stays as it was.
    void dropTextOnPathBox() {
        const QString good = Write(QStringLiteral("good.txt"), "12 -8\n");
        TfrmMain& w = Window();
        w.ChooseSourceFile(good);
        QMimeData data;
        data.setText(QStringLiteral("x"));
        // At the box's right end, past its text.
        const QPoint at = w.Control<I::edSourceFile>()->geometry().topRight() + QPoint(-4, 10);
        QVERIFY(DragAndDrop(w, at, data, Qt::CopyAction).Dropped);
        QCoreApplication::processEvents();
        QCOMPARE(w.Control<I::edSourceFile>()->text(), good + u'x');
        QVERIFY(w.Control<I::btnCompare>()->isEnabled());
        QVERIFY(fake_.Boxes.empty());
    }

    // ------------------------------------------------------------ assignments

    // Started as a student would, with an example assignment and a file: the
    // title names it, its settings stand in the controls, its results (and
    // the tolerance no control shows) decide the run.
    void assignment_data() {
        QTest::addColumn<QStringList>("args");  // %1 is the examples' folder, %2 the test's
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("singleDelims");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QString>("matched");  // the result named in the log; empty: none
        const QStringList matrix = {"--assignment", "%1/matice/matice.shodovac", "%2/out.txt"};
        const QString matrixTitle = QStringLiteral("Shodovač – Úloha 7: matice");
        QTest::newRow("by the option, by rows") << matrix << QByteArray("1.5,2,3\r\n4,5,6\r\n")
                                                << matrixTitle << "," << false << "Po řádcích";
        QTest::newRow("by columns, within the tolerance")
            << matrix << QByteArray("1.5000001,4 2,5 3,6") << matrixTitle << "," << false
            << "Po sloupcích";
        QTest::newRow("beyond the tolerance")
            << matrix << QByteArray("1.50001,4 2,5 3,6") << matrixTitle << "," << false << "";
        QTest::newRow("the built-in result is none of its")
            << matrix << QByteArray("12 -8") << matrixTitle << "," << false << "";
        const QStringList task5 = {"%2/out.txt", "%1/uloha-5.shodovac"};
        const QString task5Title = QStringLiteral("Shodovač – Úloha 5 – součet a rozdíl");
        QTest::newRow("by its ending, the second text")
            << task5 << QByteArray("-8;12") << task5Title << ";" << true << "Řešení 2: obráceně";
        QTest::newRow("by its ending, no match")
            << task5 << QByteArray("12 -9") << task5Title << ";" << true << "";
    }

    void assignment() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, singleDelims);
        QFETCH(bool, caseInsensitive);
        QFETCH(QString, matched);
        const QString tested = Write(QStringLiteral("out.txt"), content);
        for (QString& a : args)
            a.replace(QLatin1String("%1"), QStringLiteral(SHODOVAC_EXAMPLES))
                .replace(QLatin1String("%2"), dir_.path());
        TfrmMain& w =
            Window(false, [&](TfrmMain& frm) { QCOMPARE(StartWith(frm, args), std::nullopt); });
        QCOMPARE(w.windowTitle(), title);
        // The settings, as the gesture shows them.
        Press(w.Control<I::lblInformace>(),
              {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton,
               Qt::ControlModifier | Qt::ShiftModifier});
        Press(w.Control<I::lblInformace>(),
              {QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
               Qt::ControlModifier | Qt::ShiftModifier});
        Press(w.Control<I::lblInformace>(), {QEvent::MouseButtonRelease, Qt::LeftButton, {}, {}});
        QVERIFY(w.Control<I::grpParams>()->geometry().bottom() < w.height());
        QCOMPARE(w.Control<I::edSingleDelims>()->text(), singleDelims);
        QCOMPARE(w.Control<I::edMultiDelims>()->text(), QStringLiteral(" "));
        QCOMPARE(w.Control<I::cbCaseInsensitive>()->isChecked(), caseInsensitive);
        QVERIFY(w.Control<I::cbNumeric>()->isChecked());
        QCOMPARE(w.CorrectResults.Count(), args.size() == 3 ? 0 : 2);  // texts only
        // The file of the command line, chosen once the window is shown.
        QTRY_COMPARE(w.Control<I::edSourceFile>()->text(), QFileInfo(tested).absoluteFilePath());
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
        const QStringList lines = LogLines();
        if (matched.isEmpty()) {
            QCOMPARE(lines.size(), 1);
            QCOMPARE(fake_.Summary(), QStringList{"E:" + kNoMatch});
        } else {
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines.at(1),
                     QStringLiteral("Testovaný soubor se shoduje s výsledkem \"%1\"").arg(matched));
            QCOMPARE(fake_.Summary(), QStringList{"I:" + kOneMatch});
        }
    }

    // An assignment that cannot be read: the error box with its Czech reason,
    // and the start ends with status 2 before any window is shown.
    void brokenAssignment_data() {
        QTest::addColumn<QByteArray>("content");  // null: no such file
        QTest::addColumn<QString>("reason");      // what the box says after the file's name
        QTest::newRow("an unknown setting")
            << QByteArray("[settings]\nnumerik = true\n[[result]]\nname = \"a\"\ntext = \"1\"\n")
            << ", řádek 2, sloupec 1: „numerik“ není žádné nastavení";
        QTest::newRow("no result") << QByteArray("name = \"x\"\n") << "";
        QTest::newRow("a missing file") << QByteArray() << "";
    }

    void brokenAssignment() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        const QString path = content.isNull() ? dir_.filePath(QStringLiteral("missing.shodovac"))
                                              : Write(QStringLiteral("broken.shodovac"), content);
        TfrmMain frm;
        QCOMPARE(StartWith(frm, {path}), std::optional<int>(2));
        QVERIFY(!frm.isVisible());
        QCOMPARE(fake_.Boxes.size(), std::size_t{1});
        QCOMPARE(fake_.Boxes.front().Title, QStringLiteral("Error"));
        const QString text = fake_.Boxes.front().Text;
        QVERIFY2(text.startsWith(path), qPrintable(text));
        if (!reason.isEmpty()) QVERIFY2(text.startsWith(path + reason), qPrintable(text));
        QCOMPARE(frm.windowTitle(), QStringLiteral("Shodovač"));
        QVERIFY(!frm.Assignment());
    }

    // An assignment dropped on the window opens in a new process with the
    // program's own arguments; this window stays as it was.
    void dropAssignment_data() {
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("started") << true << QStringList{};
        QTest::newRow("the start fails")
            << false
            << QStringList{QStringLiteral(
                   "E:Okno s úlohou se nepodařilo otevřít: program nelze znovu spustit.")};
    }

    void dropAssignment() {
        QFETCH(bool, started);
        QFETCH(QStringList, boxes);
        const QString good = Write(QStringLiteral("good.txt"), "12 -8\n");
        const QString assignment = Write(QStringLiteral("úloha 5.Shodovac"), "not even TOML");
        std::vector<QStringList> requests;
        TfrmMain& w = Window();
        w.SetNewWindowRequest([&](const QStringList& a) {
            requests.push_back(a);
            return started;
        });
        w.ChooseSourceFile(good);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(assignment)});
        QVERIFY(DragAndDrop(w, QPoint(300, 60), data, Qt::CopyAction).Dropped);
        QVERIFY(requests.empty());  // after the drop has returned
        QCoreApplication::processEvents();
        QCOMPARE(requests.size(), std::size_t{1});
        QCOMPARE(requests.front(), (QStringList{QStringLiteral("--assignment"), assignment}));
        QCOMPARE(fake_.Summary(), boxes);
        QCOMPARE(w.Control<I::edSourceFile>()->text(), good);
        QCOMPARE(w.windowTitle(), QStringLiteral("Shodovač"));
        QCOMPARE(w.CorrectResults.Count(), 2);
        QVERIFY(!w.Assignment());
    }

    // ------------------------------------------------------------ whole runs

    void run_data() {
        QTest::addColumn<QByteArray>("content");  // null: no such file
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("log");  // patterns; %1 is the path
        QTest::addColumn<QStringList>("boxes");
        // These are regular expressions, so the round brackets of the message are escaped. The
        // path replaces %1 only in the test, once it is known.
        const QString load2 = QStringLiteral("Načten soubor %1 \\(2 prvků\\)");
        const QString load3 = QStringLiteral("Načten soubor %1 \\(3 prvků\\)");
        const QString match1 =
            QStringLiteral("^Testovaný soubor se shoduje s výsledkem \"Řešení 1\"$");
        const QString match2 =
            QStringLiteral("^Testovaný soubor se shoduje s výsledkem \"Řešení 2\"$");
        const QStringList one = {"I:" + kOneMatch};
        const QStringList none = {"E:" + kNoMatch};
        QTest::newRow("first result")
            << QByteArray("12 -8\r\n") << "" << QStringList{load2, match1} << one;
        QTest::newRow("second result")
            << QByteArray("-8 12") << "" << QStringList{load2, match2} << one;
        QTest::newRow("two lines")
            << QByteArray("12\n-8\n") << "" << QStringList{load2, match1} << one;
        QTest::newRow("no match") << QByteArray("12 -8 5") << "" << QStringList{load3} << none;
        // 12;;-8 loads as three items, the middle one empty, and the log says three. The empty one
        // is passed over in the comparison, so the file still matches; the next row turns that off
        // and the same file matches nothing.
        QTest::newRow("empty word skipped")
            << QByteArray("12;;-8") << "" << QStringList{load3, match1} << one;
        QTest::newRow("empty word counted")
            << QByteArray("12;;-8") << "noIgnoreEmpty" << QStringList{load3} << none;
        // With the numeric comparison off, 12,0 and 12 are different words, so a file with the
        // right number of items still fails to match.
        QTest::newRow("comma, not numeric")
            << QByteArray("12,0 -8") << "noNumeric" << QStringList{load2} << none;
        // The bytes of the matching file, read with a minus as single delimiter, give three items
        // instead of two and no match.
        QTest::newRow("minus as delimiter")
            << QByteArray("12 -8") << "singleMinus" << QStringList{load3} << none;
        // An empty but non-null array: the file exists with no bytes in it. The row below uses a
        // null one, for which no file is written, and the two lead to different boxes.
        QTest::newRow("empty file")
            << QByteArray("") << "" << QStringList{}
            << QStringList{"E:Chyba: Chybný formát souboru - obsahuje málo prvků!",
                           "E:" + kNoMatch};
        QTest::newRow("missing file")
            << QByteArray() << "" << QStringList{}
            << QStringList{"E:" + kCannotLoad, "E:Chyba: V testovaném souboru je málo prvků!",
                           "E:" + kNoMatch};
    }

    void run() {
        QFETCH(QByteArray, content);
        QFETCH(QString, setting);
        QFETCH(QStringList, log);
        QFETCH(QStringList, boxes);
        const QString path = content.isNull() ? dir_.filePath(QStringLiteral("missing.txt"))
                                              : Write(QStringLiteral("tested.txt"), content);
        TfrmMain& w = Window();
        if (setting == QLatin1String("noIgnoreEmpty"))
            w.Control<I::cbIgnoreEmpty>()->setChecked(false);
        if (setting == QLatin1String("noNumeric")) w.Control<I::cbNumeric>()->setChecked(false);
        if (setting == QLatin1String("singleMinus"))
            w.Control<I::edSingleDelims>()->setText(QStringLiteral("-"));
        // Typed by hand: the run takes the path as it stands.
        w.Control<I::edSourceFile>()->setText(path);
        w.Control<I::btnCompare>()->setEnabled(true);
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);

        const QStringList lines = LogLines();
        QCOMPARE(lines.size(), log.size());
        for (qsizetype i = 0; i < log.size(); ++i) {
            QString pattern = log.at(i);
            pattern.replace(QLatin1String("%1"), QRegularExpression::escape(path));
            const QRegularExpression re(pattern);
            QVERIFY2(re.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
        }
        if (!log.isEmpty()) QVERIFY(lines.front().startsWith(QLatin1Char('[')));
        QCOMPARE(fake_.Summary(), boxes);
        // The verdict comes after every line of the run.
        QCOMPARE(fake_.Boxes.back().LogThen, w.Control<I::memoLog>()->toPlainText());
        // A run changes no setting and keeps the button as it was.
        QVERIFY(w.Control<I::btnCompare>()->isEnabled());
        QCOMPARE(w.Control<I::edSourceFile>()->text(), path);

        // A second run appends below the first.
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
        QCOMPARE(LogLines().size(), 2 * log.size());
        QCOMPARE(fake_.Boxes.size(), 2 * static_cast<std::size_t>(boxes.size()));
    }

    // ------------------------------------------------------------ failures

    void failureBox_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("message");
        // The word overflow in the path column is a mark that the test replaces with a real file.
        // The load itself succeeds and is logged with two items, so the failure belongs to the
        // comparison that follows.
        QTest::newRow("overflow") << "overflow" << QStringList{"Načten soubor .* \\(2 prvků\\)$"}
                                  << "Floating point overflow.";
        // Reading this file fails at once: the end-of-file test raises the I/O error.
        QTest::newRow("i/o error") << "/proc/self/mem" << QStringList{} << "I/O error 5.";
    }

    void failureBox() {
        QFETCH(QString, path);
        QFETCH(QStringList, log);
        QFETCH(QString, message);
        if (path == QLatin1String("overflow"))
            path = Write(QStringLiteral("huge.txt"), "1e5000 -8\n");
        const QString good = Write(QStringLiteral("good.txt"), "12 -8\n");
        TfrmMain& w = Window();
        w.Control<I::edSourceFile>()->setText(path);
        w.Control<I::btnCompare>()->setEnabled(true);
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
        // The run stopped at once: its lines stay, no verdict follows.
        QCOMPARE(LogLines().size(), log.size());
        for (qsizetype i = 0; i < log.size(); ++i)
            QVERIFY(QRegularExpression(log.at(i)).match(LogLines().at(i)).hasMatch());
        QCOMPARE(fake_.Boxes.size(), 1U);
        QCOMPARE(fake_.Boxes.front().Icon, TBoxIcon::Error);
        QCOMPARE(fake_.Boxes.front().Title, QStringLiteral("Shodovač"));
        QCOMPARE(fake_.Boxes.front().Text, message);

        // The window goes on working.
        w.Control<I::edSourceFile>()->setText(good);
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
        QCOMPARE(fake_.Summary().back(), "I:" + kOneMatch);
        Press(w.Control<I::lblInformace>(),
              {QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
               Qt::ControlModifier | Qt::ShiftModifier});
        QCOMPARE(w.height(), 420);
    }

    // The busy pointer from the start of the run; every box, the failure box
    // too, waits for the user with the normal pointer, and none is left after.
    void busyCursor_data() {
        QTest::addColumn<QByteArray>("content");  // null: no such file
        QTest::addColumn<QString>("path");        // instead of a file of that content
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("verdict") << QByteArray("12 -8") << "" << QStringList{"I:" + kOneMatch};
        QTest::newRow("no match") << QByteArray("5") << "" << QStringList{"E:" + kNoMatch};
        QTest::newRow("error boxes")
            << QByteArray() << ""
            << QStringList{"E:" + kCannotLoad, "E:Chyba: V testovaném souboru je málo prvků!",
                           "E:" + kNoMatch};
        QTest::newRow("overflow raised")
            << QByteArray("1e5000 -8") << "" << QStringList{"F:Floating point overflow."};
        QTest::newRow("i/o error raised")
            << QByteArray() << "/proc/self/mem" << QStringList{"F:I/O error 5."};
    }

    void busyCursor() {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        QFETCH(QStringList, boxes);
        if (path.isEmpty())
            path = content.isNull() ? dir_.filePath(QStringLiteral("missing.txt"))
                                    : Write(QStringLiteral("tested.txt"), content);
        TWatchedWindow& w = Window();
        w.Control<I::edSourceFile>()->setText(path);
        w.Control<I::btnCompare>()->setEnabled(true);
        QCOMPARE(OverrideShape(), -1);
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
        QCOMPARE(w.CursorAtRead, std::vector<int>{Qt::WaitCursor});
        QCOMPARE(fake_.Summary(), boxes);
        for (const TFakeDialogs::TBox& b : fake_.Boxes) QCOMPARE(b.CursorThen, -1);
        QCOMPARE(OverrideShape(), -1);
    }

    // Memory runs out while a file loads: the failure box, never a crash. No
    // input makes a load need more than a few blocks (a word is never held
    // whole), so the blocks themselves are what cannot be had.
    void outOfMemory() {
        const QString path = Write(QStringLiteral("huge.txt"), QByteArray(1 << 20, 'x'));
        const QString good = Write(QStringLiteral("good.txt"), "12 -8\n");
        TfrmMain& w = Window();
        w.Control<I::edSourceFile>()->setText(path);
        w.Control<I::btnCompare>()->setEnabled(true);
        failing_new::FailFrom(64 << 10);
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
        failing_new::FailFrom(SIZE_MAX);
        QCOMPARE(fake_.Summary(), QStringList{QStringLiteral("F:Out of memory.")});
        QVERIFY(w.Control<I::memoLog>()->toPlainText().isEmpty());

        w.Control<I::edSourceFile>()->setText(good);
        QTest::mouseClick(w.Control<I::btnCompare>(), Qt::LeftButton);
        QCOMPARE(fake_.Summary().back(), "I:" + kOneMatch);
    }

    void failureMessage_data() {
        QTest::addColumn<int>("kind");  // 0 runtime_error, 1 bad_alloc, 2 not an exception class
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("shown");
        // The rows from here to the empty one fix the rule for the closing full stop: it is added
        // when the last character sorts above '.', and left out otherwise. In ASCII '!' is 33, '-'
        // 45, '.' 46 and '/' 47, so "a-" stays and "a/" becomes "a/.".
        QTest::newRow("letter") << 0 << "Disk full"
                                << "Disk full.";
        QTest::newRow("digit") << 0 << "I/O error 5"
                               << "I/O error 5.";
        QTest::newRow("full stop") << 0 << "Done."
                                   << "Done.";
        QTest::newRow("below the full stop") << 0 << "Stop!"
                                             << "Stop!";
        QTest::newRow("minus, just below") << 0 << "a-"
                                           << "a-";
        QTest::newRow("slash, just above") << 0 << "a/"
                                           << "a/.";
        // The text is passed as UTF-8, where ž ends in the byte 0xBE. Compared as a signed char
        // that byte would be negative and sort below the full stop, and the closing stop would be
        // lost.
        QTest::newRow("Czech letter") << 0 << "Chyba ž"
                                      << "Chyba ž.";
        // There is no last character to look at, so an empty text has to stay empty.
        QTest::newRow("empty") << 0 << ""
                               << "";
        QTest::newRow("memory") << 1 << ""
                                << "Out of memory.";
        QTest::newRow("other") << 2 << ""
                               << "Unknown failure.";
    }

    void failureMessage() {
        QFETCH(int, kind);
        QFETCH(QString, what);
        QFETCH(QString, shown);
        std::exception_ptr failure;
        if (kind == 0) failure = std::make_exception_ptr(std::runtime_error(what.toStdString()));
        if (kind == 1) failure = std::make_exception_ptr(std::bad_alloc());
        // An int has no what() to ask, so the text can come only from the fallback. The what
        // column is read for kind 0 alone.
        if (kind == 2) failure = std::make_exception_ptr(42);
        QCOMPARE(QString::fromStdString(FailureBoxText(ExceptionText(failure))), shown);
    }

    // Any event handler: the failure is caught where the event is dispatched.
    void failureAtEventLoop() {
        TFailing failing;
        failing.Fail = [] { throw std::bad_alloc(); };
        QEvent e(QEvent::User);
        // Delivered directly: the failure is shown in its box and sendEvent reports the event as
        // not handled, with no exception reaching the caller.
        QVERIFY(!QApplication::sendEvent(&failing, &e));
        failing.Fail = [] { throw std::runtime_error("Floating point overflow"); };
        // The second way in, through the event queue. The queue takes ownership of a posted event,
        // so this one has to be created with new, unlike the one on the stack above.
        QApplication::postEvent(&failing, new QEvent(QEvent::User));
        QApplication::processEvents();
        QCOMPARE(fake_.Summary(), QStringList({"F:Out of memory.", "F:Floating point overflow."}));
    }

    // ------------------------------------------------------------ placing, quitting

    void centredOnDesktop() {
        TfrmMain& w = Window();
        const QSize desktop = w.screen()->virtualGeometry().size();
        QCOMPARE(w.frameGeometry().topLeft(), DesktopCenterPos(desktop, w.frameGeometry().size()));
        // Placed once: the gesture does not move it again.
        const QPoint at = w.pos();
        Press(w.Control<I::lblInformace>(),
              {QEvent::MouseButtonPress, Qt::RightButton, Qt::LeftButton | Qt::RightButton,
               Qt::ControlModifier | Qt::ShiftModifier});
        QCOMPARE(w.pos(), at);
    }

    void centrePos_data() {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // Half of what is left over on each axis, without the fraction: (1024 - 635) / 2 = 194.5
        // gives 194 and (768 - 320) / 2 gives 224.
        QTest::newRow("even") << QSize(1024, 768) << QSize(635, 320) << QPoint(194, 224);
        QTest::newRow("odd, rounded down")
            << QSize(1025, 769) << QSize(630, 320) << QPoint(197, 224);
        QTest::newRow("two monitors") << QSize(3840, 1080) << QSize(635, 320) << QPoint(1602, 380);
        // The left over width is 628 - 629 = -1. Halved and rounded down it would be -1, yet the
        // window must not start left of the desktop, so 0 is expected.
        QTest::newRow("one pixel too wide") << QSize(628, 768) << QSize(629, 320) << QPoint(0, 224);
        QTest::newRow("too big") << QSize(600, 300) << QSize(635, 420) << QPoint(0, 0);
    }

    void centrePos() {
        QFETCH(QSize, desktop);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(DesktopCenterPos(desktop, window), expected);
    }

    void quitting() {
        TfrmMain& w = Window();
        QTest::mouseClick(w.Control<I::btnEnd>(), Qt::LeftButton);
        // Queued: the click returns before the end is requested.
        QCOMPARE(endRequests_, 0);
        QTRY_COMPARE(endRequests_, 1);
        QVERIFY(fake_.Boxes.empty());

        // The title bar's close button and Alt+F4 close the window: no question.
        QVERIFY(w.close());
        QTRY_COMPARE(endRequests_, 2);
        QVERIFY(fake_.Boxes.empty());
    }

    // ------------------------------------------------------------ the platform's boxes

    void platformBoxes() {
        // Takes the fake away, so the calls below open real modal boxes and do not return until
        // somebody answers them.
        SetDialogs(nullptr);
        struct TSeen {
            QString Title;
            int TextWidth = 0;
            int Buttons = 0;
            bool OkDefault = false;
            bool Centred = false;
        } seen;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Has to be called before the box is opened, because opening it blocks this function. The
        // timer goes on ticking inside the box's own event loop, finds the box there, notes what
        // it looks like and presses the key that closes it.
        auto inspect = [&](int key) {
            auto* poll = new QTimer(this);
            // poll and key are captured by value, as they are gone from inspect's scope by the
            // time the timer fires. The rest is captured by reference and lives until the end of
            // the test.
            connect(poll, &QTimer::timeout, this, [&, poll, key] {
                QWidget* box = QApplication::activeModalWidget();
                if (box == nullptr) return;
                // Deleted later and not at once, because the timer is still sending the signal
                // that runs this lambda.
                poll->deleteLater();
                seen.Title = box->windowTitle();
                seen.TextWidth = box->findChild<QLabel*>(QStringLiteral("text"))->width();
                const auto buttons = box->findChildren<QPushButton*>();
                seen.Buttons = static_cast<int>(buttons.size());
                seen.OkDefault = !buttons.empty() && buttons.front()->isDefault() &&
                                 buttons.front()->text() == QLatin1String("OK");
                // Two pixels of slack, one for each axis, as halving an odd size loses half a
                // pixel.
                seen.Centred =
                    (box->frameGeometry().center() - screen.center()).manhattanLength() <= 2;
                QTest::keyClick(box, Qt::Key(key));
            });
            poll->start(10);
        };
        // Esc must close a box whose one button is OK. The next box is closed with Return, which
        // goes to the default button.
        inspect(Qt::Key_Escape);
        ShowErrorBox(kCannotLoad);
        QCOMPARE(seen.Title, QStringLiteral("Error"));
        QCOMPARE(seen.Buttons, 1);
        QVERIFY(seen.OkDefault);
        QVERIFY(seen.Centred);

        inspect(Qt::Key_Return);
        // Six characters 200 times, 1200 in all, far too long for one line. The text must wrap at
        // no more than half the screen's width, yet use more than a quarter of it.
        ShowInformationBox(QString(QStringLiteral("slovo ")).repeated(200));
        QCOMPARE(seen.Title, QStringLiteral("Information"));
        QVERIFY(seen.TextWidth <= screen.width() / 2);
        QVERIFY(seen.TextWidth > screen.width() / 4);
    }
};

int main(int argc, char** argv) {
    // The program's own application class in place of the QApplication that QTEST_MAIN would
    // create: the tests of failures rely on exceptions being caught where it dispatches events.
    TApplication app(argc, argv);
    // cleanup() destroys the window after each test, and without this line the closing of the last
    // window would ask the application to quit while tests remain.
    app.setQuitOnLastWindowClosed(false);
    // The title that the failure box is expected to carry, so it has to be set before the tests
    // run.
    SetApplicationTitle(QStringLiteral("Shodovač"));
    TMainWindowTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"

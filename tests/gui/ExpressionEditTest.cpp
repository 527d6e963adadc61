// The expression box as a user edits it, on the offscreen platform: the keys
// and mouse gestures of a line edit, and a text of megabytes kept in view.
#include "widgets/ExpressionEdit.h"
#include "app/KestravinApplication.h"
#include "widgets/UpperCaseValidator.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

namespace {

// A key and its modifiers, or text typed key by key.
struct TKey {
    // Used only when Typed is empty; rows built by T leave it as Key_unknown, and Press then
    // ignores it.
    Qt::Key Key = Qt::Key_unknown;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    // When not empty, Press types these characters one key click each and ignores Key and
    // Modifiers.
    QString Typed;
};
using TKeys = QList<TKey>;

TKey K(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {key, modifiers, {}}; }
TKey T(const QString& typed) { return {Qt::Key_unknown, Qt::NoModifier, typed}; }

}  // namespace

// Registers the key list with the meta-type system, which QTest::addColumn<TKeys> and QFETCH need
// for the data-driven keys test.
Q_DECLARE_METATYPE(TKeys)

class TExpressionEditTest : public QObject {
    Q_OBJECT

private:
    // Rebuilt by init before each test function and each data row, and destroyed by cleanup, so no
    // row sees another's text, selection or undo history.
    std::unique_ptr<TExpressionEdit> FBox;

    void Press(const TKeys& keys)
    {
        for (const TKey& key : keys) {
            if (key.Typed.isEmpty()) {
                QTest::keyClick(FBox.get(), key.Key, key.Modifiers);
                continue;
            }
            // Each character goes as its Latin-1 code, so typed strings in the rows are plain
            // ASCII; lower case is typed and the validator shows it in capitals.
            for (const QChar c : key.Typed)
                QTest::keyClick(FBox.get(), c.toLatin1());
        }
    }

    // The x of the caret when it stands before character `position`; moves the caret there and back.
    int CaretX(qsizetype position)
    {
        // The caret is put back afterwards so that measuring a position leaves the caret and
        // selection under test untouched.
        const qsizetype saved = FBox->cursorPosition();
        FBox->setCursorPosition(position);
        // The caret rectangle is in the box's own coordinates, as the mouse helpers expect.
        const int x = FBox->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        FBox->setCursorPosition(saved);
        return x;
    }

private slots:
    void init()
    {
        QGuiApplication::clipboard()->clear();
        FBox = std::make_unique<TExpressionEdit>(nullptr);
        // The validator's parent is the box, so it goes with the box in cleanup.
        FBox->setValidator(new TUpperCaseValidator(FBox.get()));
        // The width is small enough that a long text must scroll; megabytesStayInView relies on
        // that.
        FBox->resize(230, 21);
        FBox->show();
        FBox->activateWindow();
        // Key and mouse events only reach the box once its window is active; without this wait the
        // first row can fail at random.
        QVERIFY(QTest::qWaitForWindowActive(FBox.get()));
        FBox->setFocus();
    }

    void cleanup() { FBox.reset(); }

    void keys_data()
    {
        QTest::addColumn<QString>("start");  // the text, caret at its end
        QTest::addColumn<TKeys>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("selected");
        QTest::newRow("shift+home selects back to the start")
            << "ABC" << TKeys{K(Qt::Key_Home, Qt::ShiftModifier)} << "ABC" << 0 << "ABC";
        QTest::newRow("right ends a selection at its end")
            << "ABC" << TKeys{K(Qt::Key_Home), K(Qt::Key_Right, Qt::ShiftModifier), K(Qt::Key_Right)} << "ABC" << 1
            << "";
        QTest::newRow("left ends a selection at its start")
            << "ABC" << TKeys{K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_Left)}
            << "ABC" << 1 << "";
        QTest::newRow("typing replaces the selection, in capitals")
            << "ABC" << TKeys{K(Qt::Key_A, Qt::ControlModifier), T("x|y")} << "X|Y" << 3 << "";
        QTest::newRow("typing goes back in one step")
            << "" << TKeys{T("abc"), K(Qt::Key_Z, Qt::ControlModifier)} << "" << 0 << "";
        QTest::newRow("and comes again")
            << "" << TKeys{T("abc"), K(Qt::Key_Z, Qt::ControlModifier), K(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier)}
            << "ABC" << 3 << "";
        // Trace: "ab" gives AB with the caret at 2, Left moves it to 1, c gives ACB, and undo
        // takes back only the c, leaving AB with the caret at 1.
        QTest::newRow("a move between typing makes two steps")
            << "" << TKeys{T("ab"), K(Qt::Key_Left), T("c"), K(Qt::Key_Z, Qt::ControlModifier)} << "AB" << 1 << "";
        // From the end (7), the first Ctrl+Left stops at 5 before CD and the second at 3 before
        // the ampersand, so a sign counts as a stop like a word.
        QTest::newRow("ctrl+left by words and signs")
            << "AB & CD" << TKeys{K(Qt::Key_Left, Qt::ControlModifier), K(Qt::Key_Left, Qt::ControlModifier)} << "AB & CD"
            << 3 << "";
        // Only CD goes: the ampersand ends the word, so the caret lands at 3.
        QTest::newRow("ctrl+backspace deletes a word") << "AB&CD" << TKeys{K(Qt::Key_Backspace, Qt::ControlModifier)}
                                                        << "AB&" << 3 << "";
        QTest::newRow("delete after the caret") << "ABC" << TKeys{K(Qt::Key_Home), K(Qt::Key_Delete)} << "BC" << 0 << "";
        // The emoji is two UTF-16 code units; one Backspace removes both and leaves the caret at
        // 1, not between them.
        QTest::newRow("backspace takes a character outside the BMP whole")
            << QStringLiteral("A\U0001F600") << TKeys{K(Qt::Key_Backspace)} << "A" << 1 << "";
        // Trace: two Shift+Left select BC (1 to 3), Ctrl+X leaves A with the caret at 1, Home
        // moves it to 0, and the paste gives BCA with the caret at 2.
        QTest::newRow("cut, then paste back")
            << "ABC"
            << TKeys{K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_Left, Qt::ShiftModifier), K(Qt::Key_X, Qt::ControlModifier),
                     K(Qt::Key_Home), K(Qt::Key_V, Qt::ControlModifier)}
            << "BCA" << 2 << "";
        QTest::newRow("up, down and enter change nothing")
            << "ABC" << TKeys{K(Qt::Key_Up), K(Qt::Key_Down), K(Qt::Key_Return)} << "ABC" << 3 << "";
    }

    // setText puts the caret at the end of start, which each row's expected cursor counts from.
    void keys()
    {
        QFETCH(QString, start);
        QFETCH(TKeys, keys);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, selected);
        FBox->setText(start);
        Press(keys);
        QCOMPARE(FBox->text(), text);
        QCOMPARE(FBox->cursorPosition(), cursor);
        QCOMPARE(FBox->selectedText(), selected);
    }

    void mouse()
    {
        FBox->setText(QStringLiteral("AB&CDE|F"));
        const int y = FBox->height() / 2;
        // The +1 puts the click just right of the caret's line, so the nearest boundary is the
        // wanted position.
        QTest::mouseClick(FBox.get(), Qt::LeftButton, {}, QPoint(CaretX(3) + 1, y));
        QCOMPARE(FBox->cursorPosition(), 3);
        // Shift-click extends from 3 to 6, over C, D and E.
        QTest::mouseClick(FBox.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(CaretX(6) + 1, y));
        QCOMPARE(FBox->selectedText(), QStringLiteral("CDE"));
        // A double-click inside AB selects AB alone, as the ampersand stops the word.
        QTest::mouseDClick(FBox.get(), Qt::LeftButton, {}, QPoint(CaretX(1) + 1, y));
        QCOMPARE(FBox->selectedText(), QStringLiteral("AB"));
        // Position 7 is between the bar and F; dragging back to 2 selects the characters 2 to 6,
        // "&CDE|".
        QTest::mousePress(FBox.get(), Qt::LeftButton, {}, QPoint(CaretX(7) + 1, y));
        // A drag: a move with the button held, as the platform sends it.
        const QPointF to(CaretX(2) + 1, y);
        // The move carries LeftButton in its held-buttons state with no button of its own, which
        // is what makes the box treat it as a drag.
        QMouseEvent drag(QEvent::MouseMove, to, FBox->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(FBox.get(), &drag);
        QTest::mouseRelease(FBox.get(), Qt::LeftButton, {}, to.toPoint());
        QCOMPARE(FBox->selectedText(), QStringLiteral("&CDE|"));
    }

    // The same items, texts (in the application's language) and shortcuts as a QLineEdit's menu.
    void contextMenuIsALineEdits()
    {
        FBox->setText(QStringLiteral("AB"));
        // Selecting A enables Cut, Copy and Delete in both menus, so their enabled states are
        // compared too.
        FBox->setSelection(0, 1);
        QLineEdit reference;
        reference.setText(QStringLiteral("AB"));
        reference.setSelection(0, 1);
        // The caller owns the returned menus; the unique pointers delete them.
        std::unique_ptr<QMenu> ours(FBox->createStandardContextMenu());
        std::unique_ptr<QMenu> theirs(reference.createStandardContextMenu());
        auto items = [](const QMenu& menu) {
            QStringList texts;
            for (const QAction* action : menu.actions())
                texts << (action->isSeparator() ? QStringLiteral("-")
                                                : action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)")));
            return texts;
        };
        QCOMPARE(items(*ours), items(*theirs));
    }

    void megabytesStayInView()
    {
        QString text;
        // Trace: 272728 pieces of 11 characters make 3,000,008 characters; chopping the trailing
        // bar leaves 3,000,007.
        while (text.size() < 3'000'000)
            text += QStringLiteral("(A&B|C^!D)|");
        text.chop(1);
        QSignalSpy changes(FBox.get(), &TExpressionEdit::textChanged);
        FBox->setText(text);
        // One textChanged for the whole text, not one per piece.
        QCOMPARE(changes.size(), 1);
        const QRect box = FBox->contentsRect();
        // The caret at the end of the text stands inside the box, and so at its start again.
        const int atEnd = FBox->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        // After setText the caret sits at the end, which must have scrolled into the right half of
        // the box.
        QVERIFY2(atEnd > box.width() / 2 && atEnd < box.right(), qPrintable(QString::number(atEnd)));
        QTest::keyClick(FBox.get(), Qt::Key_Home);
        // Home scrolls back, so the caret stands within 8 pixels of the left edge.
        QVERIFY(FBox->inputMethodQuery(Qt::ImCursorRectangle).toRect().x() < 8);
        QTest::keyClick(FBox.get(), Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(FBox->selectedText().size(), text.size());
        QTest::keyClick(FBox.get(), Qt::Key_Delete);
        QVERIFY(FBox->text().isEmpty());
        // A single undo brings back all three million characters.
        QTest::keyClick(FBox.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(FBox->text(), text);
        // The image is discarded; painting the scrolled megabyte text is itself the check.
        FBox->grab();
    }
};

int main(int argc, char** argv)
{
    // The tests run under the program's own application object, not a plain QApplication, so the
    // menu texts come in the application's language.
    TKestravinApplication application(argc, argv);
    TExpressionEditTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExpressionEditTest.moc"

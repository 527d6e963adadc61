// The main window driven as a user drives it, on the offscreen platform: real
// widgets, real message boxes (closed by the test once it has read them), the
// platform's clipboard.
#include "widgets/ExpressionEdit.h"
#include "main/ImageList.h"
#include "app/KestravinApplication.h"
#include "widgets/StringGrid.h"
#include "export/TableFileWriter.h"
#include "table/TruthTable.h"
#include "main/TruthTableModel.h"
#include "WhenModal.h"
#include "main/frmKestravinMain.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// The information text a passed check shows; the check tests and the malformed-number test expect
// exactly this text.
const QString PassedMessage = QStringLiteral("Ошибок в выражении не обнаружено");

// What a message box showed, and the state of the expression box while it was open.
struct TShownBox {
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    // The number of buttons, except that Poll sets it to -1 when the box's standard buttons are
    // anything other than Ok alone.
    int Buttons = 0;
    // True only for application modality; a window-modal box counts as not modal.
    bool Modal = false;
    // Read from the expression box while the box is open, so a test can tell the selection shown
    // during the box from the one left after it closes.
    bool HadSelection = false;
    // The caret at the moment the box was seen, in UTF-16 units, before any change the window
    // makes after the box closes.
    int CursorPosition = -1;
    // Filled in the order QMessageBox::buttons() returns them.
    QStringList ButtonTexts;
};

// Reads and closes every message box that opens while it lives.
class TBoxCloser : public QObject {
public:
    // The 5 ms timer also fires inside the nested event loop of a modal box's exec, which is how a
    // box that blocks the test is read and closed.
    explicit TBoxCloser(const TExpressionEdit* probe) : FProbe(probe)
    {
        connect(&FTimer, &QTimer::timeout, this, &TBoxCloser::Poll);
        FTimer.start(5);
    }

    // Appended in the order the boxes were seen; FreshBoxes empties it so that each test counts
    // only its own boxes.
    QVector<TShownBox> Boxes;
    // The button pressed in a box without OK (a question).
    QMessageBox::StandardButton Answer = QMessageBox::No;

private:
    void Poll()
    {
        // Only the active modal widget is looked at, so a non-modal box or any other kind of modal
        // dialog is left alone.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        TShownBox shown;
        shown.Text = box->text();
        shown.Caption = box->windowTitle();
        shown.Icon = box->icon();
        shown.Buttons = static_cast<int>(box->buttons().size());
        shown.Modal = box->windowModality() == Qt::ApplicationModal;
        shown.HadSelection = FProbe->hasSelectedText();
        shown.CursorPosition = int(FProbe->cursorPosition());
        // Any box whose buttons are not Ok alone, such as a question, is marked -1 here,
        // overriding the count set above.
        if (box->standardButtons() != QMessageBox::Ok)
            shown.Buttons = -1;
        for (QAbstractButton* button : box->buttons())
            shown.ButtonTexts << button->text();
        Boxes.push_back(shown);
        // A box with Ok is acknowledged; any other box is answered with Answer, which is No unless
        // a test changes it.
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->button(Answer)->click();
    }

    // Points at the window's expression box and is not owned; the closer has to be destroyed
    // before that window is.
    const TExpressionEdit* FProbe;
    QTimer FTimer;
};

// An object whose event handler throws, to reach the application's notify().
class TThrowingObject : public QObject {
public:
    // Only a User event throws, so the exception escapes from event handling into the
    // application's notify.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("out of order");
        return QObject::event(event);
    }
};

// Returns the 26 capitals joined by '&', "A&B&…&Z", 51 characters: a conjunction of 26 variables.
QString Letters26()
{
    QString text;
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c != 'A')
            text += QLatin1Char('&');
        text += QLatin1Char(c);
    }
    return text;
}

// About `bytes` of text: term repeated, joined by |, over the letters term holds.
QString Repeated(const QString& term, qsizetype bytes)
{
    // Starts with one copy of term and adds "|term" until the size reaches bytes, so it can
    // overshoot by up to term.size(); for term "AB" and 6, it gives "AB", then "AB|AB" (5), then
    // "AB|AB|AB" (8).
    QString text = term;
    // Reserved ahead, so text of several megabytes grows without repeated reallocation.
    text.reserve(bytes + term.size() + 1);
    while (text.size() < bytes)
        text += QLatin1Char('|') + term;
    return text;
}

// The grid's rows, each as its cells joined without a separator.
QStringList GridRows(const TStringGrid* grid)
{
    QStringList rows;
    for (int row = 0; row < grid->RowCount(); ++row) {
        QString line;
        for (int column = 0; column < grid->ColCount(); ++column)
            line += (column ? QStringLiteral("|") : QString()) + grid->Cells(column, row);
        rows << line;
    }
    return rows;
}

QStringList HeaderAndRows(const QString& header, const QStringList& rows)
{
    // Prepends header to rows, for data rows too long to write as one list.
    return QStringList{header} + rows;
}

}  // namespace

class TMainWindowTest : public QObject {
    Q_OBJECT

private:
    // Created and shown in init, destroyed in cleanup, so no test sees another test's window.
    std::unique_ptr<TfrmMain> W;
    // Closes every box, so that a box no test expects cannot hang the run.
    std::unique_ptr<TBoxCloser> FBoxes;

    // Clears the record and returns it, so each assertion on box counts covers only the boxes from
    // this point on.
    TBoxCloser& FreshBoxes()
    {
        FBoxes->Boxes.clear();
        return *FBoxes;
    }

    // Key by key, any character; a tab, which would move the focus, is inserted.
    static void KeyClicks(QWidget* widget, const QString& text)
    {
        // Walks code points, so a character outside the BMP is sent as a single key event whose
        // text holds both UTF-16 units.
        for (const char32_t c : text.toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            // A tab sent as a key would move the focus, so it goes into the box through insert;
            // widget is expected to be the expression box.
            if (c == U'\t') {
                qobject_cast<TExpressionEdit*>(widget)->insert(character);
                continue;
            }
            // The key code is the character's capital within the BMP and Key_unknown beyond it;
            // the text of the event carries the actual character either way.
            const char32_t key = c <= 0xFFFF ? QChar::toUpper(c) : char32_t(Qt::Key_unknown);
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(key), character, Qt::NoModifier);
        }
    }

    void Type(const QString& text)
    {
        // Cleared first, so the box holds exactly the typed text and no leftovers.
        W->edExpression->clear();
        KeyClicks(W->edExpression, text);
    }

    // Acts on the progress dialog once it is up, within 20 s.
    static void WhenProgressShows(std::function<void(QProgressDialog*)> action)
    {
        // The timer and the elapsed clock live on the heap because the lambda outlives this call;
        // the lambda frees them once it is done.
        auto* timer = new QTimer;
        auto* waited = new QElapsedTimer;
        waited->start();
        timer->setInterval(10);
        // Polls every 10 ms: the action runs once, on the first visible progress dialog, and after
        // 20 s the poll stops without running it.
        QObject::connect(timer, &QTimer::timeout, [timer, waited, action] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress && progress->isVisible()) {
                action(progress);
            } else if (waited->elapsed() < 20000) {
                return;
            }
            timer->stop();
            // deleteLater, because this lambda is running from the timer's own timeout signal.
            timer->deleteLater();
            delete waited;
        });
        timer->start();
    }

    // Types text and builds its table through the button face.
    void Build(const QString& text)
    {
        Type(text);
        // The same off-centre click as in the fixture: on the button face, away from its drop-down
        // arrow.
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
    }

    // The expression box's selection as (start, length) in UTF-16 units, or the caret as (caret, 0).
    QPair<int, int> Selection() const
    {
        const TExpressionEdit* box = W->edExpression;
        // Reports (caret, 0) when nothing is selected, so one comparison covers both the
        // rejected-character and the syntax-fault cases.
        return box->hasSelectedText() ? qMakePair(int(box->selectionStart()), int(box->selectionLength()))
                                      : qMakePair(int(box->cursorPosition()), 0);
    }

private slots:
    void init()
    {
        // Cleared so that a copy test sees only what this window put on the clipboard.
        QGuiApplication::clipboard()->clear();
        W = std::make_unique<TfrmMain>();
        W->show();
        W->activateWindow();
        // Waits for activation, since the focus checks and key events need the window to be
        // active.
        QVERIFY(QTest::qWaitForWindowActive(W.get()));
        // Created after the window because it reads the window's expression box.
        FBoxes = std::make_unique<TBoxCloser>(W->edExpression);
    }

    void cleanup()
    {
        // The closer goes first: its timer must stop before the expression box it reads is
        // destroyed with the window.
        FBoxes.reset();
        W.reset();
    }

    void startState()
    {
        QCOMPARE(W->windowTitle(), QStringLiteral("Kestravin"));
        QCOMPARE(W->objectName(), QStringLiteral("frmMain"));
        QCOMPARE(QApplication::focusWidget(), W->edExpression);
        QVERIFY(W->edExpression->text().isEmpty());
        // Before any calculation the grid is 10 × 10, empty, with every column 20 pixels wide.
        QCOMPARE(W->strgTable->ColCount(), 10);
        QCOMPARE(W->strgTable->RowCount(), 10);
        for (int column = 0; column < 10; ++column) {
            QCOMPARE(W->strgTable->ColWidths(column), 20);
            for (int row = 0; row < 10; ++row)
                QVERIFY(W->strgTable->Cells(column, row).isEmpty());
        }
        QVERIFY(W->TrueFalseCalculate->isChecked());
        QVERIFY(!W->OneZeroCalculate->isChecked());
        QVERIFY(W->TabSep->isChecked());
        QVERIFY(!W->CommaSep->isChecked());
        const QList<QAction*> calculateItems = W->CalculateMenu->actions();
        // Two glyph choices, a separator and three syntax choices, in that order.
        QCOMPARE(calculateItems.size(), 6);
        QCOMPARE(calculateItems.mid(0, 2), (QList<QAction*>{W->TrueFalseCalculate, W->OneZeroCalculate}));
        QVERIFY(calculateItems[2]->isSeparator());
        QCOMPARE(calculateItems.mid(3), (QList<QAction*>{W->KestravinSyntax, W->TextbookSyntax, W->ExamSyntax}));
        QCOMPARE(W->KestravinSyntax->text(), QStringLiteral("Язык Kestravin"));
        QCOMPARE(W->TextbookSyntax->text(), QStringLiteral("Учебная запись"));
        QCOMPARE(W->ExamSyntax->text(), QStringLiteral("Запись ЕГЭ"));
        QVERIFY(W->KestravinSyntax->isChecked());
        QVERIFY(!W->TextbookSyntax->isChecked());
        const QList<QAction*> copyItems = W->CopyMenu->actions();
        QCOMPARE(copyItems.size(), 4);
        QCOMPARE(copyItems.mid(0, 2), (QList<QAction*>{W->TabSep, W->CommaSep}));
        QVERIFY(copyItems[2]->isSeparator());
        QCOMPARE(copyItems[3], W->SaveToFile);
        QCOMPARE(W->SaveToFile->text(), QStringLiteral("Сохранить в файл…"));
        QCOMPARE(W->SaveToFile->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QVERIFY(W->actions().contains(W->SaveToFile));
        // No table has been built yet, so saving is off.
        QVERIFY(!W->SaveToFile->isEnabled());
        QCOMPARE(W->TrueFalseCalculate->text(), QStringLiteral("Результат - И/Л"));
        QCOMPARE(W->OneZeroCalculate->text(), QStringLiteral("Результат - 1/0"));
        QCOMPARE(W->TabSep->text(), QStringLiteral("Разделитель - табуляция"));
        QCOMPARE(W->CommaSep->text(), QStringLiteral("Разделить - запятая"));
        QCOMPARE(W->imgMain->Count(), 10);
        QVERIFY(!W->tlbMain->isMovable());
        QCOMPARE(W->lblExpr->text(), QStringLiteral("&Выражение"));
        QCOMPARE(W->lblExpr->buddy(), W->edExpression);
        // Looks only at the first direct child widget found and checks it is not a status bar.
        QVERIFY(!W->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly)->inherits("QStatusBar"));
    }

    void toolButtons_data()
    {
        // dropDown marks the buttons whose arrow opens a menu; enabled is the state before
        // anything is typed or built.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("dropDown");
        // Calculate and Check start disabled because the expression box is empty; Copy starts
        // disabled because there is no table.
        QTest::newRow("calculate") << "btnCalculate" << "Вычислить" << false << true;
        QTest::newRow("check") << "btnCheck" << "Проверить выражение" << false << false;
        QTest::newRow("copy") << "btnCopy" << "Скопировать таблицу в буфер обмена" << false << true;
        QTest::newRow("analysis") << "btnAnalysis" << "Анализ функции (Ctrl+Shift+A)" << true << false;
        QTest::newRow("about") << "btnAbout" << "О программе..." << true << false;
        QTest::newRow("help") << "btnHelp" << "Справка" << true << false;
        QTest::newRow("exit") << "btnExit" << "Выход" << true << false;
    }

    void toolButtons()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        QFETCH(bool, dropDown);
        auto* button = W->findChild<QToolButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), W->tlbMain);
        QCOMPARE(button->toolTip(), hint);
        QCOMPARE(button->isEnabled(), enabled);
        QVERIFY(button->autoRaise());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(button->height(), 23);
        QCOMPARE(button->popupMode() == QToolButton::MenuButtonPopup, dropDown);
        // A menu button needs room for its arrow, so it is wider than the plain 23 pixels.
        if (dropDown)
            QVERIFY(button->width() > 23);
        else
            QCOMPARE(button->width(), 23);
    }

    void toolBarOrder()
    {
        // Left to right as the buttons stand, separators 8 pixels wide between the groups.
        const QList<QWidget*> expected = {
            W->btnCalculate, W->btnCheck,
            W->tlbMain->widgetForAction(W->ToolButton1), W->btnCopy,
            W->tlbMain->widgetForAction(W->ToolButton2), W->btnAnalysis,
            W->tlbMain->widgetForAction(W->ToolButton5), W->btnAbout, W->btnHelp,
            W->tlbMain->widgetForAction(W->ToolButton4), W->btnExit,
        };
        // Strictly increasing x positions; a failure message reports the index of the first widget
        // out of order.
        for (int i = 1; i < expected.size(); ++i)
            QVERIFY2(expected[i - 1]->x() < expected[i]->x(), qPrintable(QString::number(i)));
        for (QAction* separator : {W->ToolButton1, W->ToolButton2, W->ToolButton5, W->ToolButton4})
            QCOMPARE(W->tlbMain->widgetForAction(separator)->width(), 8);
    }

    void layoutFollowsTheWindow()
    {
        // The layout area inside the 2-pixel border: 297 x 245 at first.
        QCOMPARE(W->size(), QSize(301, 249));
        // The window is 301 × 249: grid right edge 2 + 297 = 299 = 301 − 2 and bottom 55 + 192 =
        // 247 = 249 − 2, inside the border.
        QCOMPARE(W->tlbMain->geometry().topLeft(), QPoint(2, 2));
        const QRect label = W->lblExpr->geometry();
        QCOMPARE(label.topLeft(), QPoint(3, 33));
        QVERIFY(label.width() >= W->lblExpr->fontMetrics().horizontalAdvance(QStringLiteral("Выражение")));
        QVERIFY(label.right() < W->edExpression->x());
        QCOMPARE(W->edExpression->geometry(), QRect(68, 29, 230, 21));
        QCOMPARE(W->strgTable->geometry(), QRect(2, 55, 297, 192));

        // 200 pixels wider and taller: the expression box grows from 230 to 430, the grid to 497 ×
        // 392, and the label does not move.
        W->resize(501, 449);
        QCOMPARE(W->lblExpr->geometry(), label);
        QCOMPARE(W->edExpression->geometry(), QRect(68, 29, 430, 21));
        QCOMPARE(W->strgTable->geometry(), QRect(2, 55, 497, 392));

        // The window refuses to shrink below its minimum, which must be positive and at most 175 ×
        // 272.
        W->resize(10, 10);
        QVERIFY(W->width() >= W->minimumWidth() && W->height() >= W->minimumHeight());
        QVERIFY(W->minimumWidth() > 0 && W->minimumWidth() <= 175);
        QVERIFY(W->minimumHeight() > 0 && W->minimumHeight() <= 272);
    }

    void tabOrderAndMnemonic()
    {
        // Tab goes from the expression box straight to the grid.
        QCOMPARE(W->edExpression->nextInFocusChain(), W->strgTable);
        W->strgTable->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), W->strgTable);
        // Alt with the label's mnemonic character, sent to the window, moves the focus to the
        // label's buddy.
        QTest::sendKeyEvent(QTest::Click, W.get(), Qt::Key(0x0412), QStringLiteral("в"), Qt::AltModifier);  // Alt+В
        QTRY_COMPARE(QApplication::focusWidget(), W->edExpression);
    }

    void typingGivesCapitals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("all lower") << "a&!b" << "A&!B";
        QTest::newRow("mixed case") << "aB|c" << "AB|C";
        QTest::newRow("cyrillic") << "аж" << "АЖ";
        QTest::newRow("digits and signs stay") << "x=1-2" << "X=1-2";
        // Capitalising ß would give two letters; it is kept as one, so caret and length still
        // match the typed character count.
        QTest::newRow("sharp s stays one character") << "aß" << "Aß";
    }

    void typingGivesCapitals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Type(typed);
        QCOMPARE(W->edExpression->text(), shown);
        // The caret ends after the last character, which holds only while each typed character
        // stays a single character.
        QCOMPARE(W->edExpression->cursorPosition(), shown.size());
    }

    void typingInTheMiddleKeepsTheCaret()
    {
        Type(QStringLiteral("ab"));
        QTest::keyClick(W->edExpression, Qt::Key_Home);
        QTest::keyClick(W->edExpression, Qt::Key_Right);
        KeyClicks(W->edExpression, QStringLiteral("&"));
        KeyClicks(W->edExpression, QStringLiteral("c"));
        // "AB" with the caret after "A": "&" then "C" go in before "B", and the caret follows them
        // to position 3.
        QCOMPARE(W->edExpression->text(), QStringLiteral("A&CB"));
        QCOMPARE(W->edExpression->cursorPosition(), 3);
    }

    void pastingGivesCapitals()
    {
        Type(QStringLiteral("z|"));
        QGuiApplication::clipboard()->setText(QStringLiteral("a&(bя)"));
        QTest::keySequence(W->edExpression, QKeySequence::Paste);
        // The pasted text is capitalised as typing is, and the caret stands at its end, after all
        // 8 characters.
        QCOMPARE(W->edExpression->text(), QStringLiteral("Z|A&(BЯ)"));
        QCOMPARE(W->edExpression->cursorPosition(), 8);
    }

    void enablingRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        // Only an empty box disables Calculate and Check; blanks or characters the parser rejects
        // still enable them.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << true;
        QTest::newRow("a letter") << "a" << true;
        QTest::newRow("rejected characters") << "12" << true;
    }

    void enablingRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        // Built first, so that Copy is enabled and the grid holds a table for the check below.
        Build(QStringLiteral("p"));
        QVERIFY(W->btnCopy->isEnabled());
        Type(text);
        QCOMPARE(W->btnCalculate->isEnabled(), enabled);
        QCOMPARE(W->btnCheck->isEnabled(), enabled);
        QVERIFY(!W->btnCopy->isEnabled());
        // Editing disables Copy, but the old table stays on screen.
        QCOMPARE(W->strgTable->Cells(0, 0), QStringLiteral("P"));  // the old table stays
    }

    void anyEditDisablesCopy()
    {
        Build(QStringLiteral("a"));
        QVERIFY(W->btnCopy->isEnabled());
        QTest::keyClick(W->edExpression, Qt::Key_Backspace);
        // The text ends up identical, yet Copy stays off: any edit counts, not a changed text.
        KeyClicks(W->edExpression, QStringLiteral("a"));  // the same text again
        QCOMPARE(W->edExpression->text(), QStringLiteral("A"));
        QVERIFY(!W->btnCopy->isEnabled());
        QCOMPARE(GridRows(W->strgTable), (QStringList{"A|A", "Л|Л", "И|И"}));
    }

    void calculateBuildsTheTable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one variable") << "a" << false << QStringList{"A|A", "Л|Л", "И|И"};
        QTest::newRow("negation") << "!a" << false << QStringList{"A|!A", "Л|И", "И|Л"};
        QTest::newRow("letters") << "a&!b" << false
                                 << QStringList{"A|B|A&!B", "Л|Л|Л", "Л|И|Л", "И|Л|И", "И|И|Л"};
        QTest::newRow("digits") << "a&!b" << true << QStringList{"A|B|A&!B", "0|0|0", "0|1|0", "1|0|1", "1|1|0"};
        // Columns follow the alphabet whatever the order in the expression, and & binds before ^:
        // row A=0, B=1, C=0 gives 1 ^ (0 & 0) = 1, where (1 ^ 0) & 0 would be 0.
        QTest::newRow("alphabetical columns, & before ^")
            << "b^c&a" << true
            << HeaderAndRows("A|B|C|B^C&A", {"0|0|0|0", "0|0|1|0", "0|1|0|1", "0|1|1|1", "1|0|0|0", "1|0|1|1",
                                             "1|1|0|1", "1|1|1|0"});
        // A letter used several times still gets a single column.
        QTest::newRow("one column per letter") << "a&a|a" << true << QStringList{"A|A&A|A", "0|0", "1|1"};
        // Two letters with no operator between them: each gets its column, and the result column
        // the data expects equals A's.
        QTest::newRow("two letters side by side") << "ab" << true
                                                  << QStringList{"A|B|AB", "0|0|0", "0|1|0", "1|0|1", "1|1|1"};
        // The header shows the expression as typed, blanks included.
        QTest::newRow("spaces stay in the header") << "a | b" << true
                                                   << QStringList{"A|B|A | B", "0|0|0", "0|1|1", "1|0|1", "1|1|1"};
    }

    void calculateBuildsTheTable()
    {
        QFETCH(QString, typed);
        QFETCH(bool, digits);
        QFETCH(QStringList, rows);
        if (digits)
            W->OneZeroCalculate->setChecked(true);
        TBoxCloser& boxes = FreshBoxes();
        Build(typed);
        QVERIFY(boxes.Boxes.isEmpty());
        QCOMPARE(GridRows(W->strgTable), rows);
        QVERIFY(W->btnCopy->isEnabled());
        // Every variable column is 20 pixels; the result column takes the expression's text width
        // plus 1 plus 12.
        const int n = W->strgTable->ColCount() - 1;
        for (int column = 0; column < n; ++column)
            QCOMPARE(W->strgTable->ColWidths(column), 20);
        const QString text = W->edExpression->text();
        QCOMPARE(W->strgTable->ColWidths(n), W->strgTable->fontMetrics().horizontalAdvance(text) + 1 + 12);
    }

    void fewerVariablesShrinkTheGridAndResetWidths()
    {
        // Shrinking from three variables to one leaves 2 columns and 3 rows; growing again gives 4
        // × 9.
        Build(QStringLiteral("a|b|c"));
        Build(QStringLiteral("a"));
        QCOMPARE(W->strgTable->ColCount(), 2);
        QCOMPARE(W->strgTable->RowCount(), 3);
        Build(QStringLiteral("a&b&c"));
        QCOMPARE(W->strgTable->ColCount(), 4);
        QCOMPARE(W->strgTable->RowCount(), 9);
        // Column 1 held the wider result column of "a" and is set back to 20 when it becomes a
        // variable column.
        QCOMPARE(W->strgTable->ColWidths(1), 20);  // the old result column
        QCOMPARE(W->strgTable->ColWidths(2), 20);
        QVERIFY(W->strgTable->ColWidths(3) > 20);
    }

    void calculateFaults_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("rejected");
        // Positions in the messages count characters; selStart and selLength count UTF-16 units.
        QTest::addColumn<int>("selStart");   // UTF-16 units
        QTest::addColumn<int>("selLength");
        QTest::newRow("assignment") << "a=1" << "Недопустимый символ в позиции 2." << true << 1 << 1;
        QTest::newRow("first of two") << "a&1|2" << "Недопустимый символ в позиции 3." << true << 2 << 1;
        QTest::newRow("cyrillic letter") << "a&б" << "Недопустимый символ в позиции 3." << true << 2 << 1;
        QTest::newRow("tab") << "a\tb" << "Недопустимый символ в позиции 2." << true << 1 << 1;
        // The emoji is the second character, hence position 2 in the message, but it spans two
        // UTF-16 units, so the selection is (1, 2).
        QTest::newRow("after a character outside the BMP")
            << QStringLiteral("a\U0001F600&") << "Недопустимый символ в позиции 2." << true << 1 << 2;
        // A syntax fault selects nothing; the caret stands at the message's position, which here
        // is the end of "a&".
        QTest::newRow("dangling operator") << "a&" << "Ошибка синтаксиса в позиции 2" << false << 2 << 0;
        QTest::newRow("no letter") << "  ()" << "Ошибка синтаксиса в позиции 4" << false << 4 << 0;
    }

    void calculateFaults()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, rejected);
        QFETCH(int, selStart);
        QFETCH(int, selLength);

        // A two-variable table first, so the test can check that the grid and its result column
        // width survive the fault.
        Build(QStringLiteral("k|m"));
        const QStringList table = GridRows(W->strgTable);
        const int resultWidth = W->strgTable->ColWidths(2);
        Type(typed);
        // The caret is moved to the end, so the value recorded while the box is open can be told
        // apart from the fault's position.
        QTest::keyClick(W->edExpression, Qt::Key_End);
        const int caretBefore = int(W->edExpression->cursorPosition());

        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QCOMPARE(boxes.Boxes.size(), 1);
        const TShownBox& box = boxes.Boxes.front();
        QCOMPARE(box.Text, message);
        QCOMPARE(box.Caption, QStringLiteral("Kestravin"));
        QCOMPARE(box.Icon, QMessageBox::Critical);
        QCOMPARE(box.Buttons, 1);
        QVERIFY(box.Modal);
        // A rejected character is selected once the box is closed; for a
        // syntax fault the caret stands at its place while the box is open.
        QVERIFY(!box.HadSelection);
        // For a rejected character the caret is untouched while the box is open and the selection
        // is applied after it closes; a syntax fault has already moved the caret.
        QCOMPARE(box.CursorPosition, rejected ? caretBefore : selStart);
        QCOMPARE(Selection(), qMakePair(selStart, selLength));

        // A failed calculation leaves the old table, its column widths and the disabled Copy as
        // they were.
        QCOMPARE(GridRows(W->strgTable), table);
        QCOMPARE(W->strgTable->ColWidths(2), resultWidth);
        QVERIFY(!W->btnCopy->isEnabled());
    }

    void check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("caret");  // UTF-16 units; -1: untouched
        QTest::newRow("good") << "a&!b" << PassedMessage << -1;
        // Checking accepts these though Calculate refuses some of them.
        QTest::newRow("assignment") << "a=b" << PassedMessage << -1;
        QTest::newRow("number") << "12" << PassedMessage << -1;
        QTest::newRow("negation") << "-a" << PassedMessage << -1;
        QTest::newRow("dangling operator") << "a&" << "Ошибка синтаксиса в позиции 2" << 2;
        // Blanks only get their own message, with the caret at the end of the three blanks.
        QTest::newRow("blanks only") << "   " << "Выражение отсутствует!" << 3;
        // Position 4 counts characters, but the caret is 5 in UTF-16 units because the emoji
        // before it takes two.
        QTest::newRow("after a character outside the BMP")
            << QStringLiteral("a\U0001F600b&") << "Ошибка синтаксиса в позиции 4" << 5;
    }

    void check()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, caret);

        Build(QStringLiteral("k"));
        const QStringList table = GridRows(W->strgTable);
        Type(typed);
        // The caret is put at 0, which is where it stays after a passed check.
        QTest::keyClick(W->edExpression, Qt::Key_Home);

        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCheck, Qt::LeftButton);
        QCOMPARE(boxes.Boxes.size(), 1);
        const TShownBox& box = boxes.Boxes.front();
        QCOMPARE(box.Text, message);
        QCOMPARE(box.Caption, QStringLiteral("Kestravin"));
        QCOMPARE(box.Icon, caret < 0 ? QMessageBox::Information : QMessageBox::Critical);
        QCOMPARE(box.Buttons, 1);
        QVERIFY(box.Modal);
        QCOMPARE(box.CursorPosition, caret < 0 ? 0 : caret);
        QCOMPARE(Selection(), qMakePair(caret < 0 ? 0 : caret, 0));

        QCOMPARE(GridRows(W->strgTable), table);
        // A check, passed or failed, changes neither the table nor the buttons except that Copy
        // stays off after the edit.
        QVERIFY(W->btnCalculate->isEnabled());
        QVERIFY(W->btnCheck->isEnabled());
        QVERIFY(!W->btnCopy->isEnabled());
    }

    void malformedNumberReachesTheApplicationHandler_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letter in a number") << "12x" << "'12X' is not a valid integer value";
        // Eleven digits, too large to convert, give the same kind of message as a malformed
        // number.
        QTest::newRow("too large") << "a|99999999999" << "'99999999999' is not a valid integer value";
        QTest::newRow("point") << "1.5" << "'1.5' is not a valid integer value";
    }

    void malformedNumberReachesTheApplicationHandler()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Type(typed);
        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCheck, Qt::LeftButton);
        QCOMPARE(boxes.Boxes.size(), 1);
        // The text comes from the conversion's own exception, with the number as capitalised in
        // the box.
        QCOMPARE(boxes.Boxes[0].Text, message);
        QCOMPARE(boxes.Boxes[0].Caption, QStringLiteral("Kestravin"));
        QCOMPARE(boxes.Boxes[0].Icon, QMessageBox::Critical);

        // The window goes on working.
        Type(QStringLiteral("a"));
        // After the handler's box the window still checks normally: a second box, the pass
        // message.
        QTest::mouseClick(W->btnCheck, Qt::LeftButton);
        QCOMPARE(boxes.Boxes.size(), 2);
        QCOMPARE(boxes.Boxes[1].Text, PassedMessage);
    }

    void notifyShowsAnyEscapedException()
    {
        TThrowingObject target;
        QEvent event(QEvent::User);
        TBoxCloser& boxes = FreshBoxes();
        // sendEvent returns false when the handler catches the exception and shows it instead of
        // letting it go on.
        QVERIFY(!QCoreApplication::sendEvent(&target, &event));
        QCOMPARE(boxes.Boxes.size(), 1);
        QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("out of order"));
        QCOMPARE(boxes.Boxes[0].Caption, QStringLiteral("Kestravin"));
        QCOMPARE(boxes.Boxes[0].Icon, QMessageBox::Critical);
    }

    void glyphMenu()
    {
        Build(QStringLiteral("a&!b"));
        // Counts model resets, since every build of the table resets the model.
        QSignalSpy rebuilt(W->TableModel(), &QAbstractItemModel::modelReset);

        W->OneZeroCalculate->trigger();
        QVERIFY(W->OneZeroCalculate->isChecked());
        QVERIFY(!W->TrueFalseCalculate->isChecked());
        QCOMPARE(GridRows(W->strgTable), (QStringList{"A|B|A&!B", "0|0|0", "0|1|0", "1|0|1", "1|1|0"}));

        // Triggering the item already checked rebuilds again: two resets so far.
        W->OneZeroCalculate->trigger();  // the item already checked builds again
        QVERIFY(W->OneZeroCalculate->isChecked());
        QCOMPARE(rebuilt.count(), 2);

        W->TrueFalseCalculate->trigger();
        QVERIFY(W->TrueFalseCalculate->isChecked());
        QVERIFY(!W->OneZeroCalculate->isChecked());
        QCOMPARE(GridRows(W->strgTable), (QStringList{"A|B|A&!B", "Л|Л|Л", "Л|И|Л", "И|Л|И", "И|И|Л"}));
        QCOMPARE(rebuilt.count(), 3);
    }

    // The textbook notation: choosing it re-runs Calculate on the text as it
    // stands (capitals typed before change nothing), names head the columns,
    // the reading is the result's tool tip; back in the program's language
    // everything is as before.
    void textbookModeCalculatesTheTextAsTyped()
    {
        Build(QStringLiteral("¬x ∧ y → (z ≡ w)"));  // capitals: the program's language refuses it
        QCOMPARE(FreshBoxes().Boxes.size(), 0);
        QSignalSpy rebuilt(W->TableModel(), &QAbstractItemModel::modelReset);
        const QString typed = W->edExpression->text();
        QCOMPARE(typed, QStringLiteral("¬X ∧ Y → (Z ≡ W)"));

        // Choosing the notation recalculates the text exactly as it stands, capitals included: one
        // reset and an unchanged box.
        W->TextbookSyntax->trigger();
        QVERIFY(W->TextbookSyntax->isChecked());
        QVERIFY(!W->KestravinSyntax->isChecked());
        QCOMPARE(rebuilt.count(), 1);
        QCOMPARE(W->edExpression->text(), typed);
        // Variables are sorted by name: W, X, Y, Z, whatever their order in the text.
        QCOMPARE(W->TableModel()->Table()->VariableNames(), (std::vector<std::string>{"W", "X", "Y", "Z"}));
        QCOMPARE(GridRows(W->strgTable).first(), QStringLiteral("W|X|Y|Z|") + typed);
        QCOMPARE(GridRows(W->strgTable)[4], QStringLiteral("Л|Л|И|И|Л"));  // w x y z = 0011: ¬x ∧ y, but z ≢ w
        // Row 0, column 4 is the result column's header; its tool tip shows the expression with
        // its grouping spelled out.
        const QModelIndex header = W->TableModel()->index(0, 4);
        QCOMPARE(W->TableModel()->data(header, Qt::ToolTipRole).toString(),
                 QStringLiteral("Прочитано как: (¬X ∧ Y) → (Z ≡ W)"));

        // Letters keep their case now; an index's column is wide enough for it.
        Build(QStringLiteral("x₁₂x̄₂ ∨ x̄₁₂x₂"));
        QCOMPARE(W->edExpression->text(), QStringLiteral("x₁₂x̄₂ ∨ x̄₁₂x₂"));
        // x₂ comes before x₁₂: index 2 sorts ahead of index 12.
        QCOMPARE(W->TableModel()->Table()->VariableNames(), (std::vector<std::string>{"x₂", "x₁₂"}));
        const QFontMetrics metrics(W->strgTable->font());
        // The x₁₂ column is widened beyond its name, unlike the fixed 20 pixels of single letters.
        QVERIFY(W->strgTable->ColWidths(1) > metrics.horizontalAdvance(QStringLiteral("x₁₂")));
        QVERIFY(W->btnCopy->isEnabled());

        // A refusal: the message box and the caret in characters, the grid as it was.
        const QStringList before = GridRows(W->strgTable);
        // Two arrows without parentheses are refused; the message offers both groupings.
        Type(QStringLiteral("x → y → z"));
        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QCOMPARE(boxes.Boxes.size(), 1);
        QVERIFY(boxes.Boxes[0].Text.contains(QStringLiteral("(a → b) → c или a → (b → c)")));
        QCOMPARE(boxes.Boxes[0].Icon, QMessageBox::Critical);
        // The caret is counted in characters: in "x → y → z" the second arrow is at 6.
        QCOMPARE(boxes.Boxes[0].CursorPosition, 6);
        QCOMPARE(GridRows(W->strgTable), before);

        // Back to the program's language: the same text, its own verdict.
        Type(QStringLiteral("a&!b"));
        // In the textbook notation typed letters keep their lower case.
        QCOMPARE(W->edExpression->text(), QStringLiteral("a&!b"));
        W->KestravinSyntax->trigger();
        // Switching back leaves the text alone; only a new typing is capitalised.
        QCOMPARE(W->edExpression->text(), QStringLiteral("a&!b"));
        QCOMPARE(FreshBoxes().Boxes.size(), 0);
        Type(QStringLiteral("a&!b"));
        QCOMPARE(W->edExpression->text(), QStringLiteral("A&!B"));
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QCOMPARE(GridRows(W->strgTable), (QStringList{"A|B|A&!B", "Л|Л|Л", "Л|И|Л", "И|Л|И", "И|И|Л"}));
        // In the default notation the result header's tool tip is just the expression text.
        QCOMPARE(W->TableModel()->data(W->TableModel()->index(0, 2), Qt::ToolTipRole).toString(),
                 QStringLiteral("A&!B"));
    }

    void textbookCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");  // the whole message, or a part of it for a refusal
        QTest::addColumn<int>("caret");       // UTF-16 units; -1: a passed check
        QTest::newRow("formula") << "xy′ + x′y" << "Прочитано как: (x ∧ ¬y) ∨ (¬x ∧ y)" << -1;
        QTest::newRow("list") << "Σm(1, 2)" << "Прочитано как: f(x₁, x₂) = (0110)" << -1;
        // The caret stands on the second operand, at 2, after the blank.
        QTest::newRow("blank between operands") << "x y" << "напишите xy или x ∧ y" << 2;
        QTest::newRow("bar |") << "x | y" << "↑ для штриха Шеффера" << 2;
        // The letter looks like y but is Cyrillic; the caret marks it at 4.
        QTest::newRow("Cyrillic у") << "x ∧ у" << "кириллическая; в формуле нужна латинская «y»" << 4;
    }

    void textbookListIsHeadedAsCopyWritesIt()
    {
        W->TextbookSyntax->trigger();
        Type(QStringLiteral("Σm(1, 2)"));
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        // Waits for the table, then copies it through the button.
        QTRY_VERIFY(W->btnCopy->isEnabled());
        QTest::mouseClick(W->btnCopy, Qt::LeftButton);
        const QStringList copied = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        // The copied header's last column is "f", not the list as typed.
        QVERIFY2(copied.first().endsWith(QStringLiteral("\tf")), qPrintable(copied.first()));
        const QStringList shown = GridRows(W->strgTable);
        // The grid heads the column the same way: it ends with "f" and contains no Σ.
        QVERIFY2(shown.first().endsWith(QStringLiteral("f")) && !shown.first().contains(QStringLiteral("Σ")),
                 qPrintable(shown.first()));
    }

    void textbookCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, caret);
        W->TextbookSyntax->trigger();
        Type(typed);
        QTest::keyClick(W->edExpression, Qt::Key_Home);
        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCheck, Qt::LeftButton);
        QCOMPARE(boxes.Boxes.size(), 1);
        const TShownBox& box = boxes.Boxes.front();
        // A passed check must match the whole text; a refusal only needs to contain the part given
        // and put the caret there.
        if (caret < 0) {
            QCOMPARE(box.Text, message);
            QCOMPARE(box.Icon, QMessageBox::Information);
        } else {
            QVERIFY2(box.Text.contains(message), qPrintable(box.Text));
            QCOMPARE(box.Icon, QMessageBox::Critical);
            QCOMPARE(box.CursorPosition, caret);
        }
    }

    void dropDownArrowsOpenTheirMenusOnlyWhenEnabled_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("menu");
        QTest::newRow("calculate") << "btnCalculate" << "CalculateMenu";
        QTest::newRow("copy") << "btnCopy" << "CopyMenu";
    }

    void dropDownArrowsOpenTheirMenusOnlyWhenEnabled()
    {
        QFETCH(QString, button);
        QFETCH(QString, menu);
        auto* dropDown = W->findChild<QToolButton*>(button);
        auto* popup = W->findChild<QMenu*>(menu);
        // Four pixels from the right edge at half height: the arrow part of a menu button.
        const QPoint arrow(dropDown->width() - 4, dropDown->height() / 2);

        QWidget* opened = nullptr;
        // The 50 ms timer looks for the active popup and closes it; a menu opened by the click
        // runs its own event loop, so the timer fires inside it, and the 100 ms wait covers the
        // case where nothing opens.
        auto openedMenu = [&] {
            opened = nullptr;
            QTimer::singleShot(50, [&] {
                opened = QApplication::activePopupWidget();
                if (opened)
                    opened->close();
            });
            QTest::mouseClick(dropDown, Qt::LeftButton, {}, arrow);
            QTest::qWait(100);
            return opened;
        };

        QVERIFY(!dropDown->isEnabled());
        // A disabled button opens no menu.
        QCOMPARE(openedMenu(), nullptr);

        Build(QStringLiteral("a"));
        QVERIFY(dropDown->isEnabled());
        QSignalSpy rebuilt(W->TableModel(), &QAbstractItemModel::modelReset);
        QCOMPARE(openedMenu(), popup);
        // Opening the menu through the arrow does not rebuild the table.
        QCOMPARE(rebuilt.count(), 0);  // the arrow runs no command
    }

    void helpRunsTheHelpCommand()
    {
        TKestravinApplication* application = TKestravinApplication::Instance();
        QVector<QPair<int, qintptr>> requests;
        // Replaces the application's help handler with one that records each request and reports
        // success.
        application->OnHelp = [&](int command, qintptr data) {
            requests.push_back({command, data});
            return true;
        };
        QCOMPARE(W->btnHelp->defaultAction(), W->HelpContents1);
        QVERIFY(W->btnHelp->isEnabled());
        QTest::mouseClick(W->btnHelp, Qt::LeftButton);
        // Removed before any assertion, so a failing QCOMPARE cannot leave the hook pointing at
        // this test's local list.
        application->OnHelp = nullptr;
        // One request, with the command and data values the window passes for its contents page.
        QCOMPARE(requests, (QVector<QPair<int, qintptr>>{{11, 0}}));
        QCOMPARE(application->HelpFile(), QStringLiteral("Kestravin.hlp"));
    }

    void copy_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("digits");
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("clipboard");
        // Rows end with CR LF, cells are split by tabs or commas, and no line end follows the last
        // row.
        QTest::newRow("letters, tab")
            << "a&!b" << false << false
            << QStringLiteral("A\tB\tA&!B\r\nЛ\tЛ\tЛ\r\nЛ\tИ\tЛ\r\nИ\tЛ\tИ\r\nИ\tИ\tЛ");
        QTest::newRow("digits, comma from the menu")
            << "a&!b" << true << true << QStringLiteral("A,B,A&!B\r\n0,0,0\r\n0,1,0\r\n1,0,1\r\n1,1,0");
        QTest::newRow("one variable") << "a" << false << false << QStringLiteral("A\tA\r\nЛ\tЛ\r\nИ\tИ");
        QTest::newRow("spaces kept") << "a | b" << true << false
                                     << QStringLiteral("A\tB\tA | B\r\n0\t0\t0\r\n0\t1\t1\r\n1\t0\t1\r\n1\t1\t1");
    }

    void copy()
    {
        QFETCH(QString, typed);
        QFETCH(bool, digits);
        QFETCH(bool, fromMenu);
        QFETCH(QString, clipboard);
        W->OneZeroCalculate->setChecked(digits);
        Build(typed);
        if (fromMenu) {
            // Choosing a separator in the menu also copies at once; the clipboard is then cleared
            // so the button's copy is checked on its own.
            W->CommaSep->trigger();
            QVERIFY(W->CommaSep->isChecked());
            QVERIFY(!W->TabSep->isChecked());
            QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
            QGuiApplication::clipboard()->clear();
        }
        QTest::mouseClick(W->btnCopy, Qt::LeftButton, {}, QPoint(5, 11));
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void tabFromTheMenuAfterComma()
    {
        Build(QStringLiteral("a"));
        W->CommaSep->trigger();
        // Comma first, then tab: each choice copies the table again with its own separator.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A,A\r\nЛ,Л\r\nИ,И"));
        W->TabSep->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A\tA\r\nЛ\tЛ\r\nИ\tИ"));
        W->TabSep->trigger();  // the item already checked copies again
        QVERIFY(W->TabSep->isChecked());
    }

    void copyOf22Variables()
    {
        QString text = Letters26();
        // chop(8) removes "&W&X&Y&Z", leaving A through V: 22 letters, 43 characters.
        text.chop(8);  // A&…&V
        W->edExpression->setText(text);
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        // 2^22 value rows plus the header row.
        QCOMPARE(W->strgTable->RowCount(), (1 << 22) + 1);
        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCopy, Qt::LeftButton, {}, QPoint(5, 11));
        // Built in the background: the clipboard is filled once it is done.
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::clipboard()->text().isEmpty(), 60000);
        QVERIFY(boxes.Boxes.isEmpty());
        const QString copied = QGuiApplication::clipboard()->text();
        // The last row has every variable true, so all 23 cells, variables and result, are true.
        QString lastLine = QStringLiteral("И");
        for (int column = 1; column < 23; ++column)
            lastLine += QStringLiteral("\tИ");
        QVERIFY(copied.startsWith(QStringLiteral("A\tB\tC\t")));
        QVERIFY(copied.endsWith(QStringLiteral("\r\n") + lastLine));
        // Header, then 2^22 lines of 23 glyphs and 22 tabs, CR LF between lines.
        QCOMPARE(copied.size(), qsizetype(44 + text.size()) + (qsizetype(1) << 22) * (45 + 2));
    }

    void copyOffersToSaveATableTooLargeForTheClipboard()
    {
        // All 26 letters: 2^26 rows, too much for the clipboard.
        W->edExpression->setText(Letters26());
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QVERIFY(W->btnCopy->isEnabled());
        // Text placed beforehand, to prove a refused copy leaves the clipboard untouched.
        QGuiApplication::clipboard()->setText(QStringLiteral("held before"));
        TBoxCloser& boxes = FreshBoxes();
        // Choosing the separator copies, which here brings up the size question instead, answered
        // No by the box closer.
        W->CommaSep->trigger();
        QCOMPARE(boxes.Boxes.size(), 1);
        // 26 glyphs and commas, CR LF: 2^26 lines of 82 bytes.
        QCOMPARE(boxes.Boxes[0].Text,
                 QStringLiteral("Таблица слишком велика для буфера обмена: 5,1 ГБ.\nСохранить её в файл?"));
        QCOMPARE(boxes.Boxes[0].Caption, QStringLiteral("Kestravin"));
        QCOMPARE(boxes.Boxes[0].Icon, QMessageBox::Question);
        QCOMPARE(boxes.Boxes[0].ButtonTexts, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
        QVERIFY(W->CommaSep->isChecked());

        // Да opens the file dialog, in the separator's format.
        boxes.Answer = QMessageBox::Yes;
        QString filter;
        // Handed the next modal widget, which must be the file dialog; the filter is read and the
        // dialog rejected, so nothing is saved.
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            filter = dialog->selectedNameFilter();
            dialog->reject();
        });
        QTest::mouseClick(W->btnCopy, Qt::LeftButton, {}, QPoint(5, 11));
        // The question came again, this time answered Yes.
        QCOMPARE(boxes.Boxes.size(), 2);
        QCOMPARE(filter, QStringLiteral("Текст с запятыми, CSV (*.csv)"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("held before"));
    }

    void saveGoesWithCopy()
    {
        QVERIFY(!W->SaveToFile->isEnabled());
        Build(QStringLiteral("a"));
        QVERIFY(W->SaveToFile->isEnabled());
        // Any edit disables saving along with copying.
        KeyClicks(W->edExpression, QStringLiteral("|b"));
        QVERIFY(!W->SaveToFile->isEnabled());
        bool opened = false;
        // Closes any modal that Ctrl+S might open; opened records whether one did.
        QTimer::singleShot(100, this, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        QTest::keyClick(W.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(200);
        QVERIFY(!opened);
    }

    void saveWritesTheCommandLinesBytes_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("digits");
        // filter is the position in the dialog's type list, name the file expected with its
        // extension added, format the command-line tool's name for it.
        QTest::newRow("tsv") << 0 << "table.tsv" << "tsv" << false;
        QTest::newRow("csv") << 1 << "table.csv" << "csv" << true;
        QTest::newRow("markdown") << 2 << "table.md" << "markdown" << false;
        QTest::newRow("latex") << 3 << "table.tex" << "latex" << true;
        QTest::newRow("html") << 4 << "table.html" << "html" << false;
    }

    // The user picks the filter and types a name without extension; the
    // filter's extension is added, and the file holds kestravin-cli's bytes.
    void saveWritesTheCommandLinesBytes()
    {
        QFETCH(int, filter);
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(bool, digits);
        QTemporaryDir folder;
        W->OneZeroCalculate->setChecked(digits);
        Build(QStringLiteral("(a|b)&!c^d"));
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->nameFilters().size(), 5);
            // Points the dialog at the temporary folder and types a name without extension.
            dialog->setDirectory(folder.path());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->clear();
            QTest::keyClicks(name, QStringLiteral("table"));
            // As a user picks it: each key press activates the next filter.
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QCOMPARE(types->currentIndex(), 0);
            // Each Down moves the type list one entry, so filter presses reach the wanted format.
            for (int step = 0; step < filter; ++step)
                QTest::keyClick(types, Qt::Key_Down);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keyClick(W.get(), Qt::Key_S, Qt::ControlModifier);
        // Saving runs in the background; the folder is checked only once it has ended.
        QTRY_VERIFY(!W->Saving());
        // Hidden files count too: no temporary file may be left beside the saved one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});

        QProcess cli;
        // "--" ends the options, so the expression cannot be read as one; it is given in capitals,
        // as the window shows it.
        QStringList args{QStringLiteral("--format"), format, QStringLiteral("--"), QStringLiteral("(A|B)&!C^D")};
        if (digits)
            args.prepend(QStringLiteral("--digits"));
        // Runs the command-line tool the build points to, with the same options, as the reference
        // for the bytes.
        cli.start(QStringLiteral(KESTRAVIN_CLI_PATH), args);
        QVERIFY(cli.waitForFinished());
        QFile saved(folder.filePath(name));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file must equal the tool's output byte for byte.
        QCOMPARE(saved.readAll(), cli.readAllStandardOutput());
    }

    void saveCancelledLeavesNothing()
    {
        QTemporaryDir folder;
        W->edExpression->setText(Letters26());
        // 26 variables, so that saving lasts long enough for the progress dialog to show.
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        const QString path = folder.filePath(QStringLiteral("big.tsv"));
        bool cancelled = false;
        // Armed before SaveTable, so the poll is already running when the dialog appears.
        WhenProgressShows([&](QProgressDialog* progress) {
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            cancelled = true;
        });
        // Called directly, without the file dialog.
        W->SaveTable(path, TTableFormat::Tsv);
        QTRY_VERIFY_WITH_TIMEOUT(cancelled, 20'000);
        QVERIFY(!W->Saving());
        // The worker drops its temporary file once it sees the cancel.
        QTRY_COMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }

    void saveErrorNamesTheReasonOfTheCallThatFailed()
    {
        // QSaveFile's own reason is its temporary file's (/proc/version.XXXXXX: no such file).
        Build(QStringLiteral("a"));
        TBoxCloser& boxes = FreshBoxes();
        // Saving into /proc cannot create a new file there, so it fails for every user.
        W->SaveTable(QStringLiteral("/proc/version"), TTableFormat::Tsv);
        QTRY_COMPARE(boxes.Boxes.size(), 1);
        // Two lines: the file that could not be saved, then the reason.
        const QStringList lines = boxes.Boxes[0].Text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Не удалось сохранить файл /proc/version."));
        // Root may open the file itself; only the folder refuses the new one.
        const QString reason = geteuid() == 0 ? QStringLiteral("В папке /proc нельзя создать файл")
                                              : QString::fromLocal8Bit(std::strerror(EACCES));
        QVERIFY2(lines[1].startsWith(reason), qPrintable(lines[1]));
    }

    void saveFailureShowsTheReasonAndKeepsTheOldFile()
    {
        // Mounting a file system needs root, so other users skip this test.
        if (geteuid() != 0)
            QSKIP("a full file system needs root to mount");
        QTemporaryDir folder;
        // A 64 KiB tmpfs over the temporary folder, so that writing the table runs out of space.
        QCOMPARE(mount("tmpfs", folder.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k"), 0);
        const QString path = folder.filePath(QStringLiteral("old.tsv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old\n");
        }
        // 16 variables: 65,536 rows of 17 two-byte glyphs, 16 tabs and CR LF, about 3.4 MB, far
        // above 64 KiB.
        Build(QStringLiteral("a^b^c^d^e^f^g^h^i^j^k^l^m^n^o^p"));
        TBoxCloser& boxes = FreshBoxes();
        W->SaveTable(path, TTableFormat::Tsv);
        QTRY_VERIFY_WITH_TIMEOUT(!W->Saving(), 20'000);
        QTRY_COMPARE(boxes.Boxes.size(), 1);
        // Everything in the mount is read before unmounting, because it is gone afterwards; the
        // assertions come after the unmount so a failed one cannot leave the mount in place.
        QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray kept = old.readAll();
        old.close();
        umount2(folder.path().toLocal8Bit().constData(), MNT_DETACH);
        QCOMPARE(boxes.Boxes[0].Icon, QMessageBox::Critical);
        QVERIFY2(boxes.Boxes[0].Text.startsWith(QStringLiteral("Не удалось сохранить файл ") + path), qPrintable(boxes.Boxes[0].Text));
        QVERIFY2(boxes.Boxes[0].Text.contains(QStringLiteral("No space left on device")), qPrintable(boxes.Boxes[0].Text));
        QCOMPARE(kept, QByteArray("old\n"));
        // The failed save leaves no temporary file, only the old one.
        QCOMPARE(left, QStringList{QStringLiteral("old.tsv")});
    }

    void pastedMegabytesKeepTheResultColumnBounded()
    {
        // 4 MB over eight letters, a header of about 20,000 times the width the column may take.
        const QString text = Repeated(QStringLiteral("(A&B|C^!D)&(E|F^G&H)"), 4'000'000);
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(W->edExpression, QKeySequence::Paste);
        QCOMPARE(W->edExpression->text().size(), text.size());
        QCOMPARE(W->edExpression->cursorPosition(), text.size());

        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QTRY_VERIFY_WITH_TIMEOUT(W->btnCopy->isEnabled(), 120'000);
        QVERIFY(boxes.Boxes.isEmpty());
        // Eight letters: 2^8 value rows plus the header row.
        QCOMPARE(W->strgTable->RowCount(), 257);
        const int width = W->strgTable->ColWidths(8);
        // The result column is capped near MaxHeaderWidth: no more than 100 below it and at most
        // 13 above, the 1 + 12 added to a text's width.
        QVERIFY2(width > TfrmMain::MaxHeaderWidth - 100 && width <= TfrmMain::MaxHeaderWidth + 13,
                 qPrintable(QString::number(width)));
        const QString header = W->strgTable->Cells(8, 0);
        // The shortened header ends in an ellipsis, and what precedes it is a prefix of the text.
        QVERIFY(header.endsWith(QChar(0x2026)));
        QVERIFY(text.startsWith(header.chopped(1)));
        const QModelIndex headerIndex = W->TableModel()->index(0, 8);
        // The model's tool tip holds the whole expression, unshortened.
        QCOMPARE(W->TableModel()->data(headerIndex, Qt::ToolTipRole).toString(), text);

        // Its tip: the expression in lines, cut to a screenful.
        const QPoint centre = W->strgTable->CellRect(8, 0).center();
        QHelpEvent help(QEvent::ToolTip, centre, W->strgTable->viewport()->mapToGlobal(centre));
        QCoreApplication::sendEvent(W->strgTable->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tip breaks the text into lines of 128 units and, after an ellipsis line, ends with
        // the last 128.
        QVERIFY(QToolTip::text().startsWith(text.left(128) + QLatin1Char('\n') + text.mid(128, 128) + QLatin1Char('\n')));
        QVERIFY(QToolTip::text().endsWith(QStringLiteral("\n…\n") + text.right(128)));
        QToolTip::hideText();
    }

    void longCalculateRunsBehindAProgressDialogAndCancels()
    {
        // A small table first, to check it survives the cancelled calculation.
        Build(QStringLiteral("k"));
        const QStringList table = GridRows(W->strgTable);
        // Two megabytes over 26 letters: minutes of work for 2^26 rows.
        QGuiApplication::clipboard()->setText(Repeated(Letters26(), 2'000'000));
        W->edExpression->clear();
        QTest::keySequence(W->edExpression, QKeySequence::Paste);
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));

        QProgressDialog* dialog = nullptr;
        // The calculation runs behind a progress dialog named CalculateProgress; the test waits
        // for it to be visible.
        QTRY_VERIFY((dialog = W->findChild<QProgressDialog*>(QStringLiteral("CalculateProgress"))) &&
                    dialog->isVisible());
        QVERIFY(dialog->windowModality() != Qt::NonModal);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Kestravin"));
        auto* cancel = dialog->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // After the cancel the dialog goes, within 30 s.
        QTRY_VERIFY_WITH_TIMEOUT(!W->findChild<QProgressDialog*>(QStringLiteral("CalculateProgress")), 30'000);
        // The cancelled calculation leaves the old table; Copy stays off and Calculate is
        // available again.
        QCOMPARE(GridRows(W->strgTable), table);
        QVERIFY(!W->btnCopy->isEnabled());
        QVERIFY(W->btnCalculate->isEnabled());
    }

    void longCalculateReportsAFaultLikeAShortOne()
    {
        // About a million units, then a dangling '&': the syntax fault is at the last position, as
        // with "a&".
        const QString text = Repeated(Letters26(), 1'000'000) + QLatin1Char('&');
        W->edExpression->setText(text);
        TBoxCloser& boxes = FreshBoxes();
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Boxes.size(), 1, 60'000);
        // The message's position equals text.size(), and the caret is set there.
        QCOMPARE(boxes.Boxes[0].Text, QStringLiteral("Ошибка синтаксиса в позиции %1").arg(text.size()));
        QCOMPARE(boxes.Boxes[0].CursorPosition, text.size());
        QTRY_VERIFY(!W->findChild<QProgressDialog*>(QStringLiteral("CalculateProgress")));
        QVERIFY(!W->btnCopy->isEnabled());
    }

    void longCalculateEndsWithItsTable()
    {
        // 155 parities of the 26 letters in a row: their parity, after some 4,000 operators on 2^26 rows.
        QString text = Letters26().replace(QLatin1Char('&'), QLatin1Char('^'));
        const QString once = text;
        // Each letter appears 155 times, an odd count, so the result is the parity of the 26
        // letters: true in 2^25 rows.
        for (int k = 1; k < 155; ++k)
            text += QLatin1Char('^') + once;
        W->edExpression->setText(text);
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QTRY_VERIFY_WITH_TIMEOUT(W->btnCopy->isEnabled(), 120'000);
        QVERIFY(!W->findChild<QProgressDialog*>(QStringLiteral("CalculateProgress")));
        QCOMPARE(W->strgTable->RowCount(), (1 << 26) + 1);
        QCOMPARE(W->TableModel()->Table()->TrueCount(), std::uint64_t{1} << 25);
        // Row 2 is the second value row: only Z is true, so the parity is true.
        QCOMPARE(W->strgTable->Cells(26, 2), QStringLiteral("И"));
    }

    void cellsAreDrawnCentredOnButtonFace_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("header letter") << 0 << 0;
        QTest::newRow("header expression") << 2 << 0;
        // The current cell is drawn on the button face too: no selection colour.
        QTest::newRow("current cell, selection not shown") << 0 << 1;
        QTest::newRow("body glyph") << 1 << 3;
    }

    void cellsAreDrawnCentredOnButtonFace()
    {
        QFETCH(int, column);
        QFETCH(int, row);
        Build(QStringLiteral("a&!b|a"));
        W->strgTable->setFocus();
        QTRY_VERIFY(W->strgTable->hasFocus());
        // Taking the focus makes the first value cell, column 0 and row 1, current.
        QCOMPARE(W->strgTable->Col(), 0);
        QCOMPARE(W->strgTable->Row(), 1);

        const QImage image = W->strgTable->viewport()->grab().toImage();
        const QRect cell = W->strgTable->CellRect(column, row);
        QVERIFY(!cell.isEmpty());
        const QColor face = W->strgTable->palette().color(QPalette::Button);
        // Inside the header's raised edges and the current cell's focus frame.
        QCOMPARE(image.pixelColor(cell.left() + 2, cell.bottom() - 2), face);
        QCOMPARE(image.pixelColor(cell.right() - 2, cell.top() + 2), face);

        // The ink of the text, against the independently measured ink box.
        const QString text = W->strgTable->Cells(column, row);
        const QFontMetrics metrics(W->strgTable->font());
        const QRect tight = metrics.tightBoundingRect(text);
        // The ink box starts empty; any pixel more than 60 grey levels darker than the face counts
        // as text.
        int inkLeft = INT_MAX, inkRight = INT_MIN, inkTop = INT_MAX;
        for (int y = cell.top() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
                if (qGray(image.pixel(x, y)) < qGray(face.rgb()) - 60) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                    inkTop = std::min(inkTop, y);
                }
        QVERIFY2(inkLeft <= inkRight, "no text drawn");
        // Integer centre of the cell: (2 × left + width) / 2.
        const int centre = (cell.left() + cell.left() + cell.width()) / 2;
        // The text's left edge when centred by its advance; the ink edges must match it plus the
        // tight bounding box, within 1 pixel.
        const int textLeft = centre - metrics.horizontalAdvance(text) / 2;
        QVERIFY2(qAbs(inkLeft - (textLeft + tight.left())) <= 1, qPrintable(QString::number(inkLeft)));
        QVERIFY2(qAbs(inkRight - (textLeft + tight.right())) <= 1, qPrintable(QString::number(inkRight)));
        // The top ink lies 2 pixels below the cell's top, plus the ascent, plus the tight box's
        // top, which is negative above the baseline.
        QVERIFY2(qAbs(inkTop - (cell.top() + 2 + metrics.ascent() + tight.top())) <= 1,
                 qPrintable(QString::number(inkTop)));
    }

    // Every grid line as wide as every other in device pixels; the test runs
    // again under QT_SCALE_FACTOR 1.25 and 1.5.
    void gridLinesHaveOneWidth()
    {
        Build(QStringLiteral("a&!b|c"));
        const QImage image = W->strgTable->viewport()->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRgb line = W->strgTable->palette().color(QPalette::Dark).rgb();
        // The line width in device pixels: if GridLineWidth were 1, a ratio of 1.5 would give
        // qRound(1.5) = 2, and 1.25 would give 1.
        const int expected = std::max(1, qRound(TStringGrid::GridLineWidth * ratio));
        // Across row 1 just below its top edge, and down column 0 just right of
        // its left edge from row 1 on (the header's own shading is dark too).
        const int pitch = TStringGrid::DefaultRowHeight + TStringGrid::GridLineWidth;
        const int y = qRound((pitch + 1) * ratio);
        const int x = qRound(1 * ratio);
        // One pass across the image at y, one down it at x from y on, counting runs of the line
        // colour.
        for (const bool across : {true, false}) {
            QList<int> runs;
            int run = 0;
            const int length = across ? image.width() : image.height();
            for (int i = across ? 0 : y; i < length; ++i) {
                if (image.pixel(across ? i : x, across ? y : i) == line) {
                    ++run;
                } else if (run > 0) {
                    runs << run;
                    run = 0;
                }
            }
            // At least three lines must be crossed, or the scan measured nothing useful.
            QVERIFY2(runs.size() >= 3, qPrintable(QStringLiteral("%1 lines").arg(runs.size())));
            for (const int width : runs)
                QVERIFY2(width == expected, qPrintable(QStringLiteral("ratio %1: a line %2 pixels wide, not %3")
                                                           .arg(ratio).arg(width).arg(expected)));
        }
    }

    void gridKeys()
    {
        // Three variables: 4 columns and 9 rows.
        Build(QStringLiteral("a&b&c"));
        TStringGrid* grid = W->strgTable;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(qMakePair(grid->Col(), grid->Row()), qMakePair(1, 2));
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        // Ctrl+End reaches the last cell, column 3 and row 8; Ctrl+Home the first value cell,
        // column 0 and row 1.
        QCOMPARE(qMakePair(grid->Col(), grid->Row()), qMakePair(3, 8));
        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(qMakePair(grid->Col(), grid->Row()), qMakePair(0, 1));
        QTest::keyClick(grid, Qt::Key_Up);  // the header row is not a place to go
        QCOMPARE(grid->Row(), 1);
    }

    void twentySixVariablesScrollToTheLastRow()
    {
        W->edExpression->setText(Letters26());
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        TStringGrid* grid = W->strgTable;
        QCOMPARE(grid->ColCount(), 27);
        // 2^26 = 67,108,864 value rows plus the header row.
        QCOMPARE(grid->RowCount(), 67108865);

        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->Row(), 67108864);
        const int top = grid->TopRow();
        const int visible = grid->VisibleRowCount();
        // Ctrl+End scrolls so that the last row is the bottom visible row.
        QCOMPARE(top + visible - 1, 67108864);

        QCOMPARE(grid->Cells(26, 67108864), QStringLiteral("И"));
        QCOMPARE(grid->Cells(25, 67108864), QStringLiteral("И"));
        // In the row before the last only Z is false, so the conjunction is false there too.
        QCOMPARE(grid->Cells(25, 67108863), QStringLiteral("Л"));
        QCOMPARE(grid->Cells(26, 67108863), QStringLiteral("Л"));
        QCOMPARE(grid->Cells(0, 0), QStringLiteral("A"));

        // Painting visits the header and the rows on screen, nothing else.
        QSet<int> paintedRows;
        int painted = 0;
        // Records every cell drawn while the viewport repaints.
        const QMetaObject::Connection spy = connect(grid, &TStringGrid::DrawCell, this, [&](int, int row, const QRect&) {
            paintedRows.insert(row);
            ++painted;
        });
        // repaint draws at once, so all DrawCell signals arrive before the connection is removed.
        grid->viewport()->repaint();
        disconnect(spy);
        QVERIFY(paintedRows.contains(0));
        QVERIFY(paintedRows.contains(67108864));
        for (const int row : paintedRows)
            QVERIFY(row == 0 || (row >= top && row <= 67108864));
        // At most 27 columns for the visible rows plus two more, which bounds painting whatever
        // the row count.
        QVERIFY(painted <= 27 * (visible + 2));

        QTest::keyClick(grid, Qt::Key_PageUp);
        // PageUp moves the current row up by one screen of rows.
        QCOMPARE(grid->Row(), 67108864 - visible);
    }

    // Last: from here on Qt's own texts are Russian, as in the program.
    void qtOwnTextsInRussian()
    {
        // Loaded last, since the translation stays loaded for everything after it.
        QVERIFY(TKestravinApplication::Instance()->LoadQtTranslation());
        const std::unique_ptr<QMenu> menu(W->edExpression->createStandardContextMenu());
        const QString undo = menu->actions().first()->text();
        // The first standard context menu item must no longer be the English text and must contain
        // Cyrillic letters.
        QVERIFY2(undo != QStringLiteral("&Undo") && undo.contains(QRegularExpression(QStringLiteral("[а-яА-Я]"))),
                 qPrintable(undo));
        // The program's own boxes keep their texts and their one button.
        Build(QStringLiteral("a&"));
        QCOMPARE(FBoxes->Boxes.size(), 1);
        QCOMPARE(FBoxes->Boxes[0].Text, QStringLiteral("Ошибка синтаксиса в позиции 2"));
        // Buttons is 1 only when the box still has a lone Ok button.
        QCOMPARE(FBoxes->Boxes[0].Buttons, 1);
    }
};

int main(int argc, char** argv)
{
    // The program's own application object instead of QTEST_MAIN, so that Instance, the notify
    // handler and help hook exist for the tests.
    TKestravinApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestravin"));
    // Tests compare box captions with this title and HelpFile with this name.
    application.SetHelpFile(QStringLiteral("Kestravin.hlp"));
    TMainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowTest.moc"

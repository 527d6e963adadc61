// «Фрагмент таблицы» in the real analysis window, offscreen: a fragment typed
// cell by cell and pasted, the answer and the filled fragment it shows, each
// checked against the core's own match of the same fragment.
#include "analysis/AnalysisWindow.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/FragmentTab.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"
#include "school/FragmentMatcher.h"
#include "table/TruthTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The 2025 sample task: F = ((w → y) → x) ∨ ¬z, three rows where F = 0.
const char* const kSample = "!(!W|Y)|X|!Z";

}  // namespace

// Offscreen tests of the fragment tab inside a real analysis window, each reached through the
// fixture's main window `W`; several checks compare the tab against `MatchFragment` run on the
// same fragment rather than against fixed fillings.
class TFragmentTabTest : public TMainWindowFixture {
    Q_OBJECT

    TFragmentTab* OpenOn(const QString& expression)
    {
        TAnalysisWindow* window = TMainWindowFixture::OpenOn(expression, 900);
        // The tab is found by its object name `FragmentTab`, so every test here depends on that
        // name; it is also made the current tab before any key reaches it.
        auto* tab = static_cast<TFragmentTab*>(window->Tabs->findChild<QWidget*>(QStringLiteral("FragmentTab")));
        window->Tabs->setCurrentWidget(tab);
        // Key clicks and focus changes in `Type` go into this window, so it must be active first;
        // if it never activates, `qFatal` ends the whole run at once instead of failing a single
        // check.
        if (!QTest::qWaitForWindowActive(window))
            qFatal("the analysis window is not active");
        return tab;
    }

    // Types into the cell as a user does: select it, press the key, press Enter.
    static void Type(TFragmentTab* tab, int row, int column, char key)
    {
        // Focus and the current cell are set before the key, so the key lands on the chosen cell
        // and not on a cell that an earlier call left current.
        tab->Grid->setFocus();
        tab->Grid->setCurrentCell(row, column);
        QTest::keyClick(tab->Grid, key);
        // Enter goes to the cell's editor that the key opened, if it opened one.
        auto* editor = tab->Grid->viewport()->findChild<QLineEdit*>();
        // A rejected key such as '2' opens no visible editor, so Enter then goes to the grid
        // itself; the Enter is still pressed, so rejected and accepted keys move the cursor alike.
        QTest::keyClick(editor && editor->isVisible() ? static_cast<QWidget*>(editor) : tab->Grid, Qt::Key_Return);
    }

    // A cell without an item reads as an empty string, the same as a blank cell, so tests need not
    // tell the two apart.
    static QString Cell(QTableWidget* grid, int row, int column)
    {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }

    // The filled fragment shows the core's first filling, its filled cells marked.
    static void CompareFilled(TFragmentTab* tab, const TFragmentAnswer& expected)
    {
        // The filled grid has one column more than `ColumnCount`: the last one, where `c ==
        // ColumnCount`, holds the F value, so `c` runs up to and including it.
        const TTableFragment fragment = tab->Fragment();
        QCOMPARE(tab->Filled->rowCount(), static_cast<int>(fragment.Rows.size()));
        for (int r = 0; r < tab->Filled->rowCount(); ++r) {
            const TFragmentRow& row = fragment.Rows[static_cast<std::size_t>(r)];
            for (int c = 0; c <= fragment.ColumnCount; ++c) {
                const QTableWidgetItem* item = tab->Filled->item(r, c);
                // `Filling` is indexed by row and then by column, in the same layout as the grid,
                // F included.
                QCOMPARE(item->text(), QString::number(expected.Filling[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
                const TFragmentCell given = c < fragment.ColumnCount ? row.Cells[static_cast<std::size_t>(c)] : row.Value;
                // The tooltip marks exactly the cells left empty in the typed fragment, that is
                // the ones the match filled in; a given 0 or 1 must carry no mark.
                QCOMPARE(item->toolTip() == QStringLiteral("заполнено"), given == TFragmentCell::Empty);
            }
        }
    }

private slots:
    // The sample fragment typed key by key must give a single answer, shown large, with the filled
    // fragment beside it.
    void typedFragmentGivesTheAnswer()
    {
        TFragmentTab* tab = OpenOn(QString::fromLatin1(kSample));
        // Before any answer the filled grid is empty, with no header of its own («1»).
        auto* filled = tab->findChild<QTableWidget*>(QStringLiteral("FilledFragment"));
        QVERIFY(filled);
        QCOMPARE(filled->columnCount(), 0);
        // A fresh grid has four variable columns headed «?», then F, and three rows.
        QCOMPARE(tab->Grid->columnCount(), 5);
        QCOMPARE(tab->Grid->horizontalHeaderItem(0)->text(), QStringLiteral("?"));
        QCOMPARE(tab->Grid->horizontalHeaderItem(4)->text(), QStringLiteral("F"));
        QCOMPARE(tab->Grid->rowCount(), 3);
        // Row 1: . . 1 . | 0; row 2: . 0 . . | 0; row 3: . 1 0 0 | 0.
        Type(tab, 0, 2, '1');
        Type(tab, 0, 4, '0');
        Type(tab, 1, 1, '0');
        Type(tab, 1, 4, '0');
        // The third row is typed column by column, and each Enter moves on as a user's would.
        for (const auto& [column, key] : {std::pair{1, '1'}, {2, '0'}, {3, '0'}, {4, '0'}})
            Type(tab, 2, column, key);
        // Anything but 0 and 1 cannot be typed into a cell.
        Type(tab, 2, 0, '2');
        QCOMPARE(Cell(tab->Grid, 2, 0), QString());

        const TTableFragment fragment = tab->Fragment();
        // The core matcher sees the same fragment and table as the tab; it finds exactly one
        // ordering, so the answer is unique and the choice box stays hidden.
        const auto expected = MatchFragment(*W->AnalysisWindow()->Function()->Table, fragment, false);
        QCOMPARE(expected.size(), std::size_t{1});
        // The answer names the variables in column order, so the filled grid's first header is Z,
        // the first letter of «ZYWX».
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("ZYWX"));
        // The answer is drawn at more than twice the point size of the message line.
        QCOMPARE(tab->lblAnswer->font().pointSizeF() > tab->lblMessage->font().pointSizeF() * 2, true);
        QVERIFY(tab->cbAnswer->isHidden());
        QCOMPARE(tab->Filled->horizontalHeaderItem(0)->text(), QStringLiteral("Z"));
        CompareFilled(tab, expected.front());

        // Enter in the last row adds a row below; the button removes the current one.
        QCOMPARE(tab->Grid->rowCount(), 4);
        QCOMPARE(tab->Grid->currentRow(), 3);
        // Row 3 is now the last row, so a bare Enter here adds a fifth.
        QTest::keyClick(tab->Grid, Qt::Key_Return);
        QCOMPARE(tab->Grid->rowCount(), 5);
        QTest::mouseClick(tab->btnRemoveRow, Qt::LeftButton);
        QCOMPARE(tab->Grid->rowCount(), 4);
        // An empty row counts for nothing: the answer stands.
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("ZYWX"));
    }

    // The same three-row fragment in three clipboard formats: tab-separated with two heading
    // lines, spaced dots with CRLF line ends, and dot runs with a bar before F.
    void pastedFragment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tabs, as a page copies a table with its heading")
            << QStringLiteral("Перем. 1\tПерем. 2\tПерем. 3\tПерем. 4\tФункция\n???\t???\t???\t???\tF\n"
                              "\t\t1\t\t0\n\t0\t\t\t0\n\t1\t0\t0\t0\n");
        QTest::newRow("blanks and dots") << QStringLiteral(". . 1 . 0\r\n. 0 . . 0\r\n. 1 0 0 0\r\n");
        QTest::newRow("runs and a bar") << QStringLiteral("..1. | 0\n.0.. | 0\n.100 | 0");
    }

    void pastedFragment()
    {
        QFETCH(QString, text);
        TFragmentTab* tab = OpenOn(QString::fromLatin1(kSample));
        QApplication::clipboard()->setText(text);
        tab->Grid->setFocus();
        // Paste goes through the standard key sequence on the focused grid, as Ctrl+V would.
        QTest::keySequence(tab->Grid, QKeySequence::Paste);
        // In each format the heading lines are dropped and only the three fragment rows remain.
        QCOMPARE(tab->Grid->rowCount(), 3);
        QCOMPARE(Cell(tab->Grid, 0, 2), QStringLiteral("1"));
        QCOMPARE(Cell(tab->Grid, 0, 0), QString());
        QCOMPARE(Cell(tab->Grid, 2, 3), QStringLiteral("0"));
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("ZYWX"));
    }

    void badPasteLeavesTheGrid()
    {
        TFragmentTab* tab = OpenOn(QString::fromLatin1(kSample));
        // A valid fragment is placed first so the test can show that the failed paste changes none
        // of it.
        tab->PasteFragment(QStringLiteral(". . 1 . 0\n. 0 . . 0\n. 1 0 0 0"));
        // The '2' is the fifth character of the second line «1 0 2 0 0», and the message below
        // reports «Строка 2, столбец 5», so positions are counted in characters from 1, blanks
        // included.
        QApplication::clipboard()->setText(QStringLiteral("1 0 0 0 0\n1 0 2 0 0\n"));
        QTest::mouseClick(tab->btnPaste, Qt::LeftButton);
        QCOMPARE(tab->lblMessage->text(),
                 QStringLiteral("Фрагмент не вставлен. Строка 2, столбец 5: «2» не может стоять в клетке: "
                                "пишите 0, 1 или пустую клетку (. или ?)"));
        // The rejected paste leaves the grid, its cells and the answer exactly as they were.
        QCOMPARE(tab->Grid->rowCount(), 3);
        QCOMPARE(Cell(tab->Grid, 2, 1), QStringLiteral("1"));
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("ZYWX"));
    }

    void severalNoneAndRepeats()
    {
        // `A&!B` is 1 only for A=1, B=0, so the one row «. . 1» with both cells blank fits either
        // column order.
        TFragmentTab* tab = OpenOn(QStringLiteral("A&!B"));
        tab->PasteFragment(QStringLiteral(". . 1"));
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("AB, BA"));
        QCOMPARE(tab->lblMessage->text(), QStringLiteral("Подходит несколько ответов: AB, BA"));
        // With two answers the choice box is shown, holding one entry per answer.
        QVERIFY(!tab->cbAnswer->isHidden());
        QCOMPARE(tab->cbAnswer->count(), 2);
        const auto answers = tab->Answers();
        // Choosing the second answer redraws the filled grid for it, so its first header becomes
        // B.
        tab->cbAnswer->setCurrentIndex(1);
        QCOMPARE(tab->Filled->horizontalHeaderItem(0)->text(), QStringLiteral("B"));
        CompareFilled(tab, answers[1]);

        // Two equal rows cannot both be rows of the truth table while repeats are off, so no
        // ordering fits.
        tab->PasteFragment(QStringLiteral("1 0 1\n1 0 1"));
        QCOMPARE(tab->lblMessage->text(), QStringLiteral("Ни одна расстановка не подходит: проверьте фрагмент"));
        // With no answer, the filled grid loses both its rows and its columns.
        QCOMPARE(tab->Filled->rowCount(), 0);
        QCOMPARE(tab->findChild<QTableWidget*>(QStringLiteral("FilledFragment"))->columnCount(), 0);
        // With repeats allowed, the row (1, 0 | 1) fits only the order AB, where A=1, B=0 gives
        // F=1; the order BA reads B=1, A=0 and gives F=0.
        tab->cbRepeats->setChecked(true);
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("AB"));
    }

    void textbookFormulaAnswersInItsOwnNames()
    {
        TFragmentTab* tab = OpenOn(QStringLiteral("A"));
        // The formula typed as the task prints it, through the window's language switch.
        TAnalysisWindow* window = W->AnalysisWindow();
        // The syntax is chosen by its visible text; `findText` gives -1 if that text is missing.
        window->cmbSyntax->setCurrentIndex(window->cmbSyntax->findText(QStringLiteral("Учебная запись")));
        window->edVector->setText(QStringLiteral("((w → y) → x) ∨ ¬z"));
        QTest::mouseClick(window->btnAnalyse, Qt::LeftButton);
        // The variables are sorted by name, whatever order the formula uses.
        QCOMPARE(window->Function()->Table->VariableNames(), (std::vector<std::string>{"w", "x", "y", "z"}));
        window->Tabs->setCurrentWidget(tab);
        tab->PasteFragment(QStringLiteral(". . 1 . 0\n. 0 . . 0\n. 1 0 0 0"));
        // The answer uses the formula's own lowercase names, so the second header is y, the second
        // letter of «zywx».
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("zywx"));
        QCOMPARE(tab->Filled->horizontalHeaderItem(1)->text(), QStringLiteral("y"));
    }

    void followsTheFunctionAndRefusesSevenVariables()
    {
        TFragmentTab* tab = OpenOn(QStringLiteral("A&B"));
        // A two-variable function gives a grid of three columns: two variables and F.
        tab->PasteFragment(QStringLiteral("1 1 1"));
        QCOMPARE(tab->Grid->columnCount(), 3);
        W->edExpression->setText(QStringLiteral("A&B&C"));
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        // The F cell stays last, the new column empty.
        QCOMPARE(tab->Grid->columnCount(), 4);
        QCOMPARE(Cell(tab->Grid, 0, 3), QStringLiteral("1"));
        QCOMPARE(Cell(tab->Grid, 0, 2), QString());
        W->edExpression->setText(QStringLiteral("A&B&C&D&E&F&G"));
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        // With seven variables the grid is disabled and the message gives the count.
        QVERIFY(!tab->Grid->isEnabled());
        QCOMPARE(tab->lblMessage->text(),
                 QStringLiteral("Столбцы фрагмента подбираются для функций от 1 до 6 переменных, а у этой их 7."));
    }
};

// `QTEST_MAIN` supplies `main`; the moc include is needed because the `Q_OBJECT` class is defined
// in this file.
QTEST_MAIN(TFragmentTabTest)
#include "FragmentTabTest.moc"

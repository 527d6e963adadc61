// «Таблица», driven from the main window on the offscreen platform: each
// subformula's cells against the engine run row by row on that column's
// header, to the last row of a 26-variable table; Copy and Save in the five
// formats; a vector and an expression beyond the limits.
#include "analysis/AnalysisWindow.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/ColumnsTab.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/StringGrid.h"
#include "MainWindowFixture.h"
#include "WhenModal.h"
#include "main/frmKestravinMain.h"
#include "engine/BitwiseParser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The header's value in row r (0-based) of a table over letters, by the engine itself.
bool EngineValue(const QString& header, const QString& letters, std::uint64_t row)
{
    // Bits of the row index map to the letters with the first letter most significant. With
    // letters "ABC" and row 5 (binary 101), A and C are set and B is clear. A set letter gets -1
    // and a clear one 0, and bit 0 of Evaluate's result is taken as the row's value.
    TBitwiseParser parser;
    const int n = static_cast<int>(letters.size());
    for (int j = 0; j < n; ++j)
        parser.SetVariable(letters[j].toLatin1() - 'A', (row >> (n - 1 - j)) & 1 ? -1 : 0);
    return parser.Evaluate(header.toStdString()) & 1;
}

}  // namespace

// Each test types into the main window's expression field and clicks Calculate, then works on the
// columns page of the analysis window that opens.
class TColumnsTabTest : public TMainWindowFixture {
    Q_OBJECT

    TColumnsTab* OpenOn(const QString& text, bool digits = true)
    {
        W->edExpression->setText(text);
        (digits ? W->OneZeroCalculate : W->TrueFalseCalculate)->setChecked(true);
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        TAnalysisWindow* window = Open(800);
        TColumnsTab* tab = nullptr;
        // The loop stops at the first page that casts to TColumnsTab.
        for (int i = 0; i < window->Tabs->count() && !tab; ++i)
            tab = dynamic_cast<TColumnsTab*>(window->Tabs->widget(i));
        window->Tabs->setCurrentWidget(tab);
        return tab;
    }

    // What the tab says of its last save; empty while it says nothing.
    static QString SavedNote(TColumnsTab* tab)
    {
        auto* note = tab->findChild<QLabel*>(QStringLiteral("lblColumnsSaved"));
        // A note that is absent or hidden counts as saying nothing, so an earlier save's text no
        // longer shown yields an empty string.
        return note && note->isVisibleTo(tab) ? note->text() : QString();
    }

    // Every subformula cell of the given rows (1-based grid rows) against the engine.
    static void CheckCells(TColumnsTab* tab, const QString& letters, const std::vector<int>& rows, const QString& yes)
    {
        const int n = static_cast<int>(letters.size());
        // The first n columns are the variables, so only the subformula columns are checked.
        for (int c = n; c < tab->Grid->ColCount(); ++c)
            for (int row : rows) {
                // Grid row 0 holds the headers, so grid row r is table row r-1. Grid row 1 is the
                // row where every letter is 0.
                const bool expected = EngineValue(tab->Grid->Cells(c, 0), letters, std::uint64_t(row - 1));
                // The cell's truth is its text matching yes exactly; any other text counts as
                // false.
                QCOMPARE(tab->Grid->Cells(c, row) == yes, expected);
            }
    }

private slots:
    void schoolTableOnTheMainGrid()
    {
        TColumnsTab* tab = OpenOn(QStringLiteral("A&!B | !(A^C)&!B"));
        const QStringList headers{"A", "B", "C", "!B", "A&!B", "A^C", "!(A^C)", "!(A^C)&!B", "A&!B | !(A^C)&!B"};
        QCOMPARE(tab->Grid->ColCount(), int(headers.size()));
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(tab->Grid->Cells(c, 0), headers[c]);
        // Three variables give all eight rows, grid rows 1 through 8.
        CheckCells(tab, QStringLiteral("ABC"), {1, 2, 3, 4, 5, 6, 7, 8}, QStringLiteral("1"));
        // The main window's glyphs: И/Л when it shows letters.
        tab = OpenOn(QStringLiteral("A|!B"), false);
        // Column 2 is !B. In grid row 1 (A=0, B=0) it is true and shows И; in row 2 (B=1) it is
        // false and shows Л.
        QCOMPARE(tab->Grid->Cells(2, 1), QStringLiteral("И"));
        QCOMPARE(tab->Grid->Cells(2, 2), QStringLiteral("Л"));
    }

    void twentySixVariablesToTheLastRow()
    {
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        QString expression;
        for (int j = 0; j < 26; ++j)
            expression += (j ? (j % 3 ? "&" : "|") : "") + QString(letters[j]);
        expression += QStringLiteral(" ^ !(A^Z)");
        TColumnsTab* tab = OpenOn(expression);
        const int last = tab->Grid->RowCount() - 1;
        // 2^26 data rows plus the header row put the last index at exactly 1 << 26.
        QCOMPARE(last, 1 << 26);
        // Making the last cell current scrolls the grid away from the top. The repaint then draws
        // those far rows before their cells are read.
        tab->Grid->SetCurrent(tab->Grid->ColCount() - 1, last);
        QVERIFY(tab->Grid->TopRow() > 1);
        tab->Grid->viewport()->repaint();
        // Grid row 1 << 25 is table row 2^25-1, where A is 0 and B through Z are all 1.
        CheckCells(tab, letters, {1, 2, 1 << 25, last - 1, last}, QStringLiteral("1"));
        QVERIFY(tab->btnSave->isEnabled());
        QVERIFY(!tab->btnCopy->isEnabled());  // gigabytes of text: a file, not the clipboard
    }

    void copyAndSaveInTheFiveFormats()
    {
        TColumnsTab* tab = OpenOn(QStringLiteral("A&B|C"));
        QTemporaryDir dir;
        // The subformula's header as each of tsv, csv, markdown, latex and html writes it.
        const char* const headers[] = {"\tA&B\t", ",A&B,", "| A&B |", "$A \\land B$", "<th>A&amp;B</th>"};
        QCOMPARE(tab->cbFormat->count(), 5);
        // For each format, Text must hold that format's header, and Copy and SaveTo must give
        // those same bytes. QTRY waits for the note because the save may finish after SaveTo
        // returns.
        for (int f = 0; f < tab->cbFormat->count(); ++f) {
            tab->cbFormat->setCurrentIndex(f);
            const QByteArray text = QByteArray::fromStdString(tab->Text());
            QVERIFY2(text.contains(headers[f]), text.constData());
            QTest::mouseClick(tab->btnCopy, Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(text));
            const QString path = dir.filePath(QStringLiteral("table.%1").arg(f));
            tab->SaveTo(path);
            QTRY_COMPARE(SavedNote(tab), QStringLiteral("Таблица записана в файл %1.").arg(path));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), text);
        }
        tab->cbFormat->setCurrentIndex(0);
        // rfind at position 0 is a starts-with test. It checks the tab-separated header row and
        // the all-zero first row, with lines ending in CR LF.
        QVERIFY(tab->Text().rfind("A\tB\tC\tA&B\tA&B|C\r\n0\t0\t0\t0\t0\r\n", 0) == 0);
        // The box names the file and the reason of the call that failed.
        QString box;
        // The handler records the message box's text and accepts it, so the failing save cannot
        // block the test.
        WhenModal([&](QWidget* modal) {
            if (auto* shown = qobject_cast<QMessageBox*>(modal)) {
                box = shown->text();
                shown->accept();
            }
        });
        // The folder does not exist, so the write fails and the box must give both the file and
        // the missing folder.
        const QString missing = dir.filePath(QStringLiteral("no-such-folder/table.tsv"));
        tab->SaveTo(missing);
        QTRY_VERIFY(!box.isEmpty());
        const QStringList lines = box.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("Не удалось записать файл %1.").arg(missing));
        QCOMPARE(lines[1], QStringLiteral("Папки %1 нет.").arg(dir.filePath(QStringLiteral("no-such-folder"))));
        // A failed save leaves no saved note.
        QVERIFY(SavedNote(tab).isEmpty());
    }

    void vectorAndLimits()
    {
        TAnalysisWindow* window = nullptr;
        W->edExpression->setText(QStringLiteral("A"));
        QTest::mouseClick(W->btnCalculate, Qt::LeftButton, {}, QPoint(5, 11));
        QTest::mouseClick(W->btnAnalysis, Qt::LeftButton);
        window = W->AnalysisWindow();
        TColumnsTab* tab = nullptr;
        for (int i = 0; i < window->Tabs->count() && !tab; ++i)
            tab = dynamic_cast<TColumnsTab*>(window->Tabs->widget(i));
        window->Tabs->setCurrentWidget(tab);
        // Four values mean two variables, so three columns leave only the function's own column
        // and no subformulas.
        window->edVector->setText(QStringLiteral("(0110)"));
        window->AnalyseVector();
        QCOMPARE(tab->lblNote->text(), QStringLiteral("Функция задана вектором значений: подформул нет."));
        QCOMPARE(tab->Grid->ColCount(), 3);

        QString wide;
        for (int k = 0; k < 130; ++k)
            wide += QStringLiteral("%1%2&%3").arg(k ? "|" : "").arg(QChar('A' + k / 26)).arg(QChar('A' + k % 26));
        tab = OpenOn(wide);
        QCOMPARE(tab->lblNote->text(),
                 QStringLiteral("В выражении больше 256 различных подформул: таблица с промежуточными столбцами не строится."));
        // Past the limit the grid is hidden, the note is shown in its place, and Save is disabled.
        QVERIFY(!tab->Grid->isVisibleTo(tab));
        QVERIFY(tab->lblNote->isVisibleTo(tab));
        QVERIFY(!tab->btnSave->isEnabled());
    }
};

// The class declares Q_OBJECT inside this .cpp file, so its moc output is included here after
// QTEST_MAIN.
QTEST_MAIN(TColumnsTabTest)
#include "ColumnsTabTest.moc"

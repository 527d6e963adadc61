// The analysis window in the textbook notation, used as a user uses it: the
// text typed into its fields, Enter pressed, the answer read from what the tab
// shows and from the window's session — each against the core's own answer
// (the command line's, or the same text read in the same notation).
#include "analysis/AnalysisWindow.h"
#include "analysis/model/AnalysisSession.h"
#include "analysis/model/FormSearches.h"
#include "report/AnalysisReport.h"
#include "widgets/ExpressionEdit.h"
#include "widgets/FieldEdit.h"
#include "widgets/StringGrid.h"
#include "widgets/OverlineBrowser.h"
#include "MainWindowFixture.h"
#include "WhenModal.h"
#include "main/frmKestravinMain.h"
#include "main/TruthTableModel.h"
#include "solutions/Report.h"
#include "solutions/Solutions.h"
#include "table/TruthTable.h"
#include "table/TruthTableBuilder.h"
#include "analysis/Notation.h"
#include "analysis/tabs/SolutionTab.h"
#include "analysis/tabs/PropertiesTab.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FieldEdit.h"
#include "text/Utf8Text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStandardItemModel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

namespace {

constexpr int SolutionGoalEquivalence = TSolutionTab::EquivalenceGoal;

// Types text into a field that is empty first, and presses Enter, as a user
// does; QTest types ASCII alone, so a formula's signs are pasted.
void TypeAndEnter(QWidget* field, const QString& text)
{
    field->setFocus();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(field, text);
    } else {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    QTest::keyClick(field, Qt::Key_Return);
}

// kestravin-cli's whole answer to arguments.
QString CliOutput(const QStringList& arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(KESTRAVIN_CLI_PATH), arguments);
    if (!cli.waitForFinished(30000) || cli.exitCode() != 0)
        qFatal("kestravin-cli failed");
    return QString::fromUtf8(cli.readAllStandardOutput());
}

// The first line of kestravin-cli's answer to arguments.
QString CliFirstLine(const QStringList& arguments) { return CliOutput(arguments).section(QLatin1Char('\n'), 0, 0).trimmed(); }

// «Решение» made current on topic (an index of its list); the tab once its working is shown.
TSolutionTab* SolveOn(TAnalysisWindow* window, int topic, int goal = 0)
{
    window->Tabs->setCurrentWidget(window->Solution);
    TSolutionTab* tab = window->Solution;
    tab->cbGoal->setCurrentIndex(goal);
    tab->cbTopic->setCurrentIndex(topic);
    if (!QTest::qWaitFor([tab] { return !tab->Solutions().empty(); }, 30000))
        qFatal("no working on «Решение»: %s", qPrintable(tab->Text->toPlainText()));
    return tab;
}

const QString SixtyOne = QStringLiteral("(x1 → x2) ∧ (x2 → x3) ∧ (x3 → x4) = 1; (y1 → y2) ∧ (y2 → y3) ∧ (y3 → y4) = 1; "
                                        "(z1 → z2) ∧ (z2 → z3) ∧ (z3 → z4) = 1; x4 ∧ y4 ∧ z4 = 0");

}  // namespace

class TTextbookWindowTest : public TMainWindowFixture {
    Q_OBJECT

    // Calculate of formula in the textbook notation, and the analysis window on it.
    TAnalysisWindow* OpenTextbook(const QString& formula)
    {
        W->edExpression->setText(formula);
        W->TextbookSyntax->trigger();
        TAnalysisWindow* window = Open();
        if (!window || !window->Session().Textbook() || !window->Session().Function())
            qFatal("no textbook function in the analysis window");
        return window;
    }

private slots:
    // A system on many lines: pasted with its line breaks, the field goes on many lines; Enter breaks a line there,
    // Ctrl+Enter reads it; a fault puts the caret in it; Shift+Enter on one line starts the next equation, and a
    // text without breaks goes back on one line.
    void systemOnManyLines()
    {
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x ∨ y"));
        auto* lines = window->findChild<QPlainTextEdit*>(QStringLiteral("edSystem"));
        QVERIFY(lines && lines->isHidden());
        QString system = SixtyOne;
        system.replace(QStringLiteral("; "), QStringLiteral("\n"));
        window->edVector->clear();
        window->edVector->setFocus();
        QApplication::clipboard()->setText(system);
        QTest::keyClick(window->edVector, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!lines->isHidden() && window->edVector->isHidden());
        QCOMPARE(lines->toPlainText(), system);
        const TAnalysedFunctionPtr before = window->Session().Function();
        QTest::keyClick(lines, Qt::Key_Return);
        QCOMPARE(lines->toPlainText(), system + QLatin1Char('\n'));
        QVERIFY(window->Session().Function() == before);
        QTest::keyClick(lines, Qt::Key_Backspace);
        QTest::keyClick(lines, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(window->Session().Function() != before);
        QCOMPARE(FromUtf8(window->Session().Function()->System->Solutions), QStringLiteral("61"));
        QCOMPARE(window->Session().Function()->Source, system);

        const QString faulty = QStringLiteral("x1 ∧ x2 = 1\nx3 ∨ ∨ x4 = 0");
        lines->setPlainText(faulty);
        QString box;
        WhenModal([&](QWidget* modal) {
            auto* shown = qobject_cast<QMessageBox*>(modal);
            box = shown ? shown->text() : QStringLiteral("?");
            if (shown)
                shown->button(QMessageBox::Ok)->click();
        });
        const TAnalysedFunctionPtr counted = window->Session().Function();
        QTest::keyClick(lines, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY2(box.contains(QStringLiteral("ожидался операнд")), qPrintable(box));
        QCOMPARE(lines->textCursor().position(), int(faulty.lastIndexOf(QStringLiteral("∨"))));
        QVERIFY(window->Session().Function() == counted);

        lines->setPlainText(QStringLiteral("x1 = 1"));
        QVERIFY(lines->isHidden() && !window->edVector->isHidden());
        QCOMPARE(window->edVector->text(), QStringLiteral("x1 = 1"));
        QTest::keyClick(window->edVector, Qt::Key_End);
        QTest::keyClick(window->edVector, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(!lines->isHidden());
        QCOMPARE(lines->toPlainText(), QStringLiteral("x1 = 1\n"));
    }

    // A system typed into the window's field: the count on «Свойства» is the command line's, the reading writes
    // every «…» out; up to 26 variables the tabs have its table, past 26 they say why they do not, and «Решение»
    // works the count out as the command line does.
    void systemInTheField_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("solutions");
        QTest::addColumn<QString>("written");  // a term the reading shows and the text has not
        QTest::newRow("61 solutions") << SixtyOne << QStringLiteral("61") << QString();
        QTest::newRow("pairs with «…»")
            << QStringLiteral("(¬(x1 ≡ y1)) ≡ (x2 ≡ y2) = 1; …; (¬(x8 ≡ y8)) ≡ (x9 ≡ y9) = 1") << QStringLiteral("1024")
            << QStringLiteral("(x5 ≡ y5)");
        QTest::newRow("64-variable chain") << QStringLiteral("(x1 → x2) ∧ … ∧ (x63 → x64) = 1") << QStringLiteral("65")
                                           << QStringLiteral("x20 → x21");
        QTest::newRow("2^64 solutions") << QStringLiteral("(x1 ∨ ¬x1) ∧ … ∧ (x64 ∨ ¬x64)")
                                        << QStringLiteral("18446744073709551616") << QStringLiteral("x10 ∨ ¬x10");
    }
    void systemInTheField()
    {
        QFETCH(QString, system);
        QFETCH(QString, solutions);
        QFETCH(QString, written);
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x ∨ y"));
        window->edVector->clear();
        TypeAndEnter(window->edVector, system);
        const TAnalysedFunctionPtr function = window->Session().Function();
        QVERIFY(function && function->System);
        QCOMPARE(CliOutput({QStringLiteral("--syntax"), QStringLiteral("textbook"), QStringLiteral("--count"), system})
                     .trimmed(),
                 solutions);
        QCOMPARE(FromUtf8(function->System->Solutions), solutions);
        QVERIFY(window->lblFunction->FullText().startsWith(QStringLiteral("Система уравнений: ")) ||
                window->lblFunction->FullText().startsWith(QStringLiteral("Формула: ")));
        QVERIFY(window->lblReading->isVisible());
        QVERIFY2(written.isEmpty() || window->lblReading->text().contains(written), qPrintable(window->lblReading->text()));
        ShowTab(window, QStringLiteral("Свойства"));
        const QString properties = window->Properties->Text->toPlainText();
        QVERIFY2(properties.contains(QStringLiteral("при которых верны все уравнения): %1.").arg(solutions)),
                 qPrintable(properties));

        const bool tableLess = function->System->Variables > 26;
        QCOMPARE(!function->Table, tableLess);
        QCOMPARE(window->btnReport->isEnabled(), !tableLess);
        QWidget* forms = ShowTab(window, QStringLiteral("Формы"));
        auto* note = forms->findChild<QLabel*>(QStringLiteral("lblDefinedOnly"));
        QCOMPARE(note && note->isVisible(), tableLess);
        if (tableLess)
            QCOMPARE(note->text(), TAnalysisTab::TableLessText());
        else  // the table of the system is the core's, its rows where f = 1 the solutions
            QCOMPARE(QString::number(function->Table->TrueCount()), solutions);

        TSolutionTab* tab = SolveOn(window, TSolutionTab::SystemTopic);
        QCOMPARE(FromUtf8(tab->Document(TSolutionFormat::Markdown)),
                 CliOutput({QStringLiteral("--syntax"), QStringLiteral("textbook"), QStringLiteral("--steps"),
                            QStringLiteral("system"), QStringLiteral("--"), system}));
        if (tableLess) {  // every other topic says why it is not worked
            tab->cbTopic->setCurrentIndex(static_cast<int>(TSolutionTopic::Pdnf));
            QVERIFY(tab->Solutions().empty());
            QVERIFY(tab->Text->toPlainText().startsWith(QStringLiteral("Переменных больше 26")));
        }
    }

    // A system Calculate built in the main window comes with its count and its reading, as one typed here.
    void systemFromCalculate()
    {
        TAnalysisWindow* window = OpenTextbook(SixtyOne);
        QVERIFY(window->Session().Function()->System);
        QCOMPARE(FromUtf8(window->Session().Function()->System->Solutions), QStringLiteral("61"));
        QCOMPARE(window->Session().Function()->Table->TrueCount(), std::uint64_t{61});
        QVERIFY(window->lblFunction->FullText().startsWith(QStringLiteral("Система уравнений: ")));
        ShowTab(window, QStringLiteral("Свойства"));
        QVERIFY(window->Properties->Text->toPlainText().contains(QStringLiteral("Уравнений: 4; переменных: 12.")));
    }

    // A system the reader refuses: its message, the caret at the fault (past the 26th variable too, not at the
    // 27th), and nothing else changes.
    void systemRefusedWithItsCaret()
    {
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x ∨ y"));
        const TAnalysedFunctionPtr before = window->Session().Function();
        const QString caption = window->lblFunction->FullText();
        QString conjunction;
        for (int k = 1; k <= 28; ++k)
            conjunction += (k > 1 ? QStringLiteral(" ∧ x") : QStringLiteral("x")) + QString::number(k);
        for (const QString& system : {QStringLiteral("x1 ∧ x2 = 1; x3 ∨ ∨ x4 = 0"),
                                      conjunction + QStringLiteral(" = 1; x29 ∨ ∨ x30 = 0")}) {
            QString box;
            WhenModal([&](QWidget* modal) {
                auto* shown = qobject_cast<QMessageBox*>(modal);
                box = shown ? shown->text() : QStringLiteral("?");
                if (shown)
                    shown->button(QMessageBox::Ok)->click();
            });
            window->edVector->clear();
            TypeAndEnter(window->edVector, system);
            QVERIFY2(box.contains(QStringLiteral("ожидался операнд")), qPrintable(box));
            QCOMPARE(window->edVector->cursorPosition(), system.lastIndexOf(QStringLiteral("∨")));
            QVERIFY(window->Session().Function() == before);
            QCOMPARE(window->lblFunction->FullText(), caption);
        }
    }

    // «Решение» by the laws: the tab's document is the command line's, byte for byte, for every goal it offers.
    void lawsChainAsTheCommandLine_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("to СКНФ") << QStringLiteral("A ∧ (A → B) → B") << 4 << QString()
                                 << QStringList{QStringLiteral("--goal"), QStringLiteral("pcnf")};
        QTest::newRow("to СДНФ") << QStringLiteral("A ∧ (A → B) → B") << 3 << QString()
                                 << QStringList{QStringLiteral("--goal"), QStringLiteral("pdnf")};
        QTest::newRow("simplify") << QStringLiteral("x ∧ (x̄ ∨ y) ∨ x ∧ ¬y") << 0 << QString()
                                  << QStringList{QStringLiteral("--goal"), QStringLiteral("simplify")};
        QTest::newRow("equivalence") << QStringLiteral("A ∧ (Ā ∨ B)") << SolutionGoalEquivalence << QStringLiteral("AB")
                                     << QStringList{};
        QTest::newRow("not equivalent") << QStringLiteral("A ∧ (Ā ∨ B)") << SolutionGoalEquivalence << QStringLiteral("B")
                                        << QStringList{};
    }
    void lawsChainAsTheCommandLine()
    {
        QFETCH(QString, formula);
        QFETCH(int, goal);
        QFETCH(QString, second);
        QFETCH(QStringList, options);
        TAnalysisWindow* window = OpenTextbook(formula);
        if (!second.isEmpty())
            window->Solution->edOthers->setText(second);
        TSolutionTab* tab = SolveOn(window, TSolutionTab::LawsTopic, goal);
        QStringList arguments{QStringLiteral("--syntax"), QStringLiteral("textbook"), QStringLiteral("--steps"),
                              QStringLiteral("laws"), QStringLiteral("--notation"), QStringLiteral("textbook")};
        arguments << options << QStringLiteral("--") << formula;
        if (!second.isEmpty())
            arguments << second;
        QCOMPARE(FromUtf8(tab->Document(TSolutionFormat::Markdown)), CliOutput(arguments));
        QVERIFY(tab->btnCopy->isEnabled());
        if (goal == 4)  // the tautology: the chain ends at 1, and the tab says there is no СКНФ
            QVERIFY(tab->Text->toPlainText().contains(QStringLiteral("СКНФ не существует")));
    }

    // The report is the core's composition of the session's data: with no tab but «Свойства» ever
    // opened it holds the forms, and its properties, forms and map are kestravin-cli --report's.
    void reportIsTheCommandLinesWithoutTheFormsTab_data()
    {
        QTest::addColumn<QString>("syntax");
        QTest::addColumn<QString>("formula");
        QTest::newRow("program's language") << QStringLiteral("kestravin") << QStringLiteral("A&B|!A&C");
        QTest::newRow("textbook") << QStringLiteral("textbook") << QStringLiteral("x₄ ∧ (¬x₁ ∨ x₃)");
        QTest::newRow("exam") << QStringLiteral("exam") << QStringLiteral("x1 → x2 → x3");
    }
    void reportIsTheCommandLinesWithoutTheFormsTab()
    {
        QFETCH(QString, syntax);
        QFETCH(QString, formula);
        W->edExpression->setText(formula);
        (syntax == QStringLiteral("exam") ? W->ExamSyntax : syntax == QStringLiteral("textbook") ? W->TextbookSyntax
                                                                                                 : W->KestravinSyntax)
            ->trigger();
        TAnalysisWindow* window = Open();
        QVERIFY(window && window->Session().Function());
        // The session's searches, started by the report itself, end; the report then takes their forms.
        window->ReportContents();
        const TFormSearches& searches = window->Session().Searches();
        QTRY_VERIFY_WITH_TIMEOUT(searches.Ended(TFormSearches::stMcnf), 20000);
        const TReportInput input = window->ReportInput();
        QVERIFY(input.Forms.Mdnf && input.Forms.Mcnf);
        const QString html = QString::fromStdString(AnalysisReportText(window->ReportContents(), false));

        QProcess cli;
        cli.start(QStringLiteral(KESTRAVIN_CLI_PATH), {QStringLiteral("--report"), QStringLiteral("--syntax"), syntax,
                                                       QStringLiteral("--"), formula});
        QVERIFY(cli.waitForFinished(60000) && cli.exitCode() == 0);
        const QString expected = QString::fromUtf8(cli.readAllStandardOutput());
        // «Свойства», «Формы» and the map, each the same section in both (the window then has «Решение»,
        // the command line every topic).
        const auto section = [](const QString& document, const QString& title) {
            const qsizetype from = document.indexOf(QStringLiteral("<h2>") + title + QStringLiteral("</h2>"));
            if (from < 0)
                return QString();
            qsizetype to = document.indexOf(QStringLiteral("<h2"), from + 1);
            if (to < 0)
                to = document.indexOf(QStringLiteral("</body>"), from);
            return document.mid(from, to - from);
        };
        for (const char* title : {"Свойства функции", "Формы", "Карта Карно"}) {
            const QString shown = section(html, QString::fromUtf8(title));
            QVERIFY2(!shown.isEmpty(), title);
            QCOMPARE(shown, section(expected, QString::fromUtf8(title)));
        }
        for (const char* part : {"Сокращённая ДНФ", "Минимальная КНФ", "Таблица Поста", "Двойственная функция"})
            QVERIFY2(html.contains(QString::fromUtf8(part)), part);
    }

    // The exam's item, in both windows: one binding runs left to right and the
    // reading shows its brackets; the textbook item still refuses the chain.
    void examItemReadsAChainLeftToRight()
    {
        QStringList boxes;
        const auto catchBox = [&boxes] {
            WhenModal([&boxes](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                boxes << (box ? box->text() : QString());
                if (box)
                    box->button(QMessageBox::Ok)->click();
            });
        };
        const QString chain = QStringLiteral("x1 → x2 → x3");
        W->edExpression->setText(chain);
        catchBox();
        W->TextbookSyntax->trigger();
        QTRY_COMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(QStringLiteral("(a → b) → c или a → (b → c)")), qPrintable(boxes[0]));

        W->ExamSyntax->trigger();
        QVERIFY(W->ExamSyntax->isChecked() && !W->TextbookSyntax->isChecked());
        const std::shared_ptr<const TTruthTable> built = W->TableModel()->Table();
        QCOMPARE(built->VariableNames(), (std::vector<std::string>{"x1", "x2", "x3"}));
        QCOMPARE(W->TableModel()->data(W->TableModel()->index(0, 3), Qt::ToolTipRole).toString(),
                 QStringLiteral("Прочитано как: (x1 → x2) → x3"));
        // (x1 → x2) → x3 is false on 000, x1 → (x2 → x3) would be true.
        for (std::uint64_t row = 0; row < 8; ++row) {
            const bool x1 = row & 4, x2 = row & 2, x3 = row & 1;
            QCOMPARE(bool((built->ResultWords()[0] >> row) & 1), (!(!x1 || x2)) || x3);
        }

        TAnalysisWindow* window = Open();
        QVERIFY(window);
        QCOMPARE(window->Session().Syntax(), TInputSyntax::Exam);
        QCOMPARE(window->cmbSyntax->currentText(), QStringLiteral("Запись ЕГЭ"));
        QCOMPARE(window->Session().Function()->Syntax, TInputSyntax::Exam);
        QCOMPARE(window->Session().Function()->Table, built);
        // «Таблица» reads the text in the exam's convention too: the command line's columns.
        QWidget* tab = ShowTab(window, QStringLiteral("Таблица"));
        auto* grid = tab->findChild<TStringGrid*>(QStringLiteral("strgColumns"));
        QStringList headers;
        for (int c = 0; c < grid->Model()->columnCount(); ++c)
            headers << grid->Model()->index(0, c).data().toString();
        QCOMPARE(headers.join(QLatin1Char('\t')),
                 CliFirstLine({QStringLiteral("--syntax"), QStringLiteral("exam"), QStringLiteral("--columns"),
                               QStringLiteral("all"), chain}));
        QVERIFY(headers.contains(QStringLiteral("x1 → x2")));

        // The window's own field, by its own switch.
        window->cmbSyntax->setCurrentIndex(static_cast<int>(TInputSyntax::Textbook));
        QCOMPARE(window->Session().Syntax(), TInputSyntax::Textbook);
        catchBox();
        window->edVector->clear();
        TypeAndEnter(window->edVector, QStringLiteral("x → y → z"));
        QTRY_COMPARE(boxes.size(), 2);
        QVERIFY(boxes[1].contains(QStringLiteral("(a → b) → c или a → (b → c)")));
        QCOMPARE(window->Session().Function()->Table, built);
        CancelWhenModal();

        window->cmbSyntax->setCurrentIndex(static_cast<int>(TInputSyntax::Exam));
        window->edVector->clear();
        TypeAndEnter(window->edVector, QStringLiteral("x → y → z"));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(window->lblReading->text(), QStringLiteral("Прочитано как: (x → y) → z"));
        QCOMPARE(window->Session().Function()->Syntax, TInputSyntax::Exam);
        QCOMPARE(window->Session().Function()->Table->ResultWords()[0] & 1, std::uint64_t{0});
    }

    // «Таблица» of a textbook formula is its school table, the command line's.
    void columnsOfATextbookFormula_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::newRow("implication") << QStringLiteral("x₁ → x̄₂ ∨ x₃");
        QTest::newRow("juxtaposed product") << QStringLiteral("ab ∨ ¬c");
    }
    void columnsOfATextbookFormula()
    {
        QFETCH(QString, formula);
        TAnalysisWindow* window = OpenTextbook(formula);
        QVERIFY(!window->Session().Function()->IsVector);
        QWidget* tab = ShowTab(window, QStringLiteral("Таблица"));
        auto* grid = tab->findChild<TStringGrid*>(QStringLiteral("strgColumns"));
        QVERIFY(grid->isVisibleTo(tab));
        QStringList headers;
        for (int c = 0; c < grid->Model()->columnCount(); ++c)
            headers << grid->Model()->index(0, c).data().toString();
        const QString cli = CliFirstLine({QStringLiteral("--syntax"), QStringLiteral("textbook"), QStringLiteral("--columns"),
                                          QStringLiteral("all"), formula});
        QCOMPARE(headers.join(QLatin1Char('\t')), cli);
        if (formula.startsWith(QStringLiteral("x₁")))
            QCOMPARE(headers, (QStringList{QStringLiteral("x₁"), QStringLiteral("x₂"), QStringLiteral("x₃"),
                                           QStringLiteral("x̄₂"), QStringLiteral("x̄₂ ∨ x₃"), formula}));
        // The last column is the function itself, row by row.
        const TTruthTable& table = *window->Session().Function()->Table;
        const int last = grid->Model()->columnCount() - 1;
        const QString one = grid->Model()->index(1, 0).data().toString() == QStringLiteral("1") ? QStringLiteral("1")
                                                                                                  : QStringLiteral("И");
        for (std::uint64_t row = 1; row < table.RowCount(); ++row)
            QCOMPARE(grid->Model()->index(int(row), last).data().toString() == one,
                     table.Cell(table.VariableCount(), row) == one.toStdString());
    }

    // A g kept on «Сравнение» is read again in the notation the window reads, when f changes.
    void comparisonReadsAKeptGInTheWindowsNotation()
    {
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x ∧ y"));
        QWidget* tab = ShowTab(window, QStringLiteral("Сравнение"));
        auto* result = tab->findChild<QTextBrowser*>(QStringLiteral("ComparisonText"));
        TypeAndEnter(tab->findChild<QWidget*>(QStringLiteral("edSecond")), QStringLiteral("xy"));
        QVERIFY2(result->toPlainText().contains(QStringLiteral("Формулы равносильны")), qPrintable(result->toPlainText()));

        Build(QStringLiteral("y ∧ x"));
        QCOMPARE(window->Session().Function()->Source, QStringLiteral("y ∧ x"));
        QVERIFY2(result->toPlainText().contains(QStringLiteral("Формулы равносильны")), qPrintable(result->toPlainText()));
        QVERIFY(result->toPlainText().contains(QStringLiteral("над переменными x, y")));
    }

    // «Решение»'s second formula and Post's system keep their case and are read in the textbook notation.
    void solutionFieldsReadTheWindowsNotation()
    {
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x ∧ y"));
        QWidget* tab = ShowTab(window, QStringLiteral("Решение"));
        auto* topic = tab->findChild<QComboBox*>(QStringLiteral("cbTopic"));
        auto* others = tab->findChild<QLineEdit*>(QStringLiteral("edSolutionOthers"));
        auto* text = tab->findChild<QTextBrowser*>(QStringLiteral("SolutionText"));
        QString box;
        WhenModal([&](QWidget* modal) {
            auto* shown = qobject_cast<QMessageBox*>(modal);
            box = shown ? shown->text() : QStringLiteral("?");
            if (shown)
                shown->button(QMessageBox::Ok)->click();
        });

        topic->setCurrentIndex(static_cast<int>(TSolutionTopic::Equivalent));
        TypeAndEnter(others, QStringLiteral("xy"));
        QCOMPARE(others->text(), QStringLiteral("xy"));
        QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QStringLiteral("формулы равносильны.")), 10000);

        // Post's system in the notation: x ∨ y and x ⊕ y with x ∧ y.
        topic->setCurrentIndex(static_cast<int>(TSolutionTopic::Post));
        others->clear();
        TypeAndEnter(others, QStringLiteral("x ∨ y; x ⊕ y"));
        QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QStringLiteral("x ⊕ y")), 10000);
        QVERIFY2(box.isEmpty(), qPrintable(box));

        // Back in the program's language, letters become capitals again.
        window->SetTextbookSyntax(false);
        others->clear();
        QTest::keyClicks(others, QStringLiteral("a"));
        QCOMPARE(others->text(), QStringLiteral("A"));
    }

    // A long textbook formula is read off the interface thread, behind the
    // progress dialog, and ends with its table as a short one does.
    void aLongTextbookFormulaIsCalculatedInTheBackground()
    {
        QString text;
        for (int k = 0; k < 200'000; ++k)
            text += QStringLiteral("(a ∨ b) ∧ ");
        text += QLatin1Char('c');
        W->edExpression->setText(text);
        W->TextbookSyntax->trigger();
        // The click came back at once: the dialog is up and no table yet.
        QVERIFY(W->findChild<QProgressDialog*>(QStringLiteral("CalculateProgress")));
        QTRY_VERIFY_WITH_TIMEOUT(!W->findChild<QProgressDialog*>(QStringLiteral("CalculateProgress")), 60'000);
        QCOMPARE(W->TableModel()->Table()->VariableCount(), 3);
        QCOMPARE(W->TableModel()->Table()->TrueCount(), std::uint64_t{3});  // c ∧ (a ∨ b)
    }

    // A one-literal clause over an indexed name is the whole name, and every
    // negated name has its bar: x₄(x̄₁ ∨ x₃), on the panel and in the report.
    void formsOverIndexedNames()
    {
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x₄ ∧ (¬x₁ ∨ x₃)"));
        QWidget* tab = ShowTab(window, QStringLiteral("Формы"));
        const TFormSearches& searches = window->Session().Searches();
        QTRY_VERIFY_WITH_TIMEOUT(searches.Ended(TFormSearches::stMcnf), 20000);
        QCOMPARE(searches.Outcome(TFormSearches::stMcnf).Form.Terms.size(), std::size_t{2});
        auto* cnf = tab->findChild<QGroupBox*>(QStringLiteral("Mcnf"))->findChild<QPlainTextEdit*>();
        QCOMPARE(cnf->toPlainText(), QStringLiteral("x₄(x\u0304₁ ∨ x₃)"));
        auto* dnf = tab->findChild<QGroupBox*>(QStringLiteral("Mdnf"))->findChild<QPlainTextEdit*>();
        QCOMPARE(dnf->toPlainText(), QStringLiteral("x\u0304₁x₄ ∨ x₃x₄"));
        const std::string html = AnalysisReportText(window->ReportContents(), false);
        QVERIFY(QString::fromStdString(html).contains(QStringLiteral("x₄(x\u0304₁ ∨ x₃)")));
    }

    // Names like x₁ are not the program's language: «Формы» copies them in the
    // textbook notation, which reads back as the same function.
    void formsCopyInANotationThatReadsBack()
    {
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x₄ ∧ (¬x₁ ∨ x₃)"));
        QWidget* tab = ShowTab(window, QStringLiteral("Формы"));
        auto* notation = tab->findChild<QComboBox*>(QStringLiteral("cbNotation"));
        QCOMPARE(window->Session().CopyNotation(), TNotation::Textbook);
        QCOMPARE(notation->currentData().toInt(), int(TNotation::Textbook));
        auto* items = qobject_cast<QStandardItemModel*>(notation->model());
        QVERIFY(!items->item(notation->findData(int(TNotation::Kestravin)))->isEnabled());

        const TFormSearches& searches = window->Session().Searches();
        QTRY_VERIFY_WITH_TIMEOUT(searches.Ended(TFormSearches::stMcnf), 20000);
        auto* mdnf = tab->findChild<QGroupBox*>(QStringLiteral("Mdnf"));
        QPushButton* copy = nullptr;
        for (QPushButton* button : mdnf->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
            if (button->text() == QStringLiteral("Копировать"))
                copy = button;
        QVERIFY(copy);
        QApplication::clipboard()->clear();
        QTRY_VERIFY(copy->isEnabled());
        copy->click();
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::clipboard()->text().isEmpty(), 10000);
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, QStringLiteral("x\u0304₁x₄ ∨ x₃x₄"));
        const QByteArray utf8 = copied.toUtf8();
        const TCalculateResult back = TTruthTableBuilder::CalculateTextbook(std::string_view(utf8.constData(), utf8.size()),
                                                                            TGlyphMode::Digits);
        QCOMPARE(back.End, TCalculateResult::ceTable);
        QCOMPARE(back.Table->VariableNames(), window->Session().Function()->Table->VariableNames());
        QCOMPARE(back.Table->ResultWords(), window->Session().Function()->Table->ResultWords());

        // A function of the program's letters is offered its language again.
        W->edExpression->setText(QStringLiteral("A&B"));
        W->KestravinSyntax->trigger();
        QVERIFY(window->Session().Function()->Table->NamedByLetters());
        QVERIFY(items->item(notation->findData(int(TNotation::Kestravin)))->isEnabled());
    }

    // A second formula kept on «Решение» that the new function's language cannot read is said so
    // in the tab, with no box nobody asked for; Enter in the field still gets the box.
    void solutionSaysAKeptFormulaDoesNotRead()
    {
        TAnalysisWindow* window = OpenTextbook(QStringLiteral("x ∧ y"));
        QWidget* tab = ShowTab(window, QStringLiteral("Решение"));
        auto* topic = tab->findChild<QComboBox*>(QStringLiteral("cbTopic"));
        auto* others = tab->findChild<QLineEdit*>(QStringLiteral("edSolutionOthers"));
        auto* text = tab->findChild<QTextBrowser*>(QStringLiteral("SolutionText"));
        topic->setCurrentIndex(static_cast<int>(TSolutionTopic::Equivalent));
        TypeAndEnter(others, QStringLiteral("xy"));
        QTRY_VERIFY_WITH_TIMEOUT(text->toPlainText().contains(QStringLiteral("формулы равносильны.")), 10000);

        auto boxes = std::make_shared<QStringList>();
        const auto catchBoxes = [boxes] {
            WhenModal([boxes](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                *boxes << (box ? box->text() : QString());
                if (box)
                    box->button(QMessageBox::Ok)->click();
            });
        };
        catchBoxes();
        // The program's language: xy is no formula of it.
        W->edExpression->setText(QStringLiteral("A&B"));
        W->KestravinSyntax->trigger();
        QVERIFY(!window->Session().Textbook());
        QTRY_VERIFY(text->toPlainText().startsWith(QStringLiteral("Вторая формула не прочитана: ")));
        QTest::qWait(100);
        QVERIFY2(boxes->isEmpty(), qPrintable(boxes->join(QLatin1Char('|'))));

        QTest::keyClick(others, Qt::Key_Return);
        QTRY_COMPARE(boxes->size(), 1);
    }

    // Copy of «Свойства» as plain text keeps every bar, as combining macrons
    // (it gave «её СДНФ: AB ∨ AB» for the dual of a vector).
    void propertiesCopyKeepsTheBars_data()
    {
        QTest::addColumn<QString>("vector");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a vector's dual") << QStringLiteral("0110") << QString() << QStringLiteral("её СДНФ: A\u0304 B\u0304 ∨ AB");
        QTest::newRow("a formula's dual") << QString() << QStringLiteral("!A&!B") << QStringLiteral("f* = A\u0304 ∨ B\u0304");
    }
    void propertiesCopyKeepsTheBars()
    {
        QFETCH(QString, vector);
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        TAnalysisWindow* window = expression.isEmpty() ? Open() : OpenOn(expression);
        if (!vector.isEmpty())
            TypeAndEnter(window->findChild<QWidget*>(QStringLiteral("edVector")), vector);
        QWidget* tab = ShowTab(window, QStringLiteral("Свойства"));
        auto* text = tab->findChild<QTextBrowser*>(QStringLiteral("PropertiesText"));
        QVERIFY(text->toHtml().contains(QStringLiteral("overline")));
        text->selectAll();
        text->copy();
        const QString copied = QApplication::clipboard()->text();

        QVERIFY2(copied.contains(expected), qPrintable(copied));
        // Nothing else changes: without its macrons the copy is the view's text.
        QString plain = text->toPlainText();
        plain.remove(QChar(0x200A));
        QCOMPARE(QString(copied).remove(QChar(0x0304)), plain);
    }
};

QTEST_MAIN(TTextbookWindowTest)
#include "TextbookWindowTest.moc"

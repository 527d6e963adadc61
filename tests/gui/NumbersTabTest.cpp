// «Задачи с числами» in the real analysis window, offscreen: the exam's tasks
// typed as printed, each answer and working compared with what the real
// kestravin-cli says for the same text, and refusals with their carets.
#include "analysis/AnalysisWindow.h"
#include "analysis/tabs/NumbersTab.h"
#include "MainWindowFixture.h"
#include "text/Utf8Text.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

namespace {

// The list's items by what they ask.
enum TItem { LeastXFalse = 1, WhichTrue = 4, WhichFalse = 5, LeastA = 6, GreatestA = 7, LeastLength = 8 };

struct TCliRun {
    int Status = -1;
    QString Out, Err;
};

TCliRun RunCli(const QStringList& arguments)
{
    QProcess cli;
    cli.start(QStringLiteral(KESTRAVIN_CLI_PATH), arguments);
    if (!cli.waitForFinished(30000))
        qFatal("kestravin-cli did not finish");
    return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
}

}  // namespace

class TNumbersTabTest : public TMainWindowFixture {
    Q_OBJECT

    TNumbersTab* OpenTab()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"), 900);
        auto* tab = window->findChild<TNumbersTab*>(QStringLiteral("NumbersTab"));
        window->Tabs->setCurrentWidget(tab);
        if (!QTest::qWaitForWindowActive(window))
            qFatal("the analysis window is not active");
        return tab;
    }

    static void Pose(TNumbersTab* tab, const QString& text, int item, int domain, const QString& among)
    {
        tab->edText->setPlainText(text);
        tab->cbQuestion->setCurrentIndex(item);
        tab->cbDomain->setCurrentIndex(domain);
        tab->edAmong->setText(among);
    }

    // As a user does: the button, then the answer when it comes.
    static void Solve(TNumbersTab* tab)
    {
        QTest::mouseClick(tab->btnSolve, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!tab->Solving(), 30000);
    }

private slots:
    // The tasks: the answer in large type, and the very answer and
    // working of the command line for the same text and question.
    void answersAsTheCommandLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("domain");
        QTest::addColumn<QString>("among");
        QTest::addColumn<QStringList>("cli");
        QTest::addColumn<QString>("answer");
        QTest::newRow("least x false") << QStringLiteral("НЕ ((x < 8) И (x < 21)) ИЛИ (x нечётное)") << int(LeastXFalse) << 0
                                       << QString() << QStringList{"least-x", "--false", "--domain", "natural"}
                                       << QStringLiteral("2");
        QTest::newRow("which false") << QStringLiteral("НЕ (число > 50) ИЛИ (число чётное)") << int(WhichFalse) << 0
                                     << QStringLiteral("123, 56, 9, 8")
                                     << QStringList{"which", "--false", "--among", "123,56,9,8"} << QStringLiteral("123");
        QTest::newRow("which names") << QStringLiteral("НЕ (Первая буква гласная) И (Количество букв > 5)") << int(WhichTrue)
                                     << 0 << QStringLiteral("Иван, Елена, Антон, Михаил, Ярослав")
                                     << QStringList{"which", "--true", "--among", "Иван,Елена,Антон,Михаил,Ярослав"}
                                     << QStringLiteral("Михаил");
        QTest::newRow("ДЕЛ, least A") << QStringLiteral("(ДЕЛ(x, 13) → ¬ДЕЛ(x, 21)) ∨ (x + A ≥ 500)") << int(LeastA) << 0
                                      << QString() << QStringList{"least-A", "--domain", "natural"} << QStringLiteral("227");
        QTest::newRow("bitwise, greatest A") << QStringLiteral("(x&A ≠ 0) → ((x&10 = 0) → (x&3 ≠ 0))") << int(GreatestA) << 2
                                             << QString() << QStringList{"greatest-A", "--domain", "nonnegative"}
                                             << QStringLiteral("11");
        QTest::newRow("segment, definitions on their lines")
            << QStringLiteral("P = [10, 29]\nQ = [13, 18]\n(x ∈ P) → (((x ∈ Q) ∧ ¬(x ∈ A)) → ¬(x ∈ P))") << int(LeastLength) << 0
            << QString() << QStringList{"least-length-A"} << QString();
    }
    void answersAsTheCommandLine()
    {
        QFETCH(QString, text);
        QFETCH(int, item);
        QFETCH(int, domain);
        QFETCH(QString, among);
        QFETCH(QStringList, cli);
        QFETCH(QString, answer);
        TNumbersTab* tab = OpenTab();
        Pose(tab, text, item, domain, among);
        Solve(tab);
        const TCliRun run = RunCli(QStringList{QStringLiteral("--numbers")} << cli << QStringLiteral("--") << text);
        QCOMPARE(run.Status, 0);
        const QString first = run.Out.section(QLatin1Char('\n'), 0, 0);
        if (!answer.isEmpty())
            QCOMPARE(first, answer);
        QCOMPARE(tab->lblAnswer->text(), first);
        QVERIFY(tab->lblAnswer->font().pointSizeF() > tab->font().pointSizeF() * 2);
        QVERIFY(!tab->lblMessage->isVisibleTo(tab));
        QCOMPARE(tab->Working->toPlainText(), run.Out.section(QLatin1Char('\n'), 1).trimmed());
    }

    // No answer: said in the answer's place, with the core's reason, as the command line's exit 4.
    void noAnswerSaysWhy()
    {
        TNumbersTab* tab = OpenTab();
        const QString text = QStringLiteral("x > 5");
        Pose(tab, text, 2, 0, QString());  // the greatest natural x for which x > 5 is true: none
        // Ctrl+Enter in the field solves as the button does.
        tab->edText->setFocus();
        QTest::keyClick(tab->edText, Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(tab->Solving() || !tab->lblAnswer->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!tab->Solving(), 30000);
        QCOMPARE(tab->edText->toPlainText(), text);
        const TCliRun run = RunCli({"--numbers", "greatest-x", "--true", "--", text});
        QCOMPARE(run.Status, 4);
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("Ответа нет"));
        QCOMPARE(tab->lblMessage->text(), run.Err.trimmed());
        QCOMPARE(tab->Working->toPlainText(), run.Out.trimmed());
    }

    // A refusal: the core's message, the caret at the fault (on the second
    // line, past a non-ASCII character), the text and the choices as they were.
    void aRefusalPointsAtTheFault_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fault");
        QTest::newRow("undefined set") << QStringLiteral("P = [10, 29]\n(x ∈ P) → (x ∈ Q)") << QStringLiteral("Q");
        QTest::newRow("Cyrillic х") << QStringLiteral("НЕ (x < 8) ИЛИ (х нечётное)") << QStringLiteral("х");
    }
    void aRefusalPointsAtTheFault()
    {
        QFETCH(QString, text);
        QFETCH(QString, fault);
        TNumbersTab* tab = OpenTab();
        Pose(tab, QStringLiteral("x > 5"), LeastXFalse, 2, QString());
        Solve(tab);
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("0"));

        tab->edText->setPlainText(text);
        Solve(tab);
        const TCliRun run = RunCli({"--numbers", "least-x", "--false", "--domain", "nonnegative", "--", text});
        QCOMPARE(run.Status, 1);
        QCOMPARE(tab->lblMessage->text(), run.Err.section(QLatin1Char('\n'), 0, 0));
        QVERIFY(tab->lblMessage->text().startsWith(QStringLiteral("В позиции")));
        QCOMPARE(tab->edText->textCursor().position(), text.lastIndexOf(fault));
        QCOMPARE(tab->window()->focusWidget(), tab->edText);
        QVERIFY(tab->lblAnswer->text().isEmpty());
        QVERIFY(tab->Working->toPlainText().isEmpty());
        QCOMPARE(tab->edText->toPlainText(), text);
        QCOMPARE(tab->cbQuestion->currentIndex(), int(LeastXFalse));
        QCOMPARE(tab->cbDomain->currentIndex(), 2);
    }

    // The tab's own fields: a range backwards, an empty item of the list; nothing is asked of the core.
    void aFieldsFaultIsShownInIt()
    {
        TNumbersTab* tab = OpenTab();
        Pose(tab, QStringLiteral("x > 15"), LeastXFalse, 3, QString());
        tab->edFrom->setText(QStringLiteral("10"));
        tab->edTo->setText(QStringLiteral("5"));
        QTest::mouseClick(tab->btnSolve, Qt::LeftButton);
        QVERIFY(!tab->Solving());
        // The window's focus widget: the window need not be active yet.
        QCOMPARE(tab->window()->focusWidget(), tab->edTo);
        QVERIFY(tab->lblMessage->text().startsWith(QStringLiteral("Отрезок значений x")));
        tab->edTo->setText(QStringLiteral("20"));
        Solve(tab);
        QCOMPARE(tab->lblAnswer->text(), QStringLiteral("10"));

        Pose(tab, QStringLiteral("НЕ (число > 50) ИЛИ (число чётное)"), WhichFalse, 0, QStringLiteral("123, , 8"));
        QTest::mouseClick(tab->btnSolve, Qt::LeftButton);
        QVERIFY(!tab->Solving());
        QCOMPARE(tab->window()->focusWidget(), tab->edAmong);
        QCOMPARE(tab->edAmong->cursorPosition(), 4);
        QVERIFY(tab->lblAnswer->text().isEmpty());
    }

    // Only the fields the question uses can be typed in.
    void theQuestionEnablesItsFields()
    {
        TNumbersTab* tab = OpenTab();
        struct TCase {
            int Item;
            bool Domain, Unknown, Among;
        };
        for (const TCase& c : {TCase{LeastXFalse, true, false, false}, TCase{WhichFalse, false, false, true},
                               TCase{LeastA, true, true, false}, TCase{LeastLength, false, false, false}}) {
            tab->cbQuestion->setCurrentIndex(c.Item);
            QCOMPARE(tab->cbDomain->isEnabled(), c.Domain);
            QCOMPARE(tab->cbUnknownDomain->isEnabled(), c.Unknown);
            QCOMPARE(tab->edAmong->isEnabled(), c.Among);
        }
        tab->cbQuestion->setCurrentIndex(LeastXFalse);
        QVERIFY(!tab->edFrom->isEnabled());
        tab->cbDomain->setCurrentIndex(3);
        QVERIFY(tab->edFrom->isEnabled() && tab->edTo->isEnabled());
    }
};

QTEST_MAIN(TNumbersTabTest)
#include "NumbersTabTest.moc"

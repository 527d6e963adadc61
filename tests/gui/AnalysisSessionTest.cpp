// The analysis window's session as its tabs drive it: one function, one
// language, one stale flag, and one set of long searches that the first
// reader starts and every later one shares — each state against the core's
// own answer, through what a user does and what a tab shows.
#include "analysis/AnalysisWindow.h"
#include "analysis/model/AnalysisSession.h"
#include "analysis/model/FormSearches.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"
#include "minimise/Minimizer.h"
#include "minimise/PrimeImplicants.h"
#include "table/TruthTable.h"
#include "widgets/ExpressionEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// A panel's title as the tab shows it, in plain text.
QString PanelTitle(QWidget* tab, const char* panel)
{
    auto* box = tab->findChild<QGroupBox*>(QLatin1String(panel));
    QLabel* title = box ? box->findChild<QLabel*>() : nullptr;
    return title ? title->text() : QString();
}

}  // namespace

class TAnalysisSessionTest : public TMainWindowFixture {
    Q_OBJECT

private slots:
    // No search runs until a reader asks; «Формы» asks, and its answers are the core's.
    void searchesStartWithTheirFirstReaderAndAreShared()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|!A&C|B&C"));
        TAnalysisSession& session = window->Session();
        const TFormSearches& searches = session.Searches();
        QVERIFY(!searches.Function());  // «Свойства» needs none

        QSignalSpy started(&searches, &TFormSearches::StageStarted);
        QWidget* forms = ShowTab(window, QStringLiteral("Формы"));
        QCOMPARE(searches.Function(), session.Function());
        QTRY_VERIFY_WITH_TIMEOUT(searches.Ended(TFormSearches::stPrimes), 20000);
        QCOMPARE(started.count(), 3);

        const TTruthTable& table = *session.Function()->Table;
        const TMinimalForm dnf = MinimalDnf(table, TSearchControl());
        const TMinimalForm cnf = MinimalCnf(table, TSearchControl());
        QCOMPARE(searches.Outcome(TFormSearches::stMdnf).Form.Literals, dnf.Literals);
        QCOMPARE(searches.Outcome(TFormSearches::stMcnf).Form.Literals, cnf.Literals);
        std::uint64_t primes = 0;
        ForEachPrime(table.ResultWords(), table.VariableCount(), -1, [&](const TCube&) { return ++primes, true; }, nullptr);
        QCOMPARE(searches.Outcome(TFormSearches::stPrimes).Primes, primes);
        QVERIFY2(PanelTitle(forms, "Mdnf").contains(QString::number(dnf.Terms.size())), qPrintable(PanelTitle(forms, "Mdnf")));

        // Another tab and back: the answers stand, nothing is searched again.
        ShowTab(window, QStringLiteral("Свойства"));
        ShowTab(window, QStringLiteral("Формы"));
        QCOMPARE(started.count(), 3);
        QVERIFY(searches.Ended(TFormSearches::stMcnf));
    }

    // A new function drops the old searches and the stale flag; an edit of the main window's expression raises it.
    void aNewFunctionResetsTheSession()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A|B"));
        TAnalysisSession& session = window->Session();
        ShowTab(window, QStringLiteral("Формы"));
        QVERIFY(session.Searches().Function());
        QSignalSpy changed(&session, &TAnalysisSession::FunctionChanged);

        W->edExpression->setText(QStringLiteral("A&B&C"));
        QVERIFY(session.IsStale());
        QVERIFY(window->findChild<QLabel*>(QStringLiteral("lblStale"))->isVisibleTo(window));

        Build(QStringLiteral("A&B&C"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(session.Function()->Table->VariableCount(), 3);
        QVERIFY(!session.IsStale());
        QVERIFY(!window->findChild<QLabel*>(QStringLiteral("lblStale"))->isVisibleTo(window));
        // «Формы» is shown: it asked again, for the new function.
        QCOMPARE(session.Searches().Function(), session.Function());
    }

    // The switch beside the field and the main window's notation are one setting of the session.
    void theLanguageIsTheSessions()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A"));
        TAnalysisSession& session = window->Session();
        QSignalSpy syntax(&session, &TAnalysisSession::SyntaxChanged);
        auto* chooser = window->findChild<QComboBox*>(QStringLiteral("cmbSyntax"));
        chooser->setCurrentIndex(1);
        QVERIFY(session.Textbook());
        QCOMPARE(syntax.count(), 1);
        W->KestravinSyntax->trigger();
        QVERIFY(!session.Textbook());
        QCOMPARE(chooser->currentIndex(), 0);
        QCOMPARE(syntax.count(), 2);
        W->ExamSyntax->trigger();
        QCOMPARE(session.Syntax(), TInputSyntax::Exam);
        QCOMPARE(chooser->currentIndex(), 2);
        QCOMPARE(syntax.count(), 3);
        QCOMPARE(syntax.last().at(0).value<TInputSyntax>(), TInputSyntax::Exam);
    }
};

QTEST_MAIN(TAnalysisSessionTest)
#include "AnalysisSessionTest.moc"

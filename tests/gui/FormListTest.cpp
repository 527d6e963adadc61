// «Формы»'s lists of every minimal and every тупиковая form, and the window's
// exact search, on the offscreen platform: what the window shows and copies is
// checked against the core's enumerator and against kestravin-cli itself.
#include "analysis/AnalysisWindow.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/forms/FormList.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/FormWriter.h"
#include "minimise/CoverEnumerator.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"

#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The digits of a pseudo-random function of n variables (about half its rows true).
QString RandomVector(int n, std::uint64_t seed)
{
    QString digits;
    std::uint64_t state = seed;
    for (std::uint64_t row = 0; row < (std::uint64_t{1} << n); ++row) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        digits += (state >> 62) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return digits;
}

struct TCliRun {
    QString Out, Err;
};

TCliRun Cli(const QStringList& args)
{
    QProcess cli;
    cli.start(QStringLiteral(KESTRAVIN_CLI_PATH), args);
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        qFatal("kestravin-cli failed");
    return {QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
}

// The core's list, written one form a line as the window copies it.
QString CoreList(const TTruthTable& table, TFormKind kind, TCoverKind cover, TNotation notation, std::uint64_t& count)
{
    const TCoverList list = kind == TFormKind::Dnf
                                ? ListDnfs(table.ResultWords(), table.VariableCount(), cover, 1000, TSearchControl{})
                                : ListCnfs(table.ResultWords(), table.VariableCount(), cover, 1000, TSearchControl{});
    count = list.Count;
    std::string text;
    TStringSink sink(text);
    for (const auto& form : list.Forms) {
        TFormWriter writer(kind, notation, table.VariableNames(), sink);
        for (const TCube& term : form)
            writer.Term(term);
        writer.Finish();
        sink.Write("\n", 1);
    }
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What Copy puts on the clipboard; empty when it put nothing.
QString Copied(TFormList* list)
{
    QGuiApplication::clipboard()->clear();
    if (!QTest::qWaitFor([&] { return list->btnCopy->isEnabled(); }, 20000))
        return QString();
    QTest::mouseClick(list->btnCopy, Qt::LeftButton);
    QTest::qWaitFor([&] { return !list->IsCopying(); }, 5000);
    return QGuiApplication::clipboard()->text();
}

}  // namespace

class TFormListTest : public TMainWindowFixture {
    Q_OBJECT

    TAnalysisWindow* OpenOn(const QString& input, bool textbook = false)
    {
        TAnalysisWindow* window = Open();
        window->SetTextbookSyntax(textbook);
        window->edVector->setText(input);
        window->AnalyseVector();
        window->Tabs->setCurrentWidget(window->Forms);
        return window;
    }

    static void WaitForList(TFormList* list)
    {
        QTRY_VERIFY_WITH_TIMEOUT(list->btnCopy->isEnabled() && !list->IsRunning(), 20000);
    }

private slots:
    // Σ(0,1,2,5,6,7): two minimal DNFs and five тупиковые, in the function's
    // own names; every list is the core's, and Copy puts it on the clipboard
    // in the window's notation, one form a line.
    void cyclicFunctionListsAndCopies()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("f(x, y, z) = Σ(0, 1, 2, 5, 6, 7)"), true);
        TFormsTab* forms = window->Forms;
        const auto table = window->Function()->Table;
        struct TCase {
            TFormList* List;
            TFormKind Kind;
            int Choice;
            TCoverKind Cover;
            QString Count;
        };
        const TCase cases[] = {
            {forms->MdnfList, TFormKind::Dnf, 0, TCoverKind::Minimal, QStringLiteral("минимальных ДНФ: 2")},
            {forms->MdnfList, TFormKind::Dnf, 1, TCoverKind::Irredundant, QStringLiteral("тупиковых ДНФ: 5")},
            // Its false rows 3 and 4 are not neighbours: one CNF, the perfect one.
            {forms->McnfList, TFormKind::Cnf, 0, TCoverKind::Minimal, QStringLiteral("минимальных КНФ: 1")},
            {forms->McnfList, TFormKind::Cnf, 1, TCoverKind::Irredundant, QStringLiteral("тупиковых КНФ: 1")},
        };
        for (const TCase& c : cases) {
            c.List->cbKind->setCurrentIndex(c.Choice);
            WaitForList(c.List);
            QCOMPARE(c.List->lblCount->text(), c.Count);
            QVERIFY(c.List->lblNote->text().isEmpty());
            std::uint64_t count = 0;
            for (const TNotation notation : {TNotation::Kestravin, TNotation::Unicode}) {
                forms->cbNotation->setCurrentIndex(forms->cbNotation->findData(int(notation)));
                QCOMPARE(Copied(c.List), CoreList(*table, c.Kind, c.Cover, notation, count));
            }
            QCOMPARE(QString::number(count), c.Count.section(QStringLiteral(": "), 1));
            // On screen: numbered, a line a form, each written as its panel writes the minimal form.
            const QStringList lines = c.List->Text->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), int(count));
            QVERIFY(lines[0].startsWith(QStringLiteral("1. ")));
            TFormPanel* panel = c.Kind == TFormKind::Dnf ? forms->Mdnf : forms->Mcnf;
            QTRY_VERIFY(!panel->IsBusy());
            bool found = false;
            for (const QString& line : lines)
                found = found || line.section(QStringLiteral(". "), 1) == panel->Text->toPlainText();
            QVERIFY2(found, qPrintable(panel->Text->toPlainText()));
        }
        // The program's language, as kestravin-cli --form mdnf --all writes the vector 11100111.
        forms->cbNotation->setCurrentIndex(forms->cbNotation->findData(int(TNotation::Kestravin)));
        window->SetTextbookSyntax(false);
        window->edVector->setText(QStringLiteral("11100111"));
        window->AnalyseVector();
        QCOMPARE(forms->MdnfList->cbKind->currentIndex(), 1);
        forms->MdnfList->cbKind->setCurrentIndex(0);
        WaitForList(forms->MdnfList);
        QCOMPARE(Copied(forms->MdnfList), QStringLiteral("!A&!B | A&C | B&!C\n!A&!C | A&B | !B&C\n"));
    }

    // The window's counts and lists are kestravin-cli's for the same vector.
    void countsEqualTheCli()
    {
        for (const auto& [n, seed] : {std::pair{5, 51}, std::pair{6, 61}}) {
            const QString digits = RandomVector(n, seed);
            TAnalysisWindow* window = OpenOn(digits);
            TFormsTab* forms = window->Forms;
            forms->cbNotation->setCurrentIndex(forms->cbNotation->findData(int(TNotation::Kestravin)));
            struct TCase {
                TFormList* List;
                int Choice;
                QStringList Args;
            };
            const TCase cases[] = {
                {forms->MdnfList, 0, {QStringLiteral("--form"), QStringLiteral("mdnf"), QStringLiteral("--all")}},
                {forms->MdnfList, 1, {QStringLiteral("--form"), QStringLiteral("tdnf")}},
                {forms->McnfList, 0, {QStringLiteral("--form"), QStringLiteral("mcnf"), QStringLiteral("--all")}},
                {forms->McnfList, 1, {QStringLiteral("--form"), QStringLiteral("tcnf")}},
            };
            for (const TCase& c : cases) {
                c.List->cbKind->setCurrentIndex(c.Choice);
                WaitForList(c.List);
                const TCliRun cli = Cli(c.Args + QStringList{digits});
                // All written, or «Всего форм: N, записано: 1000.»
                const QRegularExpression total(QStringLiteral("^Всего форм: (\\d+), записано: 1000\\.\n$"));
                const QString count = cli.Err.isEmpty() ? QString::number(cli.Out.count(QLatin1Char('\n')))
                                                        : total.match(cli.Err).captured(1);
                QVERIFY2(!count.isEmpty(), qPrintable(cli.Err));
                const QString shown = c.List->lblCount->text();
                QVERIFY2(shown.endsWith(QStringLiteral(": ") + count) ||
                             shown.endsWith(QStringLiteral(": %1, показаны 1000").arg(count)),
                         qPrintable(shown + QStringLiteral(" / CLI ") + count));
                QCOMPARE(Copied(c.List), cli.Out);
            }
        }
    }

    // Cancel of a long listing ends it at once and keeps what it found: the
    // тупиковые DNFs of a random 9-variable function run to millions.
    void cancelEndsTheListingAtOnce()
    {
        TAnalysisWindow* window = OpenOn(RandomVector(9, 93));
        TFormList* list = window->Forms->MdnfList;
        QTRY_VERIFY_WITH_TIMEOUT(window->Forms->Mdnf->btnCopy->isEnabled(), 15000);
        list->cbKind->setCurrentIndex(1);
        QVERIFY(list->btnCancel->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(list->lblNote->text().startsWith(QStringLiteral("перечисление форм: найдено")), 3000);
        QTest::qWait(500);
        QVERIFY(list->IsRunning());
        QElapsedTimer clicked;
        clicked.start();
        QTest::mouseClick(list->btnCancel, Qt::LeftButton);
        // Well inside the window's 10 s: a Cancel that went unheard would show nothing yet.
        QTRY_VERIFY_WITH_TIMEOUT(!list->IsRunning(), 3000);
        qInfo("the listing ended %lld ms after Cancel", static_cast<long long>(clicked.elapsed()));
        QCOMPARE(list->lblNote->text(), QStringLiteral("перечисление отменено, показаны найденные формы"));
        const QRegularExpression count(QStringLiteral("^тупиковых ДНФ: не менее (\\d+), показаны 1000$"));
        QVERIFY2(count.match(list->lblCount->text()).hasMatch(), qPrintable(list->lblCount->text()));
        QCOMPARE(list->Text->toPlainText().count(QLatin1Char('\n')), 999);
        QCOMPARE(Copied(list).count(QLatin1Char('\n')), 1000);
    }

    // No list before the minimum is proven: the best form, labelled; a Cancel
    // of the search leaves exactly that.
    void unprovenMinimumListsTheBestForm()
    {
        TAnalysisWindow* window = OpenOn(RandomVector(14, 12345));
        TFormPanel* mdnf = window->Forms->Mdnf;
        TFormList* list = window->Forms->MdnfList;
        QVERIFY(!list->btnCopy->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(mdnf->lblNote->text().startsWith(QStringLiteral("поиск покрытия")), 5000);
        QTest::mouseClick(mdnf->btnCancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(mdnf->btnCopy->isEnabled(), 3000);
        QCOMPARE(list->lblCount->text(), QStringLiteral("минимальных ДНФ: список \u2014 только когда минимальность доказана"));
        QVERIFY(list->lblNote->text().startsWith(QStringLiteral("показана лучшая найденная форма; минимальность не доказана: найдено ")));
        QTRY_VERIFY(!mdnf->IsBusy());
        QGuiApplication::clipboard()->clear();
        mdnf->Copy();
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        const QString form = QGuiApplication::clipboard()->text();
        QCOMPARE(Copied(list), form + QLatin1Char('\n'));
    }

    // The window runs the exact search of kestravin-cli, LP bound included:
    // this 11-variable function is proven by it in about 0.4 s here, while the
    // built-in search alone (SolveCover with lp false) does not prove it in
    // 10 s (measured, see the README). Cancel still ends a search at once.
    void windowProvesWhatOnlyTheLpSearchProves()
    {
        const QString digits = RandomVector(11, 6);
        TAnalysisWindow* window = OpenOn(digits);
        TFormPanel* mdnf = window->Forms->Mdnf;
        QTRY_VERIFY_WITH_TIMEOUT(mdnf->btnCopy->isEnabled(), 15000);
        QCOMPARE(mdnf->lblNote->text(), QStringLiteral("минимальность доказана (литералов: 2639)"));
        window->Forms->cbNotation->setCurrentIndex(window->Forms->cbNotation->findData(int(TNotation::Kestravin)));
        QTRY_VERIFY(!mdnf->IsBusy());
        QGuiApplication::clipboard()->clear();
        mdnf->Copy();
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        const TCliRun cli = Cli({QStringLiteral("--form"), QStringLiteral("mdnf"), digits});
        QVERIFY(cli.Err.isEmpty());
        QCOMPARE(QGuiApplication::clipboard()->text() + QLatin1Char('\n'), cli.Out);

        // One the LP search does not prove within the limit: a Cancel in its cover search.
        window->edVector->setText(RandomVector(11, 1));
        window->AnalyseVector();
        QTRY_VERIFY_WITH_TIMEOUT(mdnf->lblNote->text().startsWith(QStringLiteral("поиск покрытия")), 5000);
        QTest::qWait(1000);
        QElapsedTimer clicked;
        clicked.start();
        QTest::mouseClick(mdnf->btnCancel, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(mdnf->lblNote->text().startsWith(QStringLiteral("поиск отменён, показана лучшая найденная форма")),
                                 3000);
        qInfo("the search ended %lld ms after Cancel", static_cast<long long>(clicked.elapsed()));
    }
};

QTEST_MAIN(TFormListTest)
#include "FormListTest.moc"

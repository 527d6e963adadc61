// A function with don't-cares (безразличные наборы) in the analysis window,
// on the offscreen platform: typed into its field as a vector with - or * and
// as the textbook Σ(…) + d(…); «Формы», «Карта Карно» and «Решение»'s
// minimisation take it, with the core's answers; every other tab says it
// needs a fully defined function.
#include "analysis/tabs/AnalysisTab.h"
#include "analysis/AnalysisWindow.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/tabs/KarnaughMap.h"
#include "analysis/tabs/KarnaughTab.h"
#include "analysis/tabs/PropertiesTab.h"
#include "analysis/tabs/SolutionTab.h"
#include "WhenModal.h"
#include "analysis/FormWriter.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"
#include "minimise/Minimizer.h"
#include "solutions/KarnaughDrawing.h"
#include "solutions/SolutionWriter.h"
#include "solutions/Solutions.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"

#include <QComboBox>
#include <QToolButton>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

namespace {

// Σ(1,3,7,11,15) + d(0,2,5) over A, B, C, D.
const QString kVector = QStringLiteral("(-1-1 0-01 0001 0001)");
const std::vector<std::uint64_t> kDontCare{(1u << 0) | (1u << 2) | (1u << 5)};

// A form as the panels show it: the core's Unicode spelling, ¬X overlined.
QString Shown(const std::vector<TCube>& terms, TFormKind kind, const TTruthTable& table)
{
    std::string text;
    TStringSink sink(text);
    TFormWriter writer(kind, TNotation::Unicode, table.VariableNames(), sink);
    for (const TCube& term : terms)
        writer.Term(term);
    writer.Finish();
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QRegularExpression(QStringLiteral("\u00AC([A-Za-z])")), QStringLiteral("\\1\u0304"));
    return shown;
}

const QLabel* DefinedOnlyNote(const QWidget* tab)
{
    return tab->findChild<QLabel*>(QStringLiteral("lblDefinedOnly"));
}

}  // namespace

class TDontCareWindowTest : public TMainWindowFixture {
    Q_OBJECT

    static TAnalysisWindow* Analyse(TAnalysisWindow* window, const QString& text)
    {
        window->edVector->clear();
        QTest::keyClicks(window->edVector, text);
        QTest::keyClick(window->edVector, Qt::Key_Return);
        return window;
    }

    // A search's panel: its progress gone, nothing writing.
    static void WaitIdle(TFormPanel* panel)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!panel->Progress->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->IsBusy(), 20000);
    }

private slots:
    void vectorWithDontCaresThroughTheField()
    {
        TAnalysisWindow* window = Analyse(Open(), kVector);
        QVERIFY(window->Function());
        QCOMPARE(window->Function()->DontCare, kDontCare);
        QCOMPARE(window->Function()->Table->VariableCount(), 4);
        // The field shows the vector back with its dashes, and reads it again the same.
        QCOMPARE(window->edVector->text(), kVector);
        // * stands for - as well.
        Analyse(window, QStringLiteral("*1*10*0100010001"));
        QCOMPARE(window->Function()->DontCare, kDontCare);
        // A vector of the wrong length: the box, the caret after it, the function kept.
        QString said;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            said = box ? box->text() : QString();
            if (box)
                box->button(QMessageBox::Ok)->click();
        });
        window->edVector->setText(QStringLiteral("01-"));
        window->AnalyseVector();
        QCOMPARE(said, QStringLiteral("Длина вектора значений должна быть степенью двойки от 2 до 67108864, а не 3."));
        QCOMPARE(window->edVector->cursorPosition(), 3);
        QCOMPARE(window->Function()->DontCare, kDontCare);
    }

    void formsAndTheMapUseTheDontCares()
    {
        TAnalysisWindow* window = Analyse(Open(), kVector);
        const TTruthTable& table = *window->Function()->Table;
        const TMinimalForm dnf = MinimalDnf(table.ResultWords(), kDontCare, 4, TSearchControl());
        const TMinimalForm cnf = MinimalCnf(table.ResultWords(), kDontCare, 4, TSearchControl());
        QCOMPARE(dnf.Literals, 4);  // ¬A¬B ∨ CD: fully defined (0 there) it takes five

        window->Tabs->setCurrentWidget(window->Forms);
        TFormsTab* forms = window->Forms;
        QVERIFY(!DefinedOnlyNote(forms) || !DefinedOnlyNote(forms)->isVisible());
        for (TFormPanel* panel : {forms->Mdnf, forms->Mcnf, forms->Primes})
            WaitIdle(panel);
        QCOMPARE(forms->Mdnf->Text->toPlainText(), Shown(dnf.Terms, TFormKind::Dnf, table));
        QCOMPARE(forms->Mcnf->Text->toPlainText(), Shown(cnf.Terms, TFormKind::Cnf, table));
        QVERIFY(forms->Mdnf->lblNote->text().contains(QStringLiteral("минимальность доказана")));
        // The primes of f ∨ d that hold a true row: ¬A¬B, ¬AD, CD.
        QVERIFY2(forms->Primes->lblTitle->text().contains(QStringLiteral(": 3")), qPrintable(forms->Primes->lblTitle->text()));
        QCOMPARE(forms->Primes->Text->toPlainText(), QStringLiteral("A\u0304B\u0304 \u2228 A\u0304D \u2228 CD"));
        // The perfect forms and the polynomial need a defined function, and say so.
        for (TFormPanel* panel : {forms->Pdnf, forms->Pcnf, forms->Anf}) {
            WaitIdle(panel);
            QVERIFY2(panel->lblNote->text().contains(QStringLiteral("только для полностью определённой функции")),
                     qPrintable(panel->lblNote->text()));
            QVERIFY(panel->Text->toPlainText().isEmpty());
        }

        window->Tabs->setCurrentWidget(window->Karnaugh);
        TKarnaughMap* map = window->Karnaugh->Map;
        QCOMPARE(map->Groups(), dnf.Terms);
        for (std::uint64_t row = 0; row < 16; ++row)
            QCOMPARE(map->Undefined(row), row == 0 || row == 2 || row == 5);
        QVERIFY(window->Karnaugh->lblNote->text().contains(QStringLiteral("безразличный набор")));
        // The cell 0101, which no group of the DNF uses, is painted as undefined: grey, not white.
        QImage image(map->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        map->Paint(painter);
        painter.end();
        const QRect cell = map->CellRect(5), white = map->CellRect(4);
        QCOMPARE(image.pixelColor(cell.left() + 3, cell.top() + 3), QColor(238, 238, 238));
        QCOMPARE(image.pixelColor(white.left() + 3, white.top() + 3), QColor(Qt::white));
        window->Karnaugh->rbCnf->setChecked(true);
        QCOMPARE(map->Groups(), cnf.Terms);
        // The saved SVG is the core's drawing, the one the report and the steps show.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("map.svg"));
        QVERIFY(map->SaveSvg(path));
        QFile svg(path);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QCOMPARE(svg.readAll().toStdString(), KarnaughSvg(table, cnf.Terms, true, &kDontCare));
        // A fully defined function next: the map has no «–» left.
        Analyse(window, QStringLiteral("0101000100010001"));
        QVERIFY(!window->Function()->HasDontCares());
        QVERIFY(!map->Undefined(0));
    }

    void everyOtherTabRefusesAndSaysWhy()
    {
        TAnalysisWindow* window = Analyse(Open(), kVector);
        int refusing = 0;
        for (int i = 0; i < window->Tabs->count(); ++i) {
            auto* tab = static_cast<TAnalysisTab*>(window->Tabs->widget(i));
            window->Tabs->setCurrentIndex(i);
            const QLabel* note = DefinedOnlyNote(tab);
            if (tab->TakesDontCares()) {
                QVERIFY(!note || !note->isVisible());
                continue;
            }
            ++refusing;
            QVERIFY2(note && note->isVisible(), qPrintable(window->Tabs->tabText(i)));
            QCOMPARE(note->text(), TAnalysisTab::DefinedOnlyText());
            QCOMPARE(note->geometry(), tab->rect());  // the page's content cannot be seen under it
        }
        QCOMPARE(refusing, window->Tabs->count() - 3);
        // A defined function takes the note away, and the page shows it.
        Analyse(window, QStringLiteral("0110"));
        window->Tabs->setCurrentWidget(window->Properties);
        QVERIFY(!DefinedOnlyNote(window->Properties)->isVisible());
        // Back to one with don't-cares: the note again.
        Analyse(window, QStringLiteral("01-1"));
        QVERIFY(DefinedOnlyNote(window->Properties)->isVisible());
    }

    void solutionTakesThemInTheMinimisationOnly()
    {
        TAnalysisWindow* window = Analyse(Open(), kVector);
        window->Tabs->setCurrentWidget(window->Solution);
        TSolutionTab* solution = window->Solution;
        solution->cbTopic->setCurrentIndex(int(TSolutionTopic::Pdnf));
        QTRY_VERIFY(solution->Text->toPlainText().contains(QStringLiteral("только для полностью определённой функции")));
        QVERIFY(solution->Solutions().empty());
        QVERIFY(!solution->btnCopy->isEnabled());
        QVERIFY(!solution->btnReport->isEnabled());
        solution->cbTopic->setCurrentIndex(int(TSolutionTopic::Minimise));
        QTRY_VERIFY_WITH_TIMEOUT(!solution->Solutions().empty(), 20000);
        const QString text = solution->Text->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Безразличные наборы")));
        QVERIFY(solution->btnCopy->isEnabled());
        // The steps end in the core's minimal forms with the don't-cares.
        const std::vector<TSolution> core = SolveTopic(
            TSolutionTopic::Minimise, {{window->Function()->Table, window->Function()->Source.toStdString(), kDontCare}},
            TSearchControl());
        QCOMPARE(solution->Solutions().size(), core.size());
        for (std::size_t k = 0; k < core.size(); ++k)
            QCOMPARE(PlainText(solution->Solutions()[k].Answer, TStepNotation::Kestravin),
                     PlainText(core[k].Answer, TStepNotation::Kestravin));

        // The window's report: no properties, a note in their place; the forms and the map with the don't-cares.
        window->Tabs->setCurrentWidget(window->Forms);
        WaitIdle(window->Forms->Mcnf);
        WaitIdle(window->Forms->Primes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.html"));
        int saved = -1;
        window->SaveReportTo(path, [&](bool ok) { saved = ok; });
        QVERIFY(QTest::qWaitFor([&] { return saved >= 0; }, 60000));
        QCOMPARE(saved, 1);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("Функция определена не полностью")));
        QVERIFY(!html.contains(QStringLiteral("Таблица Поста")));
        QVERIFY(html.contains(window->Forms->Mdnf->Text->toPlainText().toHtmlEscaped()));
        QVERIFY(html.contains(QStringLiteral(">\u2013</text>")));  // the map's «–» cells
    }

    void textbookListWithD()
    {
        TAnalysisWindow* window = Open();
        window->SetTextbookSyntax(true);
        window->edVector->setText(QStringLiteral("Σ(1, 3, 7, 11, 15) + d(0, 2, 5)"));
        window->AnalyseVector();
        QVERIFY(window->Function());
        QCOMPARE(window->Function()->DontCare, kDontCare);
        window->Tabs->setCurrentWidget(window->Forms);
        WaitIdle(window->Forms->Mdnf);
        // Each negated name under its own bar, as the textbook writes x̄₁x̄₂.
        QCOMPARE(window->Forms->Mdnf->Text->toPlainText(), QStringLiteral("x\u0304\u2081x\u0304\u2082 \u2228 x\u2083x\u2084"));
        // A list without d(…) is the fully defined function it always was.
        window->edVector->setText(QStringLiteral("Σ(1, 3)"));
        window->AnalyseVector();
        QVERIFY(!window->Function()->HasDontCares());
    }
};

QTEST_MAIN(TDontCareWindowTest)
#include "DontCareWindowTest.moc"

// «Решение» and the bases on «Полнота», driven from the main window on the
// offscreen platform. What the tab shows is checked against the document the
// core itself writes for the same function, never against the tab's text alone.
#include "analysis/AnalysisWindow.h"
#include "widgets/FieldEdit.h"
#include "analysis/tabs/CompletenessTab.h"
#include "analysis/tabs/forms/FormList.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "report/AnalysisReport.h"
#include "analysis/tabs/SolutionTab.h"
#include "analysis/model/AnalysisSession.h"
#include "analysis/model/FormSearches.h"
#include "WhenModal.h"
#include "widgets/ExpressionEdit.h"
#include "MainWindowFixture.h"
#include "main/frmKestravinMain.h"
#include "minimise/SearchControl.h"
#include "solutions/Solutions.h"
#include "table/TruthTable.h"
#include "main/TruthTableModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QToolButton>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <memory>

namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

int TableCount(QTextDocument* document)
{
    int count = 0;
    for (QTextFrame* frame : document->rootFrame()->childFrames())
        count += qobject_cast<QTextTable*>(frame) != nullptr;
    return count;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TSolutionTabTest : public TMainWindowFixture {
    Q_OBJECT

    TAnalysisWindow* OpenOn(const QString& text) { return TMainWindowFixture::OpenOn(text, 800); }

    // The window's report written to path: 1 written, 0 not, -1 not ended within the wait.
    static int SaveReport(TAnalysisWindow* window, const QString& path, int milliseconds = 60000)
    {
        int saved = -1;
        window->SaveReportTo(path, [&](bool ok) { saved = ok; });
        QTest::qWaitFor([&] { return saved >= 0; }, milliseconds);
        return saved;
    }

    static TSolutionTab* ShowSolution(TAnalysisWindow* window, TSolutionTopic topic)
    {
        TSolutionTab* tab = nullptr;
        for (int i = 0; i < window->Tabs->count() && !tab; ++i)
            tab = dynamic_cast<TSolutionTab*>(window->Tabs->widget(i));
        window->Tabs->setCurrentWidget(tab);
        tab->cbTopic->setCurrentIndex(static_cast<int>(topic));
        return tab;
    }

    // The document the core writes for the functions, as the tab asks for it.
    static std::string CoreDocument(TSolutionTopic topic, const std::vector<TStepFunction>& functions,
                                    TSolutionFormat format, const std::string& title = std::string())
    {
        return WriteSolutions(SolveTopic(topic, functions, TSearchControl()), format, TStepNotation::Textbook, title);
    }

private slots:
    // A textbook formula's working in its own names, in the tab as in the core's document.
    void textbookFormulaKeepsItsNames()
    {
        const QString expression = QStringLiteral("x1 ∧ x2 ∨ ¬x1 ∧ x3");
        W->edExpression->setText(expression);
        W->TextbookSyntax->trigger();  // calculates again, in the textbook notation
        TAnalysisWindow* window = OpenOn(expression);
        const auto table = W->TableModel()->Table();
        QCOMPARE(table->VariableNames(), (std::vector<std::string>{"x1", "x2", "x3"}));
        const std::vector<TStepFunction> one{{table, expression.toStdString()}};
        for (const TSolutionTopic topic : {TSolutionTopic::Pdnf, TSolutionTopic::AnfCoefficients, TSolutionTopic::Minimise}) {
            TSolutionTab* tab = ShowSolution(window, topic);
            QTRY_VERIFY_WITH_TIMEOUT(tab->btnCopy->isEnabled(), 10000);
            const std::string title = topic == TSolutionTopic::Minimise ? "Минимизация: ДНФ и КНФ" : "";
            const std::string markdown = tab->Document(TSolutionFormat::Markdown);
            QCOMPARE(markdown, CoreDocument(topic, one, TSolutionFormat::Markdown, title));
            const QString shown = tab->Text->toPlainText();
            QVERIFY2(shown.contains(QStringLiteral("x₁")) && shown.contains(QStringLiteral("x₃")), SolutionTopicName(topic));
            QVERIFY2(!shown.contains(QRegularExpression(QStringLiteral("[ABC]"))), qPrintable(shown));
        }
    }

    void aLongAnswerIsShownByItsBeginning()
    {
        // Ten variables: the parity's СДНФ has 512 products, its steps a table of 1024 rows.
        const QString expression = QStringLiteral("A^B^C^D^E^F^G^H^I^J");
        TAnalysisWindow* window = OpenOn(expression);
        TSolutionTab* tab = ShowSolution(window, TSolutionTopic::Pdnf);
        QTRY_VERIFY_WITH_TIMEOUT(tab->btnCopy->isEnabled(), 30000);
        const QString shown = tab->Text->toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("показано его начало")), qPrintable(shown.right(300)));
        QVERIFY(shown.size() < 64 * 1024);
        // Copy and Save still take the whole answer.
        const std::vector<TStepFunction> one{{W->TableModel()->Table(), expression.toStdString()}};
        QCOMPARE(tab->Document(TSolutionFormat::Markdown), CoreDocument(TSolutionTopic::Pdnf, one, TSolutionFormat::Markdown));
    }

    void everyTopicShowsTheCoresStepsWithRealTables()
    {
        const QString expression = QStringLiteral("A&B|!A&C|B&!C&D");
        TAnalysisWindow* window = OpenOn(expression);
        const auto table = W->TableModel()->Table();
        const std::vector<TStepFunction> one{{table, expression.toStdString()}};
        for (const TSolutionTopic topic : {TSolutionTopic::Pdnf, TSolutionTopic::AnfTriangle, TSolutionTopic::AnfCoefficients,
                                           TSolutionTopic::Fictitious, TSolutionTopic::Minimise}) {
            TSolutionTab* tab = ShowSolution(window, topic);
            QTRY_VERIFY_WITH_TIMEOUT(tab->btnCopy->isEnabled(), 10000);
            const std::string title = topic == TSolutionTopic::Minimise ? "Минимизация: ДНФ и КНФ" : "";
            QCOMPARE(tab->Document(TSolutionFormat::Markdown), CoreDocument(topic, one, TSolutionFormat::Markdown, title));
            QVERIFY2(TableCount(tab->Text->document()) >= 1, SolutionTopicName(topic));
            QVERIFY(!tab->edOthers->isVisibleTo(tab));
        }
    }

    void equivalenceAndPostTakeFurtherFunctions()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        TSolutionTab* tab = ShowSolution(window, TSolutionTopic::Equivalent);
        QVERIFY(tab->edOthers->isVisibleTo(tab));
        QVERIFY(!tab->btnCopy->isEnabled());  // nothing to compare with yet

        // A rejected second formula: Calculate's message, the caret at the fault, no solution.
        tab->edOthers->setText(QStringLiteral("A|(B"));
        QString shown;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            shown = box ? box->text() : QString();
            if (box)
                box->button(QMessageBox::Ok)->click();
        });
        tab->Solve();
        QCOMPARE(shown, QStringLiteral("Непарные скобки в позиции 4"));
        QCOMPARE(tab->edOthers->cursorPosition(), 4);
        QVERIFY(!tab->btnCopy->isEnabled());

        tab->edOthers->setText(QStringLiteral("!(!A|!B)"));
        tab->Solve();
        QTRY_VERIFY_WITH_TIMEOUT(tab->btnCopy->isEnabled(), 10000);
        QVERIFY(tab->Text->toPlainText().contains(QStringLiteral("формулы равносильны.")));

        // Post's topic: the current function and the field's, between semicolons.
        tab = ShowSolution(window, TSolutionTopic::Post);
        tab->edOthers->setText(QStringLiteral("A|B; !A"));
        tab->Solve();
        QTRY_VERIFY_WITH_TIMEOUT(tab->Text->toPlainText().contains(QStringLiteral("базисов: 2")), 10000);
        // A fault in the second part puts the caret inside that part.
        tab->edOthers->setText(QStringLiteral("A|B; !A&"));
        WhenModal([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                box->button(QMessageBox::Ok)->click();
        });
        tab->Solve();
        QCOMPARE(tab->edOthers->cursorPosition(), 5 + 3);
    }

    void copySaveAndPrint()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A^B|C"));
        const auto table = W->TableModel()->Table();
        TSolutionTab* tab = ShowSolution(window, TSolutionTopic::Pcnf);
        QTRY_VERIFY_WITH_TIMEOUT(tab->btnCopy->isEnabled(), 10000);
        const std::vector<TStepFunction> one{{table, "A^B|C"}};

        QTest::mouseClick(tab->btnCopy, Qt::LeftButton);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied->hasHtml());
        QCOMPARE(copied->text(), FromUtf8(CoreDocument(TSolutionTopic::Pcnf, one, TSolutionFormat::Markdown)));

        QTemporaryDir dir;
        for (const auto& [name, format] : {std::pair{"steps.md", TSolutionFormat::Markdown},
                                           std::pair{"steps.tex", TSolutionFormat::Latex},
                                           std::pair{"steps.html", TSolutionFormat::Html}}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            QVERIFY(tab->SaveTo(path));
            QCOMPARE(ReadAll(path), QByteArray::fromStdString(CoreDocument(TSolutionTopic::Pcnf, one, format)));
        }
        // The saved page is well formed: an XML reader gets to its end without an error.
        QXmlStreamReader xml(ReadAll(dir.filePath(QStringLiteral("steps.html"))));
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(!tab->SaveTo(dir.filePath(QStringLiteral("no-such-folder/steps.html"))));

        // PDF through Qt's printing, and the print dialog behind the button.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("steps.pdf")));
        tab->PrintTo(printer);
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("steps.pdf"))).startsWith("%PDF"));
        bool dialogShown = false;
        WhenModal([&](QWidget* modal) {
            dialogShown = qobject_cast<QPrintDialog*>(modal) != nullptr;
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(tab->btnPrint, Qt::LeftButton);
        QVERIFY(dialogShown);
    }

    void reportInThreeFormats()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|!A&C"));
        TSolutionTab* tab = ShowSolution(window, TSolutionTopic::Pdnf);
        QTemporaryDir dir;
        for (const char* name : {"report.html", "report.tex", "report.pdf"}) {
            int saved = -1;
            tab->SaveReportTo(dir.filePath(QString::fromLatin1(name)), [&](bool ok) { saved = ok; });
            QTRY_VERIFY_WITH_TIMEOUT(saved != -1, 20000);
            QVERIFY2(saved == 1, name);
        }
        const QByteArray html = ReadAll(dir.filePath(QStringLiteral("report.html")));
        for (const char* part : {"<h2>Свойства функции</h2>", "<h2>Классы Поста</h2>", "<h2>Минимальная КНФ"})
            QVERIFY2(html.contains(part), part);
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("report.tex"))).startsWith("\\documentclass"));
        // The core's drawing of the Karnaugh map: an SVG that Qt's renderer reads, every cell drawn.
        const qsizetype start = html.indexOf("<svg"), end = html.indexOf("</svg>");
        QVERIFY(start >= 0 && end > start);
        QSvgRenderer map(html.mid(start, end + 6 - start));
        QVERIFY(map.isValid());
        QImage picture(map.defaultSize(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        map.render(&painter);
        painter.end();
        if (!qEnvironmentVariableIsEmpty("KESTRAVIN_KEEP_MAP"))
            picture.save(qEnvironmentVariable("KESTRAVIN_KEEP_MAP"));
        QCOMPARE(html.mid(start, end - start).count("<rect"), 8 + 2);  // 8 cells, the contours of ¬A·C and A·B
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("report.pdf"))).startsWith("%PDF"));
        int saved = -1;
        tab->SaveReportTo(dir.filePath(QStringLiteral("no-such-folder/report.html")), [&](bool ok) { saved = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(saved != -1, 20000);
        QCOMPARE(saved, 0);
    }

    // The window's own report: the core's composition of the session's data (the forms
    // without «Формы» ever opened), the chosen topic's steps, the map; well formed.
    void windowReportHoldsWhatTheTabsShow()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B|!A&C"));
        QVERIFY(window->btnReport->isEnabled() && window->btnPrintReport->isEnabled());
        // Before «Формы» and «Решение» were opened: the forms are there all the same; «Решение» says it is not built.
        const QString early = QString::fromStdString(
            WriteSolutions(window->ReportContents(), TSolutionFormat::Html, TStepNotation::Textbook));
        for (const char* part : {"Сокращённая ДНФ", "Минимальная ДНФ", "Минимальная КНФ", "Решение не построено",
                                 "Свойства функции", "<svg"})
            QVERIFY2(early.contains(QString::fromUtf8(part)), part);
        QVERIFY(!early.contains(QStringLiteral("Формы не вычислены")));

        window->Tabs->setCurrentWidget(window->Forms);
        TFormsTab* forms = window->Forms;
        const TFormPanel* panels[] = {forms->Pdnf, forms->Pcnf, forms->Anf, forms->Primes, forms->Mdnf, forms->Mcnf};
        for (const TFormPanel* panel : panels)
            QTRY_VERIFY_WITH_TIMEOUT(!panel->Progress->isVisible() && !panel->Text->toPlainText().isEmpty(), 20000);
        for (const TFormList* list : {forms->MdnfList, forms->McnfList})
            QTRY_VERIFY_WITH_TIMEOUT(list->btnCopy->isEnabled() && !list->IsRunning(), 20000);
        TSolutionTab* tab = ShowSolution(window, TSolutionTopic::AnfTriangle);
        QTRY_VERIFY_WITH_TIMEOUT(tab->btnCopy->isEnabled(), 20000);
        QVERIFY(!tab->Solutions().empty());

        QTemporaryDir dir;
        for (const char* name : {"report.html", "report.tex", "report.pdf"})
            QVERIFY2(SaveReport(window, dir.filePath(QString::fromLatin1(name))) == 1, name);
        // A file that cannot be written: a box says so, over the window.
        QString box;
        WhenModal([&](QWidget* modal) {
            auto* message = qobject_cast<QMessageBox*>(modal);
            box = message ? message->text() : QString();
            if (message)
                message->button(QMessageBox::Ok)->click();
        });
        const QString unwritable = dir.filePath(QStringLiteral("no-such-folder/report.html"));
        QCOMPARE(SaveReport(window, unwritable), 0);
        QCOMPARE(box, QStringLiteral("Не удалось записать файл %1.").arg(unwritable));
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("report.pdf"))).startsWith("%PDF"));
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("report.tex"))).startsWith("\\documentclass"));

        // Well formed, and its words read back as the tabs show them.
        const QByteArray html = ReadAll(dir.filePath(QStringLiteral("report.html")));
        QXmlStreamReader xml(html);
        QString words;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::Characters)
                words += xml.text();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // The forms are the session's searches' own (written by the core, as kestravin-cli --report writes them:
        // TextbookWindowTest compares the two documents).
        const TFormSearches& searches = window->Session().Searches();
        for (int stage : {TFormSearches::stMdnf, TFormSearches::stMcnf}) {
            QVERIFY(searches.Ended(stage));
            const TReportInput input = window->ReportInput();
            const std::optional<TMinimalForm>& form = stage == TFormSearches::stMdnf ? input.Forms.Mdnf : input.Forms.Mcnf;
            QVERIFY(form && form->Terms == searches.Outcome(stage).Form.Terms);
        }
        const QString chosen = QString::fromStdString(tab->Solutions().front().Title);
        QVERIFY(words.contains(chosen));
        for (const TSolutionStep& step : tab->Solutions().front().Steps)
            QVERIFY2(words.contains(QString::fromStdString(step.Title)), step.Title.c_str());
        // Another topic's working is not there: only the chosen one's.
        const std::vector<TSolution> other = SolveTopic(TSolutionTopic::Pcnf, {{W->TableModel()->Table(), "A&B|!A&C"}},
                                                        TSearchControl());
        QVERIFY(!words.contains(QString::fromStdString(other.front().Title)));
        for (const char* part : {"Свойства функции", "Таблица Поста", "Карта Карно"})
            QVERIFY2(words.contains(QString::fromUtf8(part)), part);
        QVERIFY(html.contains("<svg"));

        // Printed and in the PDF the core's drawings are images rendered from them, every one drawn.
        const std::unique_ptr<QTextDocument> printable = PrintableDocument(html.toStdString());
        QVERIFY(!printable->toPlainText().contains(QStringLiteral("svg")));
        int drawings = 0;
        for (QTextBlock block = printable->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                ++drawings;
                const QImage image =
                    printable->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
                QVERIFY(!image.isNull());
                int inked = 0;
                for (int y = 0; y < image.height(); y += 3)
                    for (int x = 0; x < image.width(); x += 3)
                        inked += image.pixel(x, y) != qRgb(255, 255, 255);
                QVERIFY(inked > 0 && inked < image.width() * image.height() / 9);
            }
        QCOMPARE(drawings, int(html.count("<svg")));
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("report.pdf"))).contains("/Subtype /Image"));

        // «Печать…» opens Qt's print dialog on it.
        bool dialogShown = false;
        WhenModal([&](QWidget* modal) {
            dialogShown = qobject_cast<QPrintDialog*>(modal) != nullptr;
            static_cast<QDialog*>(modal)->reject();
        });
        QTest::mouseClick(window->btnPrintReport, Qt::LeftButton);
        QVERIFY(dialogShown);
        window->ShowNoFunction();
        QVERIFY(!window->btnReport->isEnabled() && !window->btnPrintReport->isEnabled());
    }

    // A report of many pages is written in the background with progress; its
    // Cancel leaves nothing behind (an older file at the path stays as it
    // was) and says so. The minimisation of a random 6-variable function lists
    // a thousand forms: a PDF of about 27 pages, seconds to lay out and draw.
    void windowReportIsCancelled()
    {
        QString digits;
        std::uint64_t state = 6006;
        for (int row = 0; row < 64; ++row) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            digits += (state >> 62) & 1 ? QLatin1Char('1') : QLatin1Char('0');
        }
        QTest::mouseClick(W->btnAnalysis, Qt::LeftButton);
        TAnalysisWindow* window = W->AnalysisWindow();
        window->edVector->setText(digits);
        window->AnalyseVector();
        TSolutionTab* tab = ShowSolution(window, TSolutionTopic::Minimise);
        QTRY_VERIFY_WITH_TIMEOUT(tab->btnCopy->isEnabled(), 20000);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        {
            QFile older(path);
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("older");
        }
        int saved = -1;
        window->SaveReportTo(path, [&](bool ok) { saved = ok; });
        QVERIFY(window->IsReporting());
        QVERIFY(!window->btnReport->isEnabled() && !window->btnPrintReport->isEnabled());
        // The progress dialog comes after half a second, and counts.
        QTRY_VERIFY_WITH_TIMEOUT(window->dlgReport && window->dlgReport->isVisible() && window->dlgReport->value() > 0, 10000);
        QVERIFY(saved < 0);
        QElapsedTimer clicked;
        clicked.start();
        QTest::mouseClick(window->dlgReport->findChild<QPushButton*>(), Qt::LeftButton);
        // Stop is read between steps of the layout (the longest, a table, up to a second here) and between pages;
        // a Cancel unheard would end in a written file instead.
        QTRY_VERIFY_WITH_TIMEOUT(saved >= 0, 20000);
        QCOMPARE(saved, 0);
        qInfo("the report ended %lld ms after Cancel", static_cast<long long>(clicked.elapsed()));
        QCOMPARE(window->lblReportStatus->text(), QStringLiteral("Отчёт отменён: ничего не записано."));
        QCOMPARE(ReadAll(path), QByteArray("older"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
        QVERIFY(window->btnReport->isEnabled() && window->btnPrintReport->isEnabled());

        // Not cancelled, it replaces the older file.
        QCOMPARE(SaveReport(window, path), 1);
        QVERIFY(ReadAll(path).startsWith("%PDF"));
        QCOMPARE(window->lblReportStatus->text(), QStringLiteral("Отчёт записан в %1.").arg(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
    }

    void completenessShowsTheBases()
    {
        TAnalysisWindow* window = OpenOn(QStringLiteral("A&B"));
        window->Tabs->setCurrentWidget(window->Completeness);
        TCompletenessTab* tab = window->Completeness;
        QCOMPARE(tab->lblBases->text(), QStringLiteral("базисов нет"));
        for (const char* added : {"A|B", "!A"}) {
            tab->edFunction->setText(QString::fromLatin1(added));
            tab->AddFunction();
        }
        QCOMPARE(tab->lblBases->text(), QStringLiteral("базисы (номера строк таблицы): {1, 3}; {2, 3}"));
    }
};

QTEST_MAIN(TSolutionTabTest)
#include "SolutionTabTest.moc"

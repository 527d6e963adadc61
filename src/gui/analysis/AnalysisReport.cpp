#include "AnalysisReport.h"

#include "AnalysedFunction.h"
#include "FormPanel.h"
#include "FormsTab.h"
#include "SolutionTab.h"
#include "minimise/SearchControl.h"
#include "solutions/Report.h"
#include "solutions/SolutionWriter.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QUrl>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <chrono>

namespace {

// The map's contours come from the minimal forms; past this they are the best found.
constexpr std::chrono::seconds kMapSearchTime{10};

const char* const kReportTitle = "Отчёт: анализ функции";

std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

TSolution Forms(const TFormsTab* shown)
{
    TSolution forms;
    forms.Title = "Формы";
    if (!shown) {
        forms.Step("Формы не вычислены").Paragraph(TRich("Откройте вкладку «Формы», чтобы вычислить их."));
        return forms;
    }
    const TFormsTab& tab = *shown;
    for (const TFormPanel* panel : {tab.Pdnf, tab.Pcnf, tab.Anf, tab.Primes, tab.Mdnf, tab.Mcnf}) {
        const QString title = QTextDocumentFragment::fromHtml(panel->lblTitle->text()).toPlainText();
        const QString text = panel->Text->toPlainText(), note = panel->lblNote->text();
        if (title.isEmpty() && text.isEmpty() && note.isEmpty())
            continue;
        TSolutionStep& step = forms.Step(Utf8(title));
        if (!text.isEmpty())
            step.Paragraph(TRich().Code(Utf8(text)));
        if (!note.isEmpty())
            step.Paragraph(TRich(Utf8(note)));
    }
    return forms;
}

// In place of the properties and Post's table of a function with don't-cares.
TSolution DefinedOnlyProperties()
{
    TSolution properties;
    properties.Title = "Свойства функции";
    properties.Step("Функция определена не полностью")
        .Paragraph(TRich("Свойства и таблица Поста строятся только для полностью определённой функции, а у этой есть "
                         "безразличные наборы («–»). Ниже — минимальные формы и карта Карно с их учётом."));
    return properties;
}

}  // namespace

std::vector<TSolution> AnalysisReport(const TAnalysedFunction& function, const TFormsTab* forms,
                                      const TSolutionTab* solution)
{
    const TStepFunction subject{function.Table, Utf8(function.Source), function.DontCare};
    std::vector<TSolution> report{function.HasDontCares() ? DefinedOnlyProperties() : PropertiesReport(subject),
                                  Forms(forms)};
    TSearchControl control;
    control.Deadline = TSearchControl::TClock::now() + kMapSearchTime;
    report.push_back(KarnaughReport(subject, control));
    if (!solution || solution->Solutions().empty()) {
        TSolution none;
        none.Title = "Решение";
        none.Step("Решение не построено")
            .Paragraph(TRich("Выберите тему на вкладке «Решение», чтобы отчёт показал её решение по шагам."));
        report.push_back(std::move(none));
    } else {
        for (const TSolution& s : solution->Solutions())
            report.push_back(s);
    }
    return report;
}

std::string AnalysisReportText(const std::vector<TSolution>& report, bool latex)
{
    return WriteSolutions(report, latex ? TSolutionFormat::Latex : TSolutionFormat::Html, TStepNotation::Textbook,
                          kReportTitle);
}

std::unique_ptr<QTextDocument> PrintableDocument(const std::string& html)
{
    auto document = std::make_unique<QTextDocument>();
    std::string rich;
    rich.reserve(html.size());
    std::size_t from = 0;
    for (int n = 1;; ++n) {
        const std::size_t start = html.find("<svg", from);
        const std::size_t end = start == std::string::npos ? start : html.find("</svg>", start);
        if (end == std::string::npos)
            break;
        const std::size_t after = end + 6;
        rich.append(html, from, start - from);
        QSvgRenderer drawing(QByteArray(html.data() + start, static_cast<qsizetype>(after - start)));
        const QSize size = drawing.defaultSize();
        if (drawing.isValid() && !size.isEmpty()) {
            // Drawn at three times its size, so that the print stays sharp.
            QImage image(size * 3, QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            drawing.render(&painter);
            painter.end();
            const QString name = QStringLiteral("kestravin-drawing:%1").arg(n);
            document->addResource(QTextDocument::ImageResource, QUrl(name), image);
            rich += Utf8(QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                             .arg(name)
                             .arg(size.width())
                             .arg(size.height()));
        }
        from = after;
    }
    rich.append(html, from, std::string::npos);
    document->setHtml(FromUtf8(rich));
    return document;
}

void PrintAnalysisReport(const std::vector<TSolution>& report, QPrinter& printer)
{
    PrintableDocument(AnalysisReportText(report, false))->print(&printer);
}

bool SaveAnalysisReport(const std::vector<TSolution>& report, const QString& path)
{
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        PrintAnalysisReport(report, printer);
        return QFileInfo(path).size() > 0;
    }
    const std::string text = AnalysisReportText(report, path.endsWith(QStringLiteral(".tex"), Qt::CaseInsensitive));
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) &&
           file.commit();
}

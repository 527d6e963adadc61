#include "report/AnalysisReport.h"

#include "text/Utf8Text.h"

#include "analysis/model/AnalysedFunction.h"
#include "analysis/tabs/forms/FormList.h"
#include "analysis/tabs/forms/FormPanel.h"
#include "analysis/tabs/FormsTab.h"
#include "analysis/tabs/SolutionTab.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextFrame>

namespace {

// The map's contours come from the minimal forms; past this they are the best found.
constexpr std::chrono::seconds kMapSearchTime{10};

const char* const kReportTitle = "Отчёт: анализ функции";

// QTextDocument::print's page: 2 cm margins in units of 96 dpi, which the
// layout scales to the printer's resolution.
constexpr qreal kSourceDpi = 96;
constexpr qreal kPageMargin = 2 / 2.54 * kSourceDpi;
// Characters laid out between two looks at Stop.
constexpr int kLayoutStep = 1000;

// Under a minimal form: its list of every minimal (or тупиковая) form, as shown.
void AddFormList(TSolutionStep& step, const TFormList* list)
{
    if (!list || list->lblCount->text().isEmpty())
        return;
    step.Paragraph(TRich(Utf8(list->lblCount->text())));
    if (list->lblNote->isVisibleTo(list) && !list->lblNote->text().isEmpty())
        step.Paragraph(TRich(Utf8(list->lblNote->text())));
    const QString forms = list->Text->toPlainText();
    if (!forms.isEmpty())
        for (const QString& form : forms.split(QLatin1Char('\n')))
            step.Paragraph(TRich().Code(Utf8(form)));
}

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
        AddFormList(step, panel == tab.Mdnf ? tab.MdnfList : panel == tab.Mcnf ? tab.McnfList : nullptr);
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

std::unique_ptr<QTextDocument> PrintableDocument(const std::string& html, QPaintDevice* device)
{
    auto document = std::make_unique<QTextDocument>();
    if (device) {
        // Laid out once, at the printer's resolution, as QTextDocument::print lays out its copy.
        document->documentLayout()->setPaintDevice(device);
        document->setPageSize(QSizeF(device->width(), device->height()));
        QTextFrameFormat frame = document->rootFrame()->frameFormat();
        frame.setMargin(kPageMargin);
        document->rootFrame()->setFrameFormat(frame);
    }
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

namespace {

// Pages of document onto printer, as QTextDocument::print draws them (its
// margins, the page number at the foot), the layout made a page at a time so
// that Stop is heard between any two steps: the layout takes the first half
// of the progress, the pages the second.
TReportEnd PrintPages(QTextDocument& document, QPrinter& printer, TReportProgress& progress)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return TReportEnd::Failed;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QRectF body(0, 0, printer.width(), printer.height());
    // The layout down to a block goes no further than that block: a step of
    // about a thousand characters at a time, Stop read between steps.
    const int characters = std::max(1, document.characterCount());
    int next = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.position() < next)
            continue;
        if (progress.Stop.load())
            return TReportEnd::Stopped;
        layout->blockBoundingRect(block);
        progress.Permille.store(static_cast<int>(500LL * block.position() / characters));
        next = block.position() + kLayoutStep;
    }
    if (progress.Stop.load())
        return TReportEnd::Stopped;
    const int pages = document.pageCount();
    const qreal scaleX = printer.logicalDpiX() / kSourceDpi, scaleY = printer.logicalDpiY() / kSourceDpi;
    const QPointF numberAt(body.width() - kPageMargin * scaleX,
                           body.height() - kPageMargin * scaleY + QFontMetrics(document.defaultFont(), &printer).ascent() +
                               5 * printer.logicalDpiY() / 72.0);
    for (int page = 0; page < pages; ++page) {
        if (progress.Stop.load())
            return TReportEnd::Stopped;
        if (page > 0 && !printer.newPage())
            return TReportEnd::Failed;
        painter.save();
        painter.translate(0, -page * body.height());
        const QRectF view(0, page * body.height(), body.width(), body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        painter.setClipRect(view);
        context.clip = view;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.setClipping(false);
        painter.setFont(document.defaultFont());
        const QString number = QString::number(page + 1);
        painter.drawText(qRound(numberAt.x() - painter.fontMetrics().horizontalAdvance(number)),
                         qRound(numberAt.y() + view.top()), number);
        painter.restore();
        progress.Permille.store(500 + 500 * (page + 1) / pages);
    }
    return painter.end() ? TReportEnd::Written : TReportEnd::Failed;
}

}  // namespace

TReportEnd PrintAnalysisReport(const std::vector<TSolution>& report, QPrinter& printer, TReportProgress& progress)
{
    const std::string html = AnalysisReportText(report, false);
    const std::unique_ptr<QTextDocument> document = progress.Stop.load() ? nullptr : PrintableDocument(html, &printer);
    const TReportEnd end = document ? PrintPages(*document, printer, progress) : TReportEnd::Stopped;
    if (end == TReportEnd::Stopped)
        printer.abort();
    return end;
}

TReportEnd SaveAnalysisReport(const std::vector<TSolution>& report, const QString& path, TReportProgress& progress)
{
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        // Into a file of its own beside path, renamed over it only when whole.
        QTemporaryFile part(QFileInfo(path).absolutePath() + QStringLiteral("/.") + QFileInfo(path).fileName() +
                            QStringLiteral(".XXXXXX"));
        if (!part.open())
            return TReportEnd::Failed;
        part.close();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part.fileName());
        const TReportEnd end = PrintAnalysisReport(report, printer, progress);
        if (end != TReportEnd::Written)
            return end;
        if (QFileInfo(part.fileName()).size() == 0 ||
            std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
            return TReportEnd::Failed;
        part.setAutoRemove(false);
        return TReportEnd::Written;
    }
    const std::string text = AnalysisReportText(report, path.endsWith(QStringLiteral(".tex"), Qt::CaseInsensitive));
    if (progress.Stop.load())
        return TReportEnd::Stopped;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()))
        return TReportEnd::Failed;
    if (progress.Stop.load()) {
        file.cancelWriting();
        return TReportEnd::Stopped;
    }
    return file.commit() ? TReportEnd::Written : TReportEnd::Failed;
}

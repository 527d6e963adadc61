#include "report/AnalysisReport.h"

#include "text/PrintableDocument.h"
#include "text/Utf8Text.h"

#include "minimise/SearchControl.h"
#include "solutions/Report.h"
#include "solutions/SolutionWriter.h"

#include <QFileInfo>
#include <QPrinter>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QUrl>
#include <QTextDocument>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <sys/stat.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextFrame>

namespace {

const char* const kReportTitle = "Отчёт: анализ функции";

// Characters laid out between two looks at Stop.
constexpr int kLayoutStep = 1000;

}  // namespace

std::vector<TSolution> AnalysisReport(const TReportInput& input, const std::vector<TSolution>* solution,
                                      const TSearchControl& control)
{
    TReportInput composed = input;
    // «Решение» is the tab's own working, added below.
    composed.Topics.emplace();
    std::vector<TSolution> report = ComposeReport(composed, control);
    if (!solution || solution->empty()) {
        TSolution none;
        none.Title = "Решение";
        none.Step("Решение не построено")
            .Paragraph(TRich("Выберите тему на вкладке «Решение», чтобы отчёт показал её решение по шагам."));
        report.push_back(std::move(none));
    } else {
        for (const TSolution& s : *solution)
            report.push_back(s);
    }
    return report;
}

std::string AnalysisReportText(const std::vector<TSolution>& report, bool latex)
{
    return WriteSolutions(report, latex ? TSolutionFormat::Latex : TSolutionFormat::Html, TStepNotation::Textbook,
                          kReportTitle);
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
    const qreal scaleX = printer.logicalDpiX() / kPrintSourceDpi, scaleY = printer.logicalDpiY() / kPrintSourceDpi;
    const QPointF numberAt(body.width() - kPrintPageMargin * scaleX,
                           body.height() - kPrintPageMargin * scaleY + QFontMetrics(document.defaultFont(), &printer).ascent() +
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

namespace {

// The mode path is to have: an existing file's own, else a new file's, 0666
// less the umask. The umask is read, not set and reset, as this runs off the
// interface thread.
mode_t ReportFileMode(const QByteArray& path)
{
    struct stat existing {};
    if (::stat(path.constData(), &existing) == 0)
        return existing.st_mode & 07777;
    mode_t mask = 022;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1)
                break;
        std::fclose(status);
    }
    return 0666 & ~mask;
}

}  // namespace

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
        // The temporary is the owner's alone; the report gets the mode a file saved there gets.
        const QByteArray target = QFile::encodeName(path), temporary = QFile::encodeName(part.fileName());
        if (QFileInfo(part.fileName()).size() == 0 || ::chmod(temporary.constData(), ReportFileMode(target)) != 0 ||
            std::rename(temporary.constData(), target.constData()) != 0)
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

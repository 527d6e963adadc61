/*
 * Turns a writer's HTML into a QTextDocument for printing or PDF. Each inline SVG drawing is
 * replaced by a raster image resource, since Qt's rich text draws no SVG. When a device is given,
 * the document takes its page size and the print margin before the HTML is set, so it is laid out
 * once at that resolution.
 */
#include "text/PrintableDocument.h"

#include "text/Utf8Text.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

std::unique_ptr<QTextDocument> PrintableDocument(const std::string& html, QPaintDevice* device)
{
    auto document = std::make_unique<QTextDocument>();
    if (device) {
        // Laid out once, at the printer's resolution, as QTextDocument::print lays out its copy.
        document->documentLayout()->setPaintDevice(device);
        // The page is the device's whole area in its own pixels, and the root frame's margin
        // leaves kPrintPageMargin around the text.
        document->setPageSize(QSizeF(device->width(), device->height()));
        QTextFrameFormat frame = document->rootFrame()->frameFormat();
        frame.setMargin(kPrintPageMargin);
        document->rootFrame()->setFrameFormat(frame);
    }
    std::string rich;
    rich.reserve(html.size());
    std::size_t from = 0;
    // n counts every drawing found, kept or dropped, so each resource name is unique within the
    // document.
    for (int n = 1;; ++n) {
        const std::size_t start = html.find("<svg", from);
        const std::size_t end = start == std::string::npos ? start : html.find("</svg>", start);
        // With no further "<svg", or one with no closing tag, the rest of the HTML is copied
        // unchanged.
        if (end == std::string::npos)
            break;
        // 6 is the length of "</svg>", so after points just past the closing tag.
        const std::size_t after = end + 6;
        rich.append(html, from, start - from);
        QSvgRenderer drawing(QByteArray(html.data() + start, static_cast<qsizetype>(after - start)));
        const QSize size = drawing.defaultSize();
        // A drawing that does not parse or has an empty default size is left out of the text
        // altogether.
        if (drawing.isValid() && !size.isEmpty()) {
            // Drawn at three times its size, so that the print stays sharp.
            QImage image(size * 3, QImage::Format_ARGB32);
            // Transparent parts of the drawing print as white paper.
            image.fill(Qt::white);
            QPainter painter(&image);
            drawing.render(&painter);
            painter.end();
            const QString name = QStringLiteral("kestravin-drawing:%1").arg(n);
            document->addResource(QTextDocument::ImageResource, QUrl(name), image);
            // The img tag keeps the drawing's default size, so it is shown at its own size while
            // carrying three times the pixels.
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

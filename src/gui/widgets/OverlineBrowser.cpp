#include "widgets/OverlineBrowser.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>
#include <memory>

namespace {

constexpr QChar kMacron(0x0304);
// What keeps two bars apart on the screen; a macron needs no gap.
constexpr QChar kHairSpace(0x200A);

void AppendBarred(QString& out, const QString& text, bool overlined)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == kHairSpace)
            continue;
        out += c;
        // A surrogate pair takes its macron after its second half.
        if (overlined && !c.isHighSurrogate() && !c.isSpace() && c.category() != QChar::Mark_NonSpacing)
            out += kMacron;
    }
}

}  // namespace

QString TOverlineBrowser::PlainTextWithBars(const QTextCursor& cursor)
{
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    QTextDocument* document = cursor.document();
    QString out;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start)
            out += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            QString text = fragment.text().mid(from - fragment.position(), to - from);
            // Line breaks and table cells as QTextDocumentFragment writes them.
            text.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' '));
            AppendBarred(out, text, fragment.charFormat().fontOverline());
        }
    }
    return out;
}

QMimeData* TOverlineBrowser::createMimeDataFromSelection() const
{
    // Qt's own fills its plain text in when first read, over any set before: a copy of it.
    const std::unique_ptr<QMimeData> rich(QTextBrowser::createMimeDataFromSelection());
    auto* data = new QMimeData;
    for (const QString& format : rich->formats())
        if (format != QStringLiteral("text/plain"))
            data->setData(format, rich->data(format));
    data->setText(PlainTextWithBars(textCursor()));
    return data;
}

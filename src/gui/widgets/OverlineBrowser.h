// A text browser whose copied plain text keeps its bars: every character
// drawn overlined is followed by a combining macron (U+0304), so that ĀB
// pasted into a plain editor is still ĀB, not AB. The rich text is copied too.
#pragma once

#include <QTextBrowser>

class TOverlineBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // The plain text of cursor's selection, bars as macrons.
    static QString PlainTextWithBars(const QTextCursor& cursor);

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

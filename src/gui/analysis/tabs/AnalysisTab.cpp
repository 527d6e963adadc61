/*
 * Draws the note that covers an analysis page when the page cannot take the function it would be
 * shown. The note is a label, made a child of the page, that fills the page and refits itself
 * whenever the page is resized. ShowDefinedOnlyNote creates it on first need and afterwards only
 * re-texts, raises, shows or hides that same label. DefinedOnlyText and TableLessText supply the
 * two texts that callers pass to it.
 */
#include "analysis/tabs/AnalysisTab.h"

#include <QEvent>
#include <QLabel>

namespace {

// Covers its page whole, following the page's size.
class TPageCover : public QLabel {
public:
    explicit TPageCover(QWidget* page) : QLabel(page)
    {
        setObjectName(QStringLiteral("lblDefinedOnly"));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setMargin(24);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Window);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Watching the page's events is what lets eventFilter refit the cover on every resize;
        // without it the cover would keep the size it had when it was made.
        page->installEventFilter(this);
        setGeometry(page->rect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event, this one included, is passed on unchanged: the cover only follows the
        // page's size and never swallows its events.
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return QLabel::eventFilter(watched, event);
    }
};

}  // namespace

QString TAnalysisTab::DefinedOnlyText()
{
    return QStringLiteral("Эта вкладка работает только с полностью определённой функцией, а у этой есть безразличные "
                          "наборы («–»). Такую функцию принимают вкладки «Формы» (минимальные формы), «Карта Карно» и "
                          "«Решение» (тема минимизации).");
}

QString TAnalysisTab::TableLessText()
{
    return QStringLiteral("Переменных больше 26: таблица истинности такой системы не строится, и на этой вкладке её не "
                          "разобрать. Доступны только число решений (вкладка «Свойства») и его подсчёт по шагам "
                          "(вкладка «Решение», тема «Система уравнений: число решений по шагам»).");
}

void TAnalysisTab::ShowDefinedOnlyNote(bool shown, const QString& text)
{
    if (!shown) {
        if (FDefinedOnlyNote)
            FDefinedOnlyNote->hide();
        return;
    }
    // Made once and kept: later calls reuse this label, and a call with shown false only hides it.
    if (!FDefinedOnlyNote)
        FDefinedOnlyNote = new TPageCover(this);
    FDefinedOnlyNote->setText(text);
    // What the page holds (the previous function's) can be neither seen nor reached.
    FDefinedOnlyNote->setGeometry(rect());
    // Raised because widgets the page adds after the cover would otherwise be drawn above it.
    FDefinedOnlyNote->raise();
    FDefinedOnlyNote->show();
}

/*
 * A label that elides its stored full text to its current width, again after every resize.
 */
#include "widgets/ElidedLabel.h"

#include <algorithm>

void TElidedLabel::SetFullText(const QString& text)
{
    FText = text;
    setToolTip(text);
    Elide();
}

void TElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void TElidedLabel::Elide()
{
    setText(fontMetrics().elidedText(FText, Qt::ElideRight, std::max(0, contentsRect().width())));
}

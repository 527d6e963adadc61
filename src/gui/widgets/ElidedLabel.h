// A one-line label cut with an ellipsis at its edge, the whole text in its tool tip.
#pragma once

#include <QLabel>

class TElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

    void SetFullText(const QString& text);
    const QString& FullText() const { return FText; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString FText;
};

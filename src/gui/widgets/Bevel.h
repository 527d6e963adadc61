// A lowered bottom-line bevel: a shadow line over a highlight line along the
// bottom edge; the rest of the widget is transparent.
#pragma once

#include <QWidget>

class TBevel : public QWidget {
public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// An input field of the analysis window: the main window's edit box, which
// takes a text of many megabytes without a stall, with Enter as a signal and
// a hint shown while it is empty. Letters become capitals, except in a value
// vector, where a letter is a typo to be reported as it was typed.
#pragma once

#include "widgets/ExpressionEdit.h"

class TFieldEdit : public TExpressionEdit {
    Q_OBJECT

public:
    explicit TFieldEdit(QWidget* parent);

    void setPlaceholderText(const QString& text);
    const QString& placeholderText() const { return FPlaceholder; }

    // Whether text reads as a value vector: its first character other than a
    // space or a parenthesis is a digit (no expression starts with one).
    static bool LooksLikeVector(const QString& text);

    // Whether typed letters become capitals (the program's language) or stay
    // as typed (the textbook notation); what is already there is never rewritten.
    void SetCapitals(bool capitals);

signals:
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString FPlaceholder;
    QValidator* FValidator;
};

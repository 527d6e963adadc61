/*
 * Makes the expression edit into a field: a validator turns inserted text into capitals unless the
 * field holds a vector or capitals are switched off, Return or Enter without modifiers emits
 * returnPressed instead of reaching the base edit, and a placeholder is drawn over the empty box.
 * The validator reads the field's current text, so it judges each insertion against what is
 * already there.
 */
#include "widgets/FieldEdit.h"

#include "widgets/UpperCaseValidator.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace {

// Capitals for an expression; a vector's characters as they are.
class TFieldValidator : public QValidator {
public:
    explicit TFieldValidator(TFieldEdit* field) : QValidator(field), FField(field) {}

    State validate(QString& input, int& pos) const override
    {
        // The edit hands over only what is inserted: the field's text tells the rest.
        const QString& text = FField->text();
        // A blank field has no text to judge by, so the insertion decides: typing "3" into an
        // empty field counts as a vector and is kept as typed.
        const bool vector = text.trimmed().isEmpty() ? TFieldEdit::LooksLikeVector(input) : TFieldEdit::LooksLikeVector(text);
        if (vector || !FCapitals)
            return Acceptable;
        const QString capitals = TUpperCaseValidator::Capitals(input);
        if (capitals != input) {
            // The caret offset is recomputed from the capitals of the text before it, since
            // capitals may differ in length from the input.
            pos = static_cast<int>(TUpperCaseValidator::Capitals(input.left(pos)).size());
            input = capitals;
        }
        return Acceptable;
    }

    // Off in the textbook notation, whose names keep their case.
    bool FCapitals = true;

private:
    TFieldEdit* FField;
};

}  // namespace

TFieldEdit::TFieldEdit(QWidget* parent) : TExpressionEdit(parent)
{
    // Parented to the field, so Qt deletes it with the field.
    FValidator = new TFieldValidator(this);
    setValidator(FValidator);
}

void TFieldEdit::SetCapitals(bool capitals) { static_cast<TFieldValidator*>(FValidator)->FCapitals = capitals; }

void TFieldEdit::setPlaceholderText(const QString& text)
{
    FPlaceholder = text;
    update();
}

// Spaces and opening brackets are skipped: "( 1" is a vector, "(a" is not, and "" or " (" is not.
bool TFieldEdit::LooksLikeVector(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('('))
            continue;
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    return false;
}

void TFieldEdit::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is masked out so keypad Enter counts too; Shift+Return goes to the base
    // edit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit returnPressed();
        event->accept();
        return;
    }
    TExpressionEdit::keyPressEvent(event);
}

void TFieldEdit::paintEvent(QPaintEvent* event)
{
    TExpressionEdit::paintEvent(event);
    // The placeholder shows only when the text is empty and a placeholder is set.
    if (!text().isEmpty() || FPlaceholder.isEmpty())
        return;
    QPainter painter(this);
    QColor colour = palette().color(QPalette::PlaceholderText);
    painter.setPen(colour);
    const int margin = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) + 2;
    const QRect area = rect().adjusted(margin, 0, -margin, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(FPlaceholder, Qt::ElideRight, area.width()));
}

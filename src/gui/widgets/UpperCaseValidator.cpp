/*
 * Capitalises a line edit's text whenever it is validated, mapping code point by code point with
 * simple case mapping and moving the cursor to match. When inactive, it accepts the text
 * unchanged.
 */
#include "widgets/UpperCaseValidator.h"

TUpperCaseValidator::TUpperCaseValidator(QObject* parent) : QValidator(parent)
{
}

QString TUpperCaseValidator::Capitals(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // A valid surrogate pair is read as one code point and both units are consumed; a lone
        // surrogate is mapped by itself.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        const char32_t capital = QChar::toUpper(c);  // a lone surrogate maps to itself
        if (QChar::requiresSurrogates(capital)) {
            result.append(QChar(QChar::highSurrogate(capital)));
            result.append(QChar(QChar::lowSurrogate(capital)));
        } else {
            result.append(QChar(static_cast<char16_t>(capital)));
        }
    }
    return result;
}

QValidator::State TUpperCaseValidator::validate(QString& input, int& pos) const
{
    if (!FActive)
        return Acceptable;
    const QString capitals = Capitals(input);
    if (capitals != input) {
        // A capital may take another number of UTF-16 units than its letter.
        pos = static_cast<int>(Capitals(input.left(pos)).size());
        input = capitals;
    }
    // Input is never refused, only rewritten.
    return Acceptable;
}

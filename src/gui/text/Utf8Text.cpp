/*
 * Converts text between the core's UTF-8 and Qt's UTF-16, and converts code-point counts into
 * UTF-16 unit counts.
 */
#include "text/Utf8Text.h"

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string Utf8(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

qsizetype CharactersToUnits(const QString& text, qsizetype characters)
{
    qsizetype units = 0;
    for (qsizetype c = 0; c < characters && units < text.size(); ++c) {
        // A lone surrogate counts as one character. For example, "a😀b" with 2 characters gives 3
        // units, and a count past the end stops at text.size().
        const bool pair = text[units].isHighSurrogate() && units + 1 < text.size() && text[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

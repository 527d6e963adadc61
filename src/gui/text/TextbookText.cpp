/*
 * Writes the core's values in the forms the textbooks use: row tuples, grouped vectors, letter
 * lists and powers of two. The two formula converters scan the UTF-8 text for the Not byte
 * sequence and give a negated letter a bar. FormulaHtml builds rich text with a span, and
 * FormulaOverlined builds plain text with a combining macron.
 */
#include "text/TextbookText.h"

#include "table/TruthTable.h"

#include <QStringList>

// The first variable is the row's highest bit. Row 5 with 3 variables gives bits 1, 0, 1, so the
// result is "(1,0,1)". With variableCount 0 the result is "()".
QString RowTuple(std::uint64_t row, int variableCount)
{
    QString text = QStringLiteral("(");
    for (int j = 0; j < variableCount; ++j) {
        if (j)
            text += QLatin1Char(',');
        text += (row >> (variableCount - 1 - j)) & 1 ? QLatin1Char('1') : QLatin1Char('0');
    }
    return text + QLatin1Char(')');
}

bool ValueAt(const TTruthTable& table, std::uint64_t row)
{
    // The value is read from the column just after the variables, and the grid row is one past the
    // 0-based row.
    return table.Value(table.VariableCount(), row + 1);
}

QString GroupedVector(const QString& digits)
{
    QString text = QStringLiteral("(");
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A blank goes before each fourth digit after the first. For example, "011010" becomes
        // "(0110 10)".
        if (i && i % 4 == 0)
            text += QLatin1Char(' ');
        text += digits[i];
    }
    return text + QLatin1Char(')');
}

QString LetterList(const QString& letters, const QString& emptyText)
{
    if (letters.isEmpty())
        return emptyText;
    QStringList list;
    // Each UTF-16 unit becomes one item of the list.
    for (const QChar letter : letters)
        list << QString(letter);
    return list.join(QStringLiteral(", "));
}

namespace {

// A variable's name starts with a letter: the program's A…Z, the textbook notation's x (its index follows).
bool IsNameLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

QString FormulaHtml(std::string_view unicode)
{
    static constexpr std::string_view Not = "\xC2\xAC";
    QString html;
    html.reserve(static_cast<qsizetype>(unicode.size() * 2));
    std::size_t i = 0;
    while (i < unicode.size()) {
        // A Not is overlined only when at least one byte follows it. A Not at the very end falls
        // through and is copied as it is.
        if (unicode.compare(i, Not.size(), Not) == 0 && i + Not.size() < unicode.size()) {
            const char next = unicode[i + Not.size()];
            if (IsNameLetter(next)) {
                html += QStringLiteral("<span style=\"text-decoration:overline\">");
                html += QLatin1Char(next);
                html += QStringLiteral("</span>");
                i += Not.size() + 1;
                // Two bars side by side would read as one over both, ¬(XY).
                if (unicode.compare(i, Not.size(), Not) == 0)
                    html += QChar(0x200A);
                continue;
            }
        }
        // Runs of ordinary text between negations, decoded at once.
        std::size_t end = unicode.find(Not, i + 1);
        if (end == std::string_view::npos)
            end = unicode.size();
        html += FromUtf8(unicode.substr(i, end - i)).toHtmlEscaped();
        i = end;
    }
    return html;
}

// Only the letter itself gets the macron. A textbook name's index that follows the letter is
// copied as ordinary text after it.
QString FormulaOverlined(std::string_view unicode)
{
    static constexpr std::string_view Not = "\xC2\xAC";
    QString text;
    text.reserve(static_cast<qsizetype>(unicode.size()));
    std::size_t i = 0;
    while (i < unicode.size()) {
        std::size_t end = unicode.find(Not, i);
        if (end == std::string_view::npos)
            end = unicode.size();
        text += FromUtf8(unicode.substr(i, end - i));
        if (end == unicode.size())
            break;
        const std::size_t next = end + Not.size();
        if (next < unicode.size() && IsNameLetter(unicode[next])) {
            text += QLatin1Char(unicode[next]);
            text += QChar(0x0304);
            i = next + 1;
        } else {
            text += QChar(0x00AC);
            i = next;
        }
    }
    return text;
}

QString PowerOfTwo(int n)
{
    static const char16_t Superscripts[] = u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    QString power;
    // Each decimal digit of n indexes the superscript table by its distance from '0'. For example,
    // 26 becomes "2²⁶".
    for (const QChar digit : QString::number(n))
        power += QChar(Superscripts[digit.unicode() - '0']);
    return QStringLiteral("2") + power;
}

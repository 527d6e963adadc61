// Expressions the window benchmarks type.
#pragma once

#include <QString>

// "A&B&…" over the first count letters: a table of count variables.
inline QString AndOfLetters(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += (i ? QStringLiteral("&") : QString()) + QChar(u'A' + i);
    return text;
}

// The forms of «Формы» as its panels show them at one moment, as data: what
// the report holds of them, read without reaching into the tab's widgets.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct TShownForm {
    QString Title;  // «СДНФ (конъюнкций: 4)», plain text
    QString Text;   // the form, or its first terms
    QString Note;
    // Under a minimal form: its list of every minimal (or тупиковая) form.
    QString ListCount, ListNote;
    QStringList List;
};

using TShownForms = std::vector<TShownForm>;

// Reading a function from an input field of the analysis window: a value
// vector (spaces and parentheses ignored, as textbooks write (0110 1001)) or
// an expression, validated as Calculate validates it.
#pragma once

#include "widgets/MessageBoxes.h"
#include "analysis/FunctionInput.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TExpressionEdit;
class TTruthTable;

struct TFieldFunction {
    QString Reading;  // a textbook formula's, with its prefix
    std::shared_ptr<const TTruthTable> Table;  // null when rejected
    bool IsVector = false;
    QString Message;  // when rejected
    int SelStart = 0, SelLength = 0;  // when rejected: UTF-16 units of the field's text
    // With dontCares: the undefined rows, a bit per row (the table reads 0
    // there), empty when there are none.
    std::vector<std::uint64_t> DontCare;
};

// syntax: the language of text (in the textbook notation a formula, a list or a vector).
// dontCares: a vector with - or * and a textbook list with d(…) are taken
// (elsewhere refused as before).
TFieldFunction ReadFunction(const QString& text, TInputSyntax syntax = TInputSyntax::Kestravin, bool dontCares = false);

// A rejected input's box, and the caret (length 0) or the selection in field
// (a TExpressionEdit or a QLineEdit), as Calculate puts them: a rejected
// character is selected after its message, the caret of any other fault
// placed before it. start and length in UTF-16 units.
template <class TField>
void ShowFieldFault(TField* field, const QString& message, int start, int length)
{
    field->setFocus();
    if (length > 0) {
        ShowErrorBox(message, QStringLiteral("Kestravin"));
        field->setSelection(start, length);
    } else {
        field->setCursorPosition(start);
        ShowErrorBox(message, QStringLiteral("Kestravin"));
    }
}

// Reads the field's function in syntax; on a rejection shows Calculate's error box and puts the caret (or
// the selection) where Calculate puts it, and returns null. reading: a
// textbook formula's «Прочитано как: …».
// dontCare: where the field takes a function with don't-cares, their rows.
std::shared_ptr<const TTruthTable> ReadFunctionField(TExpressionEdit* field, TInputSyntax syntax, bool* isVector = nullptr,
                                                     QString* reading = nullptr,
                                                     std::vector<std::uint64_t>* dontCare = nullptr);

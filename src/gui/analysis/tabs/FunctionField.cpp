/*
 * Turns the text of a function field into a truth table, with a set of don't-care rows when the
 * caller asks for one. ReadFunction first tries a textbook form that has don't-cares or a bare
 * vector of 0, 1, - and *, and otherwise falls back to LoadFunction. ReadFunctionField runs it on
 * an edit field and shows any fault there.
 */
#include "analysis/tabs/FunctionField.h"

#include "text/Utf8Text.h"

#include "analysis/FunctionInput.h"
#include "widgets/MessageBoxes.h"
#include "table/TruthTable.h"
#include "analysis/ValueVector.h"
#include "engine/TextbookParser.h"

#include "widgets/ExpressionEdit.h"

namespace {

// digits: 0, 1, - and *; the table reads 0 where - or * stands.
bool ReadDontCareVector(const std::string& digits, const std::vector<std::string>* names, TFieldFunction& result)
{
    // The don't-care rows come back through result.DontCare; on a bad vector the message is kept
    // and Table stays null, which callers read as failure.
    try {
        result.Table = std::make_shared<TTruthTable>(TableFromDontCareVector(digits, '0', names, result.DontCare));
        result.IsVector = true;
        return true;
    } catch (const EValueVectorError& e) {
        result.Message = QString::fromUtf8(e.what());
        return false;
    }
}

}  // namespace

TFieldFunction ReadFunction(const QString& text, TInputSyntax syntax, bool dontCares)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string_view input(utf8.constData(), std::size_t(utf8.size()));
    if (dontCares && IsTextbookSyntax(syntax)) {
        // A list with d(…) or a vector with -: parsed here, the rest as below.
        try {
            const TTextbookFunction function = ParseTextbook(input, TextbookOptionsOf(syntax));
            if (!function.DontCares.empty()) {
                TFieldFunction result;
                // The vector is rebuilt from the parsed function, so a fault has no place in the
                // typed text and the caret goes to its end.
                if (!ReadDontCareVector(TextbookDigits(function), &function.Variables, result))
                    result.SelStart = static_cast<int>(text.size());
                return result;
            }
        } catch (const ETextbookError&) {
            // reported with its caret below
        }
    }
    if (dontCares && !IsTextbookSyntax(syntax)) {
        QString digits = text;
        // Spaces and brackets are dropped first, so "(01 -1)" is checked as "01-1".
        digits.remove(QLatin1Char(' ')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        const QByteArray vector = digits.toLatin1();
        if (IsDontCareVector(std::string_view(vector.constData(), std::size_t(vector.size())))) {
            TFieldFunction result;
            if (!ReadDontCareVector(vector.toStdString(), nullptr, result))
                result.SelStart = static_cast<int>(text.size());
            return result;
        }
    }
    std::string reading;
    const TFunctionInput read = LoadFunction(input, syntax, TGlyphMode::Digits, &reading);
    TFieldFunction result;
    result.IsVector = read.IsVector;
    if (read.Accepted) {
        result.Table = read.Table;
        if (!reading.empty())
            result.Reading = FromUtf8(ReadingPrefix + reading);
        return result;
    }
    result.Message = FromUtf8(read.Message);
    // The read position and length count characters; start and end are converted to QString units
    // separately, so a selection over characters stored as two units keeps its true width.
    result.SelStart = static_cast<int>(CharactersToUnits(text, read.SelStart));
    result.SelLength = static_cast<int>(CharactersToUnits(text, read.SelStart + read.SelLength)) - result.SelStart;
    return result;
}

std::shared_ptr<const TTruthTable> ReadFunctionField(TExpressionEdit* field, TInputSyntax syntax, bool* isVector,
                                                     QString* reading, std::vector<std::uint64_t>* dontCare)
{
    // A non-null dontCare both turns the don't-care readings on and receives their set; every
    // requested output is written even when reading fails.
    const TFieldFunction read = ReadFunction(field->text(), syntax, dontCare != nullptr);
    if (dontCare)
        *dontCare = read.DontCare;
    if (isVector)
        *isVector = read.IsVector;
    if (reading)
        *reading = read.Reading;
    if (read.Table)
        return read.Table;
    ShowFieldFault(field, read.Message, read.SelStart, read.SelLength);
    return nullptr;
}

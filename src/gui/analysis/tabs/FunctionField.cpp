#include "analysis/tabs/FunctionField.h"

#include "text/Utf8Text.h"

#include "analysis/FunctionInput.h"
#include "widgets/MessageBoxes.h"
#include "table/TruthTable.h"
#include "analysis/ValueVector.h"
#include "engine/TextbookParser.h"
#include "table/TruthTableBuilder.h"

#include "widgets/ExpressionEdit.h"

namespace {

// digits: 0, 1, - and *; the table reads 0 where - or * stands.
bool ReadDontCareVector(const std::string& digits, const std::vector<std::string>* names, TFieldFunction& result)
{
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

TFieldFunction ReadFunction(const QString& text, bool textbook, bool dontCares)
{
    if (textbook && dontCares) {
        // A list with d(…) or a vector with -: parsed here, the rest as below.
        const QByteArray utf8 = text.toUtf8();
        try {
            const TTextbookFunction function = ParseTextbook(std::string_view(utf8.constData(), utf8.size()));
            if (!function.DontCares.empty()) {
                TFieldFunction result;
                if (!ReadDontCareVector(TextbookDigits(function), &function.Variables, result))
                    result.SelStart = static_cast<int>(text.size());
                return result;
            }
        } catch (const ETextbookError&) {
            // reported with its caret below
        }
    }
    if (textbook) {
        const QByteArray utf8 = text.toUtf8();
        const TCalculateResult calculated =
            TTruthTableBuilder::CalculateTextbook(std::string_view(utf8.constData(), utf8.size()), TGlyphMode::Digits);
        TFieldFunction result;
        result.IsVector = calculated.Reading.empty();
        if (calculated.End == TCalculateResult::ceTable) {
            result.Table = calculated.Table;
            if (!calculated.Reading.empty())
                result.Reading = QString::fromUtf8(ReadingPrefix) + QString::fromUtf8(calculated.Reading.data(),
                                                                   static_cast<qsizetype>(calculated.Reading.size()));
            return result;
        }
        result.Message = QString::fromUtf8(calculated.Message.data(), static_cast<qsizetype>(calculated.Message.size()));
        result.SelStart = static_cast<int>(CharactersToUnits(text, calculated.SelStart));
        return result;
    }
    QString digits = text;
    digits.remove(QLatin1Char(' ')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    const QByteArray vector = digits.toLatin1();
    if (dontCares && IsDontCareVector(std::string_view(vector.constData(), std::size_t(vector.size())))) {
        TFieldFunction result;
        if (!ReadDontCareVector(vector.toStdString(), nullptr, result))
            result.SelStart = static_cast<int>(text.size());
        return result;
    }
    const bool isVector = !digits.isEmpty() && IsValueVector(std::string_view(vector.constData(), vector.size()));
    const QByteArray utf8 = isVector ? vector : text.toUtf8();

    const TFunctionInput input = LoadFunction(std::string_view(utf8.constData(), utf8.size()), TGlyphMode::Digits);
    TFieldFunction result;
    result.IsVector = input.IsVector;
    if (input.Accepted) {
        result.Table = input.Table;
        return result;
    }
    result.Message = QString::fromUtf8(input.Message.data(), static_cast<qsizetype>(input.Message.size()));
    if (isVector) {
        result.SelStart = static_cast<int>(text.size());
        return result;
    }
    result.SelStart = static_cast<int>(CharactersToUnits(text, input.SelStart));
    result.SelLength = static_cast<int>(CharactersToUnits(text, input.SelStart + input.SelLength)) - result.SelStart;
    return result;
}

std::shared_ptr<const TTruthTable> ReadFunctionField(TExpressionEdit* field, bool textbook, bool* isVector,
                                                     QString* reading, std::vector<std::uint64_t>* dontCare)
{
    const TFieldFunction read = ReadFunction(field->text(), textbook, dontCare != nullptr);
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

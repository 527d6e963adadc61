#include "analysis/model/AnalysedFunction.h"

#include "minimise/Minimizer.h"
#include "table/SystemCount.h"
#include "table/TruthTable.h"
#include "analysis/FunctionInput.h"

#include <algorithm>
#include <utility>

TAnalysedFunctionPtr AnalyseTable(std::shared_ptr<const TTruthTable> table, bool isVector, const QString& source,
                                  TInputSyntax syntax, std::vector<std::uint64_t> dontCare,
                                  std::optional<TSystemSummary> system)
{
    auto function = std::make_shared<TAnalysedFunction>();
    function->Properties = AnalyseFunction(*table);
    function->Table = std::move(table);
    function->IsVector = isVector;
    function->Source = source;
    function->Syntax = syntax;
    function->System = std::move(system);
    for (std::uint64_t w : dontCare)
        if (w) {
            function->DontCare = std::move(dontCare);
            break;
        }
    return function;
}

TAnalysedFunctionPtr AnalyseSystem(TSystemSummary system, const QString& source)
{
    auto function = std::make_shared<TAnalysedFunction>();
    function->Source = source;
    function->Syntax = TInputSyntax::Textbook;
    function->System = std::move(system);
    return function;
}

TSystemRead ReadSystem(const QString& text, bool exam)
{
    // A system is typed by hand; a longer text is a formula, not read twice.
    constexpr qsizetype kSystemCharacters = 64 * 1024;
    TSystemRead read;
    if (text.size() > kSystemCharacters)
        return read;
    const QByteArray utf8 = text.toUtf8();
    const TSystemCount count =
        CountSystem(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                    TextbookOptionsOf(exam ? TInputSyntax::Exam : TInputSyntax::Textbook, SystemMaxVariables));
    if (!count.Accepted) {
        read.Refused = true;
        read.Message = count.Message;
        read.SelStart = count.SelStart;
        return read;
    }
    const int variables = static_cast<int>(count.Function.Variables.size());
    if (count.Function.Kind == TTextbookKind::Formula && (count.Function.Equations > 0 || variables > 26))
        read.System = TSystemSummary{std::max(count.Function.Equations, 1), variables, DecimalOf(count.Solutions),
                                     ReadingLine(count.Function)};
    return read;
}

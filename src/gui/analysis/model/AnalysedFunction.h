// The function the analysis window shows: its table, where it came from, and
// the properties every tab reads, computed once.
#pragma once

#include "analysis/FunctionInput.h"
#include "analysis/FunctionProperties.h"
#include "analysis/PartialFunction.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TTruthTable;

struct TAnalysedFunction {
    std::shared_ptr<const TTruthTable> Table;
    // Given by its values (a vector, a textbook list): there is no formula.
    bool IsVector = false;
    // As the user wrote it: the expression, or the vector's digits.
    QString Source;
    // The language Source is written in.
    TInputSyntax Syntax = TInputSyntax::Kestravin;
    TFunctionProperties Properties;
    // The undefined rows (безразличные наборы) of a vector with - or * or of a
    // textbook list with d(…), a bit per row as the table's words (where the
    // table reads 0); empty for a fully defined function. Only «Формы»,
    // «Карта Карно» and «Решение»'s minimisation take such a function.
    std::vector<std::uint64_t> DontCare;
    bool HasDontCares() const { return !DontCare.empty(); }
    // The table and its don't-cares, as the core's searches take them.
    TPartialFunction Partial() const { return {Table, DontCare}; }
};

using TAnalysedFunctionPtr = std::shared_ptr<const TAnalysedFunction>;

// dontCare: as TAnalysedFunction::DontCare (kept only when a bit is set).
TAnalysedFunctionPtr AnalyseTable(std::shared_ptr<const TTruthTable> table, bool isVector, const QString& source,
                                  TInputSyntax syntax, std::vector<std::uint64_t> dontCare = {});

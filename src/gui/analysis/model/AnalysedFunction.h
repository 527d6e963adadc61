// The function the analysis window shows: its table, where it came from, and
// the properties every tab reads, computed once.
#pragma once

#include "analysis/FunctionInput.h"
#include "analysis/FunctionProperties.h"
#include "analysis/PartialFunction.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TTruthTable;

// A system of equations read in the textbook notation, and the core's count of its solutions.
struct TSystemSummary {
    int Equations = 0;   // 1 for a lone formula past the table's 26 variables
    int Variables = 0;
    std::string Solutions;  // in full, up to 2^64
    std::string Reading;    // «Прочитано как: …», each «…» written out
};

struct TAnalysedFunction {
    // Null past the table's 26 variables: a system has then its count alone.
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
    // A system (or a formula past 26 variables): the count the core made of it.
    std::optional<TSystemSummary> System;
    // The table and its don't-cares, as the core's searches take them.
    TPartialFunction Partial() const { return {Table, DontCare}; }
};

using TAnalysedFunctionPtr = std::shared_ptr<const TAnalysedFunction>;

// dontCare: as TAnalysedFunction::DontCare (kept only when a bit is set).
TAnalysedFunctionPtr AnalyseTable(std::shared_ptr<const TTruthTable> table, bool isVector, const QString& source,
                                  TInputSyntax syntax, std::vector<std::uint64_t> dontCare = {},
                                  std::optional<TSystemSummary> system = std::nullopt);

// A system past 26 variables: no table, the count alone; source as typed.
TAnalysedFunctionPtr AnalyseSystem(TSystemSummary system, const QString& source);

// text read as a system in the textbook notation (the exam's convention with
// exam), up to 64 variables.
struct TSystemRead {
    // Where text is a system of equations or has more than 26 variables; none
    // for a lone formula of a table, a list or a vector.
    std::optional<TSystemSummary> System;
    bool Refused = false;  // the reader's refusal, its caret in characters
    std::string Message;
    int SelStart = 0;
};
TSystemRead ReadSystem(const QString& text, bool exam = false);


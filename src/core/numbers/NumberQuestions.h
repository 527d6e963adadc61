// The exam's questions about a statement, each answered with its working and
// proven over the whole domain: the least or greatest x, which of the given
// numbers or words, the least or greatest A for which the formula is
// identically true, the least length of a segment A, the least or greatest
// number of elements of a set A.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "numbers/NumberCover.h"
#include "numbers/NumberStatement.h"

enum class TNumberQuestion : std::uint8_t {
    LeastX, GreatestX, Which, LeastA, GreatestA, LeastLengthA, LeastSizeA, GreatestSizeA,
};

// The command-line names: least-x, greatest-x, which, least-A, …; false for another.
bool ParseNumberQuestion(const std::string& name, TNumberQuestion& question);
// natural, integer, nonnegative or FROM..TO; false for another.
bool ParseNumberRange(const std::string& text, TNumberRange& range);

struct TNumberAsk {
    TNumberQuestion Question = TNumberQuestion::LeastX;
    bool Truth = true;            // the x (or items) for which the statement is true; false: false
    TNumberRange Domain;          // every variable's values
    bool DomainGiven = false;
    TNumberRange UnknownDomain;   // the number A's values
    std::vector<std::string> Among;  // which: the numbers or words given
};

// A question the statement cannot answer (least-x of a formula with A…).
class ENumberQuestionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TNumberAnswer {
    bool Exists = false;
    std::string Answer;              // the answer line; when none exists, why
    std::string AnswerJson = "null";
    std::string CounterexampleJson = "null";
    std::string Checked;             // why the values checked stand for the whole domain
    std::vector<std::string> Working;
};

// Throws ENumberError (with the caret) where no argument covers the domain,
// ENumberQuestionError where the question does not fit the statement.
TNumberAnswer AnswerNumberQuestion(const TNumberStatement& statement, const TNumberAsk& ask);

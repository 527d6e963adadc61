// The topics of the worked solutions and the one entry point the window and
// kestravin-cli call: each topic's steps, checked against the core's answer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "solutions/BasisSteps.h"
#include "solutions/PostSteps.h"

class TSearchControl;

enum class TSolutionTopic : std::uint8_t {
    Pdnf, Pcnf, AnfTriangle, AnfCoefficients, AnfPdnf, Post, Fictitious, Minimise, Equivalent,
    Dual, Consequence, Superposition, Basis,
};
constexpr int kSolutionTopicCount = 13;

// The command line's name of a topic: "pdnf", "anf-triangle", …
const char* SolutionTopicName(TSolutionTopic topic);
// Its Russian name for a chooser.
const char* SolutionTopicCaption(TSolutionTopic topic);
bool ParseSolutionTopic(std::string_view name, TSolutionTopic& topic);

// How many functions a topic takes: {1, 1} for most, {1, any} for Post and
// Consequence (the premises, then the conclusion last), {2, 2} for Equivalent.
int SolutionMinOperands(TSolutionTopic topic);
int SolutionMaxOperands(TSolutionTopic topic);  // -1: any number

// Whether a topic takes a function with don't-cares (TStepFunction::DontCare):
// only the minimisation does.
bool TopicTakesDontCares(TSolutionTopic topic);
bool HasDontCares(const TStepFunction& function);

// What SolveTopic and FunctionReport raise for a function with don't-cares
// that the topic (or the report) cannot take; the message is for the user.
class EDefinedFunctionOnly : public std::invalid_argument {
public:
    EDefinedFunctionOnly();
};

// functions: as many as the topic takes. Minimise gives two solutions (the
// ДНФ and the КНФ), every other topic one. control: the minimisation's
// deadline and cancel flag. Raises ESolutionMismatch when a step's end
// result differs from the core's, ESearchCancelled on cancel.
// basis: the one Basis writes the function in.
std::vector<TSolution> SolveTopic(TSolutionTopic topic, const std::vector<TStepFunction>& functions,
                                  const TSearchControl& control, TBasis basis = TBasis::Nand);

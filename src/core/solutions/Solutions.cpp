/*
 * Maps each solution topic to its command-line name and Russian caption through a table indexed by
 * the enum's value. It also sends a topic and its functions to the step builder that writes the
 * worked solution. SolveTopic first checks the number of functions against SolutionMinOperands and
 * SolutionMaxOperands, and refuses don't-cares for every topic but Minimise. It then reads the
 * first function's table and input for the topics that take one function. Minimise is the one case
 * that returns two solutions, built from the same table, control and don't-care words.
 */
#include "solutions/Solutions.h"

#include <stdexcept>

#include "minimise/SearchControl.h"
#include "solutions/ConsequenceSteps.h"
#include "solutions/DualSteps.h"
#include "solutions/SuperpositionSteps.h"
#include "solutions/EquivalenceSteps.h"
#include "solutions/FictitiousSteps.h"
#include "solutions/MinimiseSteps.h"
#include "solutions/PerfectFormSteps.h"
#include "solutions/ZhegalkinSteps.h"

namespace {

// One row of kTopics: the enum value, the name ParseSolutionTopic matches, and the caption shown
// to the user.
struct TTopicInfo {
    TSolutionTopic Topic;
    const char* Name;
    const char* Caption;
};

// Rows follow the enum's order, so a topic's integer value is its row index in Info. A topic added
// to the enum needs its row at the same position, and kSolutionTopicCount must grow with it.
const TTopicInfo kTopics[kSolutionTopicCount] = {
    {TSolutionTopic::Pdnf, "pdnf", "СДНФ"},
    {TSolutionTopic::Pcnf, "pcnf", "СКНФ"},
    {TSolutionTopic::AnfTriangle, "anf-triangle", "Полином Жегалкина: метод треугольника"},
    {TSolutionTopic::AnfCoefficients, "anf-coefficients", "Полином Жегалкина: неопределённые коэффициенты"},
    {TSolutionTopic::AnfPdnf, "anf-pdnf", "Полином Жегалкина: через СДНФ"},
    {TSolutionTopic::Post, "post", "Классы Поста, полнота и базисы"},
    {TSolutionTopic::Fictitious, "fictitious", "Фиктивные и существенные переменные"},
    {TSolutionTopic::Minimise, "minimise", "Минимизация: Квайн–Мак-Класки, матрица, карта Карно"},
    {TSolutionTopic::Equivalent, "equivalent", "Равносильность двух формул"},
    {TSolutionTopic::Dual, "dual", "Двойственная функция и самодвойственность"},
    {TSolutionTopic::Consequence, "consequence", "Логическое следование: таблица и метод резолюций"},
    {TSolutionTopic::Superposition, "superposition", "Суперпозиция: ¬x, 0, 1 и x ∧ y через полную систему"},
    {TSolutionTopic::Basis, "basis", "Формула функции в заданном базисе"},
};

// There is no bounds check: the index is the enumerator's value, which relies on topic being one
// of the kSolutionTopicCount values.
const TTopicInfo& Info(TSolutionTopic topic) { return kTopics[static_cast<int>(topic)]; }

}  // namespace

const char* SolutionTopicName(TSolutionTopic topic) { return Info(topic).Name; }
const char* SolutionTopicCaption(TSolutionTopic topic) { return Info(topic).Caption; }

// A linear scan with exact, case-sensitive comparison against each Name. When nothing matches it
// returns false and leaves topic as it was.
bool ParseSolutionTopic(std::string_view name, TSolutionTopic& topic)
{
    for (const TTopicInfo& info : kTopics)
        if (name == info.Name) {
            topic = info.Topic;
            return true;
        }
    return false;
}

int SolutionMinOperands(TSolutionTopic topic) { return topic == TSolutionTopic::Equivalent ? 2 : 1; }

// Post, Consequence and Superposition take any number of functions (-1), Equivalent exactly two,
// and every other topic exactly one.
int SolutionMaxOperands(TSolutionTopic topic)
{
    if (topic == TSolutionTopic::Post || topic == TSolutionTopic::Consequence || topic == TSolutionTopic::Superposition)
        return -1;
    return topic == TSolutionTopic::Equivalent ? 2 : 1;
}

bool TopicTakesDontCares(TSolutionTopic topic) { return topic == TSolutionTopic::Minimise; }

// A function has don't-cares when any word of its DontCare bits is nonzero; an empty vector counts
// as none.
bool HasDontCares(const TStepFunction& function)
{
    for (std::uint64_t w : function.DontCare)
        if (w) return true;
    return false;
}

EDefinedFunctionOnly::EDefinedFunctionOnly()
    : std::invalid_argument("Здесь нужна полностью определённая функция: безразличные наборы («-», «*», d(…)) "
                            "принимает только минимизация.")
{
}

std::vector<TSolution> SolveTopic(TSolutionTopic topic, const std::vector<TStepFunction>& functions,
                                  const TSearchControl& control, TBasis basis)
{
    const int count = static_cast<int>(functions.size());
    const int most = SolutionMaxOperands(topic);
    // Example: Equivalent with one function gives count 1 < min 2 and throws. Post with five
    // functions passes, because most is -1 and the upper bound is skipped.
    if (count < SolutionMinOperands(topic) || (most >= 0 && count > most))
        throw std::invalid_argument("wrong number of functions for the topic");
    // This runs before any step builder, so a function with don't-cares is refused with the
    // user-facing EDefinedFunctionOnly message rather than reaching a builder that reads only the
    // table.
    for (const TStepFunction& function : functions)
        if (HasDontCares(function) && !TopicTakesDontCares(topic)) throw EDefinedFunctionOnly();
    // front() is reached only after the count check, which guarantees at least one function for
    // every topic. Its Table pointer is dereferenced, so it must be set.
    const TTruthTable& table = *functions.front().Table;
    const std::string& input = functions.front().Input;
    switch (topic) {
    case TSolutionTopic::Pdnf: return {PerfectFormSteps(table, input, false)};
    case TSolutionTopic::Pcnf: return {PerfectFormSteps(table, input, true)};
    case TSolutionTopic::AnfTriangle: return {ZhegalkinSteps(table, input, TZhegalkinMethod::Triangle)};
    case TSolutionTopic::AnfCoefficients: return {ZhegalkinSteps(table, input, TZhegalkinMethod::Coefficients)};
    case TSolutionTopic::AnfPdnf: return {ZhegalkinSteps(table, input, TZhegalkinMethod::FromPdnf)};
    case TSolutionTopic::Post: return {PostSteps(functions)};
    case TSolutionTopic::Fictitious: return {FictitiousSteps(table, input)};
    case TSolutionTopic::Minimise:
    {
        // The don't-care words are passed only when some bit is set; a fully defined function goes
        // to MinimiseSteps with nullptr.
        const std::vector<std::uint64_t>* dontCare = HasDontCares(functions.front()) ? &functions.front().DontCare : nullptr;
        // The false call gives the first solution and the true call the second (the ДНФ and the
        // КНФ, per the header). Both share control, so a cancel or a deadline can stop either one.
        return {MinimiseSteps(table, input, false, control, dontCare), MinimiseSteps(table, input, true, control, dontCare)};
    }
    case TSolutionTopic::Equivalent: return {EquivalenceSteps(functions[0], functions[1])};
    case TSolutionTopic::Dual: return {DualSteps(functions.front())};
    case TSolutionTopic::Consequence: return {ConsequenceSteps(functions, control)};
    case TSolutionTopic::Superposition: return {SuperpositionSteps(functions)};
    case TSolutionTopic::Basis: return {BasisSteps(functions.front(), basis, control)};
    }
    // Reached only for a topic value outside the listed enumerators.
    return {};
}

#include "table/BddEvaluator.h"

#include <bdd.h>
// The C interface alone: the header's C++ layer renames these.
#undef kTrue
#undef kFalse
#undef bdd_ithvar
#undef bdd_nithvar

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "engine/BitwiseParser.h"

namespace {

constexpr BDD kFalse = 0, kTrue = 1;

// BuDDy keeps one diagram store per process: every use goes through this lock.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

int gError = 0;
bool gStarted = false;
// BuDDy's store after it ran out inside an operation is not to be trusted again:
// the limit is kept between operations, and that failure only past twice it.
bool gPoisoned = false;

void OnError(int code) { gError = code; }
void OnCollect(int, bddGbcStat*) {}

constexpr int kVariables = 64;

void Start()
{
    if (gPoisoned) throw std::length_error("the decision diagram's store ran out earlier in this process");
    if (gStarted) return;
    // Small to start: the store grows as a diagram needs it, and a short run pays little for it.
    bdd_init(10000, 10000);
    bdd_error_hook(OnError);
    bdd_gbc_hook(OnCollect);
    bdd_setcacheratio(8);
    bdd_setmaxnodenum(2 * TBddEvaluator::DefaultMaxNodes);
    gStarted = true;
}

// A diagram operation's result, or the failure it reported.
BDD Checked(BDD result)
{
    if (gError || result < 0) {
        const int code = gError ? gError : result;
        gError = 0;
        if (code == BDD_NODENUM || code == BDD_MEMORY) {
            gPoisoned = true;
            throw std::length_error("the decision diagram's store ran out");
        }
        throw std::runtime_error(std::string("decision diagram: ") + bdd_errstring(code));
    }
    return result;
}

int Operation(TOpCode op)
{
    switch (op) {
    case TOpCode::And: return bddop_and;
    case TOpCode::Or: return bddop_or;
    case TOpCode::Xor: return bddop_xor;
    case TOpCode::Imp: return bddop_imp;
    case TOpCode::Eqv: return bddop_biimp;
    case TOpCode::Nand: return bddop_nand;
    case TOpCode::Nor: return bddop_nor;
    default: throw std::invalid_argument("the decision diagram runs only variables, Not and binary operators");
    }
}

}  // namespace

std::string DecimalOf(TSolutionCount count)
{
    std::string digits;
    do {
        digits += static_cast<char>('0' + static_cast<int>(count % 10));
        count /= 10;
    } while (count);
    return std::string(digits.rbegin(), digits.rend());
}

TBddEvaluator::TBddEvaluator(const TBitwiseProgram& program, int variables, const std::vector<int>& order,
                             int maxNodes)
    : FVariables(variables), FLevelOf(variables), FColumnOf(variables)
{
    if (variables < 1 || variables > kVariables) throw std::invalid_argument("1 to 64 variables");
    for (int j = 0; j < variables; ++j) FColumnOf[j] = order.empty() ? j : order.at(j);
    for (int v = 0; v < variables; ++v) {
        if (FColumnOf[v] < 0 || FColumnOf[v] >= variables) throw std::invalid_argument("order is no permutation");
        FLevelOf[FColumnOf[v]] = v;
    }
    const std::lock_guard<std::mutex> guard(Lock());
    Start();
    // Variables only grow in number, each costing nodes of its own.
    if (bdd_varnum() < variables) Checked(bdd_setvarnum(variables));
    std::vector<BDD> stack;
    stack.reserve(program.MaxDepth + 1);
    // The nodes in use beyond those of the diagrams alive before this one.
    const int before = bdd_getnodenum();
    const auto limit = [&] {
        if (bdd_getnodenum() - before > maxNodes) {
            bdd_gbc();
            if (bdd_getnodenum() - before > maxNodes) throw std::length_error("the decision diagram outgrew its nodes");
        }
    };
    try {
        for (const TInstruction& in : program.Code) {
            if (in.Op == TOpCode::PushVar) {
                if (in.Operand < 0 || in.Operand >= variables) throw std::invalid_argument("variable out of range");
                stack.push_back(bdd_addref(bdd_ithvar(FLevelOf[in.Operand])));
            } else if (in.Op == TOpCode::Not) {
                if (stack.empty()) throw std::invalid_argument("code without an operand");
                const BDD r = bdd_addref(Checked(bdd_not(stack.back())));
                bdd_delref(stack.back());
                stack.back() = r;
                limit();
            } else {
                const int op = Operation(in.Op);
                if (stack.size() < 2) throw std::invalid_argument("code without an operand");
                const BDD b = stack.back();
                stack.pop_back();
                const BDD r = bdd_addref(Checked(bdd_apply(stack.back(), b, op)));
                bdd_delref(b);
                bdd_delref(stack.back());
                stack.back() = r;
                limit();
            }
        }
    } catch (...) {
        if (!gPoisoned)
            for (BDD b : stack) bdd_delref(b);
        throw;
    }
    if (stack.size() != 1) {
        for (BDD b : stack) bdd_delref(b);
        throw std::invalid_argument("the code leaves no single value");
    }
    FRoot = stack.back();
}

void TBddEvaluator::CheckStore() const
{
    if (gPoisoned) throw std::length_error("the decision diagram's store ran out");
}

TBddEvaluator::~TBddEvaluator()
{
    const std::lock_guard<std::mutex> guard(Lock());
    if (!gPoisoned) bdd_delref(FRoot);
}

// Over the diagram's variables 0..FVariables-1, which are its levels too (no reordering).
TSolutionCount TBddEvaluator::CountOf(int root) const
{
    std::unordered_map<int, TSolutionCount> memo;
    // Paths below node: the assignments of the variables past its own.
    const auto level = [&](int node) { return node == kFalse || node == kTrue ? FVariables : bdd_var(node); };
    std::vector<int> todo{root};
    while (!todo.empty()) {
        const int node = todo.back();
        if (node == kFalse || node == kTrue || memo.count(node)) {
            todo.pop_back();
            continue;
        }
        const int low = bdd_low(node), high = bdd_high(node);
        const bool lowDone = low == kFalse || low == kTrue || memo.count(low);
        const bool highDone = high == kFalse || high == kTrue || memo.count(high);
        if (!lowDone) todo.push_back(low);
        if (!highDone) todo.push_back(high);
        if (!lowDone || !highDone) continue;
        todo.pop_back();
        const auto below = [&](int child) -> TSolutionCount {
            const TSolutionCount paths = child == kTrue ? 1 : child == kFalse ? 0 : memo[child];
            return paths << (level(child) - bdd_var(node) - 1);
        };
        memo[node] = below(low) + below(high);
    }
    const TSolutionCount paths = root == kTrue ? 1 : root == kFalse ? 0 : memo[root];
    return paths << level(root);
}

TSolutionCount TBddEvaluator::Count() const
{
    const std::lock_guard<std::mutex> guard(Lock());
    CheckStore();
    return CountOf(FRoot);
}

TSolutionCount TBddEvaluator::Count(const std::vector<std::pair<int, bool>>& fixed) const
{
    const std::lock_guard<std::mutex> guard(Lock());
    CheckStore();
    BDD cube = kTrue;
    for (const auto& [column, value] : fixed) {
        const BDD literal = value ? bdd_ithvar(FLevelOf.at(column)) : bdd_nithvar(FLevelOf.at(column));
        const BDD next = bdd_addref(Checked(bdd_apply(cube, literal, bddop_and)));
        bdd_delref(cube);
        cube = next;
    }
    const BDD restricted = bdd_addref(Checked(bdd_restrict(FRoot, cube)));
    bdd_delref(cube);
    // The fixed variables no longer occur: their 2^k choices are one each.
    const TSolutionCount count = CountOf(restricted) >> fixed.size();
    bdd_delref(restricted);
    return count;
}

bool TBddEvaluator::Value(unsigned long long row) const
{
    const std::lock_guard<std::mutex> guard(Lock());
    CheckStore();
    int node = FRoot;
    while (node != kTrue && node != kFalse)
        node = (row >> FColumnOf[bdd_var(node)]) & 1 ? bdd_high(node) : bdd_low(node);
    return node == kTrue;
}

std::size_t TBddEvaluator::Nodes() const
{
    const std::lock_guard<std::mutex> guard(Lock());
    CheckStore();
    return static_cast<std::size_t>(bdd_nodecount(FRoot));
}

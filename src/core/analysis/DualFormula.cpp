#include "analysis/DualFormula.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "analysis/BitPatterns.h"
#include "engine/BitwiseParser.h"
#include "engine/EngineText.h"
#include "table/TruthTable.h"

namespace {

enum class TNodeKind : std::uint8_t { Letter, Not, And, Xor, Or };

struct TNode {
    TNodeKind Kind;
    char Letter;
    std::uint32_t Left, Right;
};

// Binding strength: | loosest, then ^, &, prefix !, and a letter.
int Strength(TNodeKind kind)
{
    switch (kind) {
    case TNodeKind::Or: return 0;
    case TNodeKind::Xor: return 1;
    case TNodeKind::And: return 2;
    case TNodeKind::Not: return 3;
    case TNodeKind::Letter: break;
    }
    return 4;
}

// The dual's tree, straight from the postfix code. Each ¬ is simplified as
// it is made, its operand being simplified already: ¬¬a is a, and ¬(¬a ⊕ b)
// is a ⊕ b, so the dual of a chain of ⊕ has one ¬ at most, not one a link.
std::vector<TNode> DualTree(const TBitwiseProgram& program, std::uint32_t& root)
{
    std::vector<TNode> nodes;
    std::vector<std::uint32_t> stack;
    auto add = [&](TNode node) {
        nodes.push_back(node);
        return static_cast<std::uint32_t>(nodes.size() - 1);
    };
    auto negate = [&](std::uint32_t operand) {
        const TNode node = nodes[operand];
        if (node.Kind == TNodeKind::Not) return node.Left;
        if (node.Kind == TNodeKind::Xor) {
            if (nodes[node.Left].Kind == TNodeKind::Not)
                return add({TNodeKind::Xor, 0, nodes[node.Left].Left, node.Right});
            if (nodes[node.Right].Kind == TNodeKind::Not)
                return add({TNodeKind::Xor, 0, node.Left, nodes[node.Right].Left});
        }
        return add({TNodeKind::Not, 0, operand, 0});
    };
    for (const TInstruction& ins : program.Code) {
        switch (ins.Op) {
        case TOpCode::PushVar:
            stack.push_back(add({TNodeKind::Letter, 0, static_cast<std::uint32_t>(ins.Operand), 0}));
            break;
        case TOpCode::Not: stack.back() = negate(stack.back()); break;
        case TOpCode::And:
        case TOpCode::Or:
        case TOpCode::Xor:
        case TOpCode::Imp:
        case TOpCode::Eqv:
        case TOpCode::Nand:
        case TOpCode::Nor: {
            const std::uint32_t right = stack.back();
            stack.pop_back();
            std::uint32_t left = stack.back();
            // The duals: & and |, ^ and == swap; (a -> b)* = !a* & b*;
            // !(a & b)* = !(a* | b*) and the other way round.
            TNodeKind kind = TNodeKind::Xor;
            bool negated = false;
            switch (ins.Op) {
            case TOpCode::And: kind = TNodeKind::Or; break;
            case TOpCode::Or: kind = TNodeKind::And; break;
            case TOpCode::Xor: negated = true; break;
            case TOpCode::Imp:
                kind = TNodeKind::And;
                left = negate(left);
                break;
            case TOpCode::Nand: kind = TNodeKind::Or; negated = true; break;
            case TOpCode::Nor: kind = TNodeKind::And; negated = true; break;
            default: break;  // Eqv: a* ^ b*
            }
            std::uint32_t node = add({kind, 0, left, right});
            if (negated) node = negate(node);
            stack.back() = node;
            break;
        }
        default: throw std::invalid_argument("not a table expression");
        }
    }
    if (stack.size() != 1) throw std::invalid_argument("not a table expression");
    root = stack.back();
    return nodes;
}

}  // namespace

std::string DualFormula(std::string_view expression, TNotation notation)
{
    TBitwiseParser parser;
    return DualFormula(parser.Compile(ToEngineBytes(expression)), notation);
}

std::string DualFormula(const TBitwiseProgram& program, TNotation notation)
{
    std::string letters;
    for (char c = 'A'; c <= 'Z'; ++c) letters += c;
    return DualFormula(program, notation, SpellVariables(notation, letters));
}

std::string DualFormula(const TBitwiseProgram& program, TNotation notation, const std::vector<std::string>& names)
{
    return DualFormula(program, notation, SpellVariables(notation, names));
}

std::string DualFormula(const TBitwiseProgram& program, TNotation notation, const TSpelledVariables& spelled)
{
    std::uint32_t root = 0;
    const std::vector<TNode> nodes = DualTree(program, root);
    const TNotationGlyphs& g = NotationGlyphs(notation);
    // LaTeX's overline groups what it covers; elsewhere a negation needs a
    // letter or parentheses after it.
    const bool overline = notation == TNotation::Latex;

    // An explicit walk: a node to print under its parent's operator, or a
    // piece of text to emit.
    struct TStep {
        std::uint32_t Node;
        TNodeKind Parent;  // Letter: at the top
        std::string_view Text;
        bool IsText;
    };
    // The program's language has its binding order; in textbook notation only
    // a product binds without doubt, so ⊕ and ∨ mixed are bracketed.
    auto needsParens = [&](TNodeKind kind, TNodeKind parent) {
        if (parent == TNodeKind::Letter) return false;
        if (parent == TNodeKind::Not) return !overline && kind != TNodeKind::Letter;
        // Each operator is associative, so the same one needs no parentheses.
        if (kind == parent) return false;
        if (notation == TNotation::Kestravin) return Strength(kind) < Strength(parent);
        return kind == TNodeKind::Or || kind == TNodeKind::Xor;
    };
    std::string out;
    // Two overlines side by side print as one bar over both: a thin space between them.
    bool barEnded = false;
    auto bar = [&] {
        if (overline && barEnded) out += "\\,";
    };
    std::vector<TStep> todo{{root, TNodeKind::Letter, {}, false}};
    while (!todo.empty()) {
        const TStep step = todo.back();
        todo.pop_back();
        if (step.IsText) {
            out += step.Text;
            if (!step.Text.empty()) barEnded = overline && step.Text == g.NegationClose;
            continue;
        }
        const TNode& node = nodes[step.Node];
        if (needsParens(node.Kind, step.Parent)) {
            out += '(';
            barEnded = false;
            todo.push_back({0, TNodeKind::Letter, ")", true});
        }
        switch (node.Kind) {
        case TNodeKind::Letter:
            out += spelled.Plain[node.Left];
            barEnded = false;
            break;
        case TNodeKind::Not:
            // A negated variable as the notation spells one: !A, ¬x₁, x̄₁.
            bar();
            if (nodes[node.Left].Kind == TNodeKind::Letter) {
                out += spelled.Negated[nodes[node.Left].Left];
                barEnded = overline;
                break;
            }
            out += g.NegationOpen;
            barEnded = false;
            if (overline) todo.push_back({0, TNodeKind::Letter, g.NegationClose, true});
            todo.push_back({node.Left, TNodeKind::Not, {}, false});
            break;
        case TNodeKind::And:
        case TNodeKind::Xor:
        case TNodeKind::Or: {
            const std::string_view joiner = node.Kind == TNodeKind::And   ? g.ConjunctionAnd
                                            : node.Kind == TNodeKind::Xor ? g.Xor
                                                                          : g.DisjunctionOr;
            todo.push_back({node.Right, node.Kind, {}, false});
            todo.push_back({0, TNodeKind::Letter, joiner, true});
            todo.push_back({node.Left, node.Kind, {}, false});
            break;
        }
        }
    }
    return out;
}

TTruthTable DualTable(const TTruthTable& table)
{
    const std::vector<std::uint64_t>& w = table.ResultWords();
    const int n = table.VariableCount();
    std::vector<std::uint64_t> dual(w.size());
    if (n < 6) {
        dual[0] = ~(BitPatterns::ReverseWord(w[0]) >> (64 - (1u << n)));
    } else {
        for (std::size_t i = 0; i < w.size(); ++i) dual[i] = ~BitPatterns::ReverseWord(w[w.size() - 1 - i]);
    }
    if (!table.NamedByLetters())
        return TTruthTable(table.Expression(), table.VariableLetters(), table.VariableNames(), table.GlyphMode(),
                           std::move(dual));
    return TTruthTable(table.Expression(), table.VariableLetters(), table.GlyphMode(), std::move(dual));
}

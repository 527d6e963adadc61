#include "analysis/FormWriter.h"

#include "table/ByteSink.h"

namespace {

constexpr std::size_t kFlushSize = 1 << 16;

}  // namespace

TFormWriter::TFormWriter(TFormKind kind, TNotation notation, std::string_view letters, TByteSink& sink)
    : FKind(kind), FNotation(notation), FGlyphs(NotationGlyphs(notation)), FSpelled(SpellVariables(notation, letters)),
      FSink(sink)
{
    FBuffer.reserve(kFlushSize + 4096);
}

TFormWriter::TFormWriter(TFormKind kind, TNotation notation, const std::vector<std::string>& names, TByteSink& sink)
    : FKind(kind), FNotation(notation), FGlyphs(NotationGlyphs(notation)), FSpelled(SpellVariables(notation, names)),
      FSink(sink)
{
    FBuffer.reserve(kFlushSize + 4096);
}

void TFormWriter::AppendLiterals(std::string& out, const TCube& term, bool clause) const
{
    const std::string_view joiner =
        FKind == TFormKind::Anf ? FGlyphs.ConjunctionAnd : clause ? FGlyphs.ClauseOr : FGlyphs.ConjunctionAnd;
    bool first = true;
    bool barBefore = false;
    for (std::size_t j = 0; j < FSpelled.Plain.size(); ++j) {
        if (!((term.Mask >> j) & 1)) continue;
        const bool negated = FKind != TFormKind::Anf && !((term.Positive >> j) & 1);
        if (!first) out += joiner;
        // \overline{x_{1}}\overline{x_{2}} prints as one bar over both.
        if (negated && barBefore && joiner.empty() && FNotation == TNotation::Latex) out += "\\,";
        first = false;
        barBefore = negated;
        out += negated ? FSpelled.Negated[j] : FSpelled.Plain[j];
    }
}

void TFormWriter::Term(const TCube& term)
{
    const bool kestravin = FNotation == TNotation::Kestravin;
    ++FTerms;
    if (FKind == TFormKind::Anf && kestravin) {
        if (term.Mask == 0) {
            FNegated = true;
            return;
        }
        if (FNegated && FTerms == 2) {
            FHeld.clear();
            AppendLiterals(FHeld, term, false);
            FHeldIsLetter = term.LiteralCount() == 1;
            return;
        }
        if (FNegated && FTerms == 3) {
            FBuffer += "!(";
            FBuffer += FHeld;
        }
    }

    if (FTerms > 1) {
        switch (FKind) {
        case TFormKind::Dnf: FBuffer += FGlyphs.DisjunctionOr; break;
        case TFormKind::Cnf: FBuffer += FGlyphs.ClauseAnd; break;
        case TFormKind::Anf: FBuffer += FGlyphs.Xor; break;
        }
    }
    if (term.Mask == 0) {
        // Dnf: the empty conjunction, 1; Cnf: the empty clause, 0; Anf: 1.
        FBuffer += ConstantText(FNotation, FKind != TFormKind::Cnf, FSpelled.Plain.front().front());
    } else if (FKind == TFormKind::Cnf && term.LiteralCount() > 1) {
        FBuffer += '(';
        AppendLiterals(FBuffer, term, true);
        FBuffer += ')';
    } else {
        AppendLiterals(FBuffer, term, FKind == TFormKind::Cnf);
    }
    if (FBuffer.size() >= kFlushSize) Flush();
}

void TFormWriter::Finish()
{
    if (FTerms == 0) {
        FBuffer += ConstantText(FNotation, FKind == TFormKind::Cnf, FSpelled.Plain.front().front());
    } else if (FNegated) {
        if (FTerms == 1) FBuffer += ConstantText(FNotation, true, FSpelled.Plain.front().front());
        else if (FTerms == 2 && FHeldIsLetter) FBuffer += "!" + FHeld;
        else if (FTerms == 2) FBuffer += "!(" + FHeld + ")";
        else FBuffer += ')';
    }
    Flush();
}

void TFormWriter::Flush()
{
    if (!FBuffer.empty()) FSink.Write(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
}

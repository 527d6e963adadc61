// A form's first terms, each written alone: joined with the notation's
// separator they are the form the streaming writers write, for every notation.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "analysis/FormTerms.h"
#include "analysis/PerfectForms.h"
#include "analysis/ValueVector.h"
#include "analysis/Zhegalkin.h"
#include "table/ByteSink.h"
#include "table/TruthTable.h"
#include "table/TruthTableBuilder.h"

namespace {

std::string Joined(const TTruthTable& table, TFormKind kind, TNotation notation, const TFormTerms& terms)
{
    const TNotationGlyphs& g = NotationGlyphs(notation);
    const std::string_view separator = kind == TFormKind::Dnf ? g.DisjunctionOr : kind == TFormKind::Cnf ? g.ClauseAnd : g.Xor;
    std::string text;
    for (std::size_t k = 0; k < terms.Cubes.size(); ++k)
        text += (k ? std::string(separator) : std::string()) + TermText(kind, notation, table.VariableNames(), terms.Cubes[k]);
    return text;
}

TEST(FormTerms, JoinedTheyAreTheWrittenForm)
{
    std::mt19937_64 random(31);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 2 + trial % 8;
        std::string digits(std::size_t{1} << n, '0');
        for (char& d : digits) d = random() % 3 ? '1' : '0';
        const TTruthTable table = TableFromVector(digits, TGlyphMode::Digits);
        for (const TNotation notation : {TNotation::Unicode, TNotation::Latex, TNotation::Textbook, TNotation::Kestravin}) {
            for (const TFormKind kind : {TFormKind::Dnf, TFormKind::Cnf}) {
                const TFormTerms terms = PerfectFormTerms(table, kind, SIZE_MAX);
                std::string written;
                TStringSink sink(written);
                WritePerfectForm(table, kind, notation, sink);
                if (terms.Count == 0) continue;  // a constant is spelt by the writer, not by a term
                EXPECT_EQ(terms.Cubes.size(), terms.Count);
                EXPECT_EQ(Joined(table, kind, notation, terms), written) << digits;
            }
            if (notation == TNotation::Kestravin) continue;  // there 1 ⊕ p is written !(p), no term of its own
            const TFormTerms monomials = PolynomialTerms(table, SIZE_MAX);
            std::string written;
            TStringSink sink(written);
            TZhegalkinPolynomial(table).Write(notation, table.VariableNames(), sink);
            if (monomials.Count == 0) continue;
            EXPECT_EQ(Joined(table, TFormKind::Anf, notation, monomials), written) << digits;
        }
    }
}

TEST(FormTerms, TheFirstTermsOfAWideFormAndTheCount)
{
    // 20 variables: the first three minterms of a parity function, and half the rows in all.
    const TTruthTable parity = *TTruthTableBuilder::Calculate("A^B^C^D^E^F^G^H^I^J^K^L^M^N^O^P^Q^R^S^T", TGlyphMode::Digits).Table;
    const TFormTerms first = PerfectFormTerms(parity, TFormKind::Dnf, 3);
    EXPECT_EQ(first.Count, std::uint64_t{1} << 19);
    ASSERT_EQ(first.Cubes.size(), 3u);
    EXPECT_EQ(TermText(TFormKind::Dnf, TNotation::Kestravin, parity.VariableNames(), first.Cubes[0]),
              "!A&!B&!C&!D&!E&!F&!G&!H&!I&!J&!K&!L&!M&!N&!O&!P&!Q&!R&!S&T");
    // A subscripted name and a one-literal clause are whole: x₄ is not cut after its first byte.
    const std::vector<std::string> names{"x\u2081", "x\u2083", "x\u2084"};
    EXPECT_EQ(TermText(TFormKind::Cnf, TNotation::Textbook, names, TCube{0b100, 0b100}), "x\u2084");
    EXPECT_EQ(TermText(TFormKind::Cnf, TNotation::Textbook, names, TCube{0b011, 0b010}), "(x\u0304\u2081 \u2228 x\u2083)");
}

}  // namespace

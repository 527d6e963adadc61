// The three formats on a document whose words are hostile to each of them:
// nothing typed may become markup, a command or a table cell boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solutions/SolutionWriter.h"

namespace {

TSolution Hostile()
{
    TSolution s;
    s.Title = "<script>alert(1)</script> & \\input{/etc/passwd} $x$ 50% #1 ~ _ ^ {}";
    s.Subject.Text("Функция ").Code("A&B|!C `x` \\write18{rm}");
    TSolutionTable grid;
    grid.Header = {"a|b", TMath().Var("A", true)};
    grid.Rows.push_back({"<b>", TMath().Var("B").Sym(TMathSymbol::Or).Var("C", true)});
    s.Step("Шаг с | и *звёздами*").Grid(grid).Paragraph(TRich().Strong("**жирный** ").Text("и [ссылка](x)"));
    s.Answer.Math(TMath().Idx("a", "AB").Sym(TMathSymbol::Equals).Num("1"));
    return s;
}

TEST(SolutionWriter, HtmlEscapesEveryWord)
{
    const std::string html = WriteSolutions({Hostile()}, TSolutionFormat::Html, TStepNotation::Textbook);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt; &amp; "), std::string::npos);
    EXPECT_NE(html.find("<td>&lt;b&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find("<code>A&amp;B|!C `x` \\write18{rm}</code>"), std::string::npos);
    EXPECT_NE(html.find("<span style=\"text-decoration: overline\">A</span>"), std::string::npos);
    EXPECT_NE(html.find("a<sub>AB</sub> = 1"), std::string::npos);
}

TEST(SolutionWriter, LatexHasNoCommandFromTheText)
{
    const std::string latex = WriteSolutions({Hostile()}, TSolutionFormat::Latex, TStepNotation::Textbook);
    for (const char* command : {"\\input", "\\write18", "\\write"})
        EXPECT_EQ(latex.find(command), std::string::npos) << command;
    EXPECT_NE(latex.find("\\textbackslash{}input\\{/etc/passwd\\} \\$x\\$ 50\\% \\#1 \\textasciitilde{} \\_ "
                         "\\textasciicircum{} \\{\\}"),
              std::string::npos)
        << latex;
    EXPECT_NE(latex.find("$\\overline{A}$"), std::string::npos);
    EXPECT_NE(latex.find("$a_{\\mathrm{AB}} = 1$"), std::string::npos);
    // The program's language verbatim, and nothing else ever is.
    const std::string own = WriteSolutions({Hostile()}, TSolutionFormat::Latex, TStepNotation::Kestravin);
    EXPECT_NE(own.find("\\verb+!A+"), std::string::npos);
    EXPECT_NE(own.find("\\verb+B | !C+"), std::string::npos);
}

TEST(SolutionWriter, MarkdownKeepsCellsAndMarkupApart)
{
    const std::string md = WriteSolutions({Hostile()}, TSolutionFormat::Markdown, TStepNotation::Unicode);
    EXPECT_NE(md.find("| a\\|b | ¬A |\n|---|---|\n| \\<b\\> | B ∨ ¬C |\n"), std::string::npos) << md;
    EXPECT_NE(md.find("## Шаг 1. Шаг с \\| и \\*звёздами\\*"), std::string::npos) << md;
    EXPECT_NE(md.find("**\\*\\*жирный\\*\\*** и \\[ссылка\\](x)"), std::string::npos) << md;
    // A code span fenced longer than the backticks inside it.
    EXPECT_NE(md.find("`` A&B|!C `x` \\write18{rm} ``"), std::string::npos) << md;
    EXPECT_NE(md.find("**Ответ:** a\\_AB = 1"), std::string::npos) << md;
}

TEST(SolutionWriter, NotationsSpellNegationTheirOwnWay)
{
    const TMath m = TMath().Var("A", true).Sym(TMathSymbol::And).Var("B").Sym(TMathSymbol::Xor).Num("1");
    EXPECT_EQ(PlainMath(m, TStepNotation::Textbook), "A\xCC\x84" "B ⊕ 1");
    EXPECT_EQ(PlainMath(m, TStepNotation::Unicode), "¬AB ⊕ 1");
    EXPECT_EQ(PlainMath(m, TStepNotation::Kestravin), "!A&B ^ 1");
}

}  // namespace

#include "analysis/ValueVector.h"
#include "solutions/KarnaughDrawing.h"
#include "table/TruthTable.h"

namespace {

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

// A group across the map's edge is drawn in its pieces, open at the edge, in both drawings.
TEST(KarnaughDrawing, GroupsAndTheirPieces)
{
    const TTruthTable notC = TableFromVector("10101010", TGlyphMode::Digits);  // ¬C over A, B, C
    const TCube cube{0b100, 0};  // C̄: variable 2 negated
    const std::string svg = KarnaughSvg(notC, {cube}, false), tikz = KarnaughTikz(notC, {cube}, false);
    // 2 × 4 cells; C̄ covers the columns 00 and 10, the first and the last: two pieces, each open at its edge.
    EXPECT_EQ(Count(svg, "<rect"), 8u);
    EXPECT_EQ(Count(svg, "<path"), 2u);
    EXPECT_EQ(Count(tikz, " rectangle "), 8u);
    EXPECT_EQ(Count(tikz, "rounded corners=2pt"), 2u);
    EXPECT_EQ(Count(svg, ">1</text>"), 4u + 1u);  // the four true cells and the label of the row A = 1
    // The CNF's clause (C̄) outlines where f = 0: the columns 01 and 11, one closed piece; its zeros are shown.
    const std::string cnf = KarnaughSvg(notC, {TCube{0b100, 0}}, true);
    EXPECT_EQ(Count(cnf, "<rect"), 8u + 1u);
    EXPECT_EQ(Count(cnf, ">0</text>"), 4u + 1u);  // the four false cells and the label of the row A = 0
    // Six variables: four blocks of 4 × 4 titled by the first two variables; the whole map a piece in each block.
    const TTruthTable one = TableFromVector(std::string(64, '1'), TGlyphMode::Digits);
    const std::string six = KarnaughSvg(one, {TCube{}}, false);
    EXPECT_EQ(Count(six, "<rect"), 64u + 4u);
    for (const char* title : {">AB = 00<", ">AB = 01<", ">AB = 10<", ">AB = 11<"})
        EXPECT_EQ(Count(six, title), 1u) << title;
    EXPECT_EQ(Count(six, ">CD \\ EF</text>"), 4u);
}

// Undefined cells are drawn «–»; a group that uses one outlines it.
TEST(KarnaughDrawing, UndefinedCellsAndTheGroupsThatUseThem)
{
    // Σ(1,3) + d(2,7) over A, B, C, the don't-cares read as 0 in the table.
    const TTruthTable table = TableFromVector("01010000", TGlyphMode::Digits);
    const std::vector<std::uint64_t> dontCare{(1u << 2) | (1u << 7)};
    const TCube notA{0b001, 0};  // ¬A: rows 0–3, the don't-care 2 among them
    const std::string svg = KarnaughSvg(table, {notA}, false, &dontCare);
    const std::string tikz = KarnaughTikz(table, {notA}, false, &dontCare);
    EXPECT_EQ(Count(svg, ">–</text>"), 2u);
    EXPECT_EQ(Count(svg, ">1</text>"), 2u + 1u);  // rows 1 and 3, and the label of the row A = 1
    EXPECT_EQ(Count(svg, "#eeeeee"), 2u);
    EXPECT_EQ(Count(tikz, "{\\textendash{}}"), 2u);
    EXPECT_EQ(Count(tikz, "fill={rgb,255:red,238;green,238;blue,238}"), 2u);
    EXPECT_EQ(Count(svg, "<rect"), 8u + 1u);
    // Without the don't-cares the same table has no «–».
    EXPECT_EQ(Count(KarnaughSvg(table, {notA}, false), "–"), 0u);
}

}  // namespace

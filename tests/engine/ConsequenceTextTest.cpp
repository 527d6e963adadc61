// The premises and the conclusion of a written consequence, and its refusals
// with their carets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ConsequenceText.h"
#include "engine/TextbookParser.h"

TEST(ConsequenceText, PartsAndWhereTheyBegin)
{
    const struct {
        const char* Text;
        std::vector<std::pair<std::string, int>> Premises;
        std::pair<std::string, int> Conclusion;
    } cases[] = {
        {"Ā → (B ∨ C), B̄ → D, D ∧ Ā → C̄ ⊢ B", {{"Ā → (B ∨ C)", 0}, {"B̄ → D", 13}, {"D ∧ Ā → C̄", 21}}, {"B", 34}},
        {"x → y, x ⊨ y", {{"x → y", 0}, {"x", 7}}, {"y", 11}},
        {"x → y, x |= y", {{"x → y", 0}, {"x", 7}}, {"y", 12}},
        {"A|B, !A |- B", {{"A|B", 0}, {"!A", 5}}, {"B", 11}},
        {"x → y, x следовательно y", {{"x → y", 0}, {"x", 7}}, {"y", 23}},
        // The commas of a prefix and of a list stay inside their parentheses.
        {"f(x, y) = x → y, Σ(1, 3) ⊢ y", {{"f(x, y) = x → y", 0}, {"Σ(1, 3)", 17}}, {"y", 27}},
        // One a line, blank lines skipped, the sign on the conclusion's line.
        {"x → y\n\ny → z\n⊢ x → z", {{"x → y", 0}, {"y → z", 7}}, {"x → z", 15}},
        {"⊢ x ∨ ¬x", {}, {"x ∨ ¬x", 2}},
    };
    for (const auto& c : cases) {
        const TConsequenceText parts = SplitConsequence(c.Text);
        ASSERT_EQ(parts.Premises.size(), c.Premises.size()) << c.Text;
        for (std::size_t k = 0; k < c.Premises.size(); ++k) {
            EXPECT_EQ(parts.Premises[k].Text, c.Premises[k].first) << c.Text;
            EXPECT_EQ(parts.Premises[k].Start, c.Premises[k].second) << c.Text;
        }
        EXPECT_EQ(parts.Conclusion.Text, c.Conclusion.first) << c.Text;
        EXPECT_EQ(parts.Conclusion.Start, c.Conclusion.second) << c.Text;
    }
}

TEST(ConsequenceText, AmbiguousOrIncompleteTextIsRefusedAtItsFault)
{
    const struct {
        const char* Text;
        int Caret;
        const char* Message;
    } cases[] = {
        {"x → y, x", 8, "нет знака следования"},
        {"x → y ⊢ y ⊨ x", 10, "второй знак следования"},
        {"x → y ⊢ y, x", 9, "заключение — одна формула"},
        {"x → y,, x ⊢ y", 6, "пустая посылка"},
        {", x ⊢ y", 0, "пустая посылка"},
        {"x, ⊢ y", 3, "пустая посылка"},
        {"x → y ⊢ ", 8, "нет заключения"},
    };
    for (const auto& c : cases) {
        try {
            SplitConsequence(c.Text);
            ADD_FAILURE() << c.Text << " was accepted";
        } catch (const ETextbookError& e) {
            EXPECT_EQ(e.Position, c.Caret) << c.Text;
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.Text << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("В позиции " + std::to_string(c.Caret + 1) + ": ", 0), 0u) << e.what();
        }
    }
}

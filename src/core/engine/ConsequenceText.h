// A consequence as it is written: premises, a sign of consequence, a
// conclusion — «P₁, P₂, …, Pₙ ⊢ C» (or ⊨, |=, |-, «следовательно»), the
// premises between commas or one a line. Only commas outside parentheses
// part premises, so a prefix f(x, y) = or a list Σ(1, 3) stays whole; the
// sign ends the premises wherever it stands.
// Each part is then read as any EXPRESSION is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct TConsequencePart {
    std::string Text;  // blanks around it taken off
    int Start = 0;     // its first character's position in the whole text (characters from 0)
};

struct TConsequenceText {
    std::vector<TConsequencePart> Premises;  // none for «⊢ C»
    TConsequencePart Conclusion;
};

// Raises ETextbookError (engine/TextbookParser.h) with «В позиции N: …» and
// its caret for no sign, a second sign, an empty premise between commas, no
// conclusion or a comma in it.
TConsequenceText SplitConsequence(std::string_view utf8);

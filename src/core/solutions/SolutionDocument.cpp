#include "solutions/SolutionDocument.h"

TMath& TMath::Var(std::string name, bool negated)
{
    TMathToken token;
    token.Kind = TMathToken::Letter;
    token.Variable = std::move(name);
    token.Negated = negated;
    FTokens.push_back(std::move(token));
    return *this;
}

TMath& TMath::RuleLetter(std::string letter, bool negated)
{
    Var(std::move(letter), negated);
    FTokens.back().Rule = true;
    return *this;
}

TMath& TMath::Sym(TMathSymbol symbol)
{
    TMathToken token;
    token.Kind = TMathToken::Symbol;
    token.Sym = symbol;
    FTokens.push_back(std::move(token));
    return *this;
}

TMath& TMath::Num(std::string digits)
{
    TMathToken token;
    token.Kind = TMathToken::Number;
    token.Text = std::move(digits);
    FTokens.push_back(std::move(token));
    return *this;
}

TMath& TMath::Idx(std::string name, std::string index)
{
    TMathToken token;
    token.Kind = TMathToken::Indexed;
    token.Text = std::move(name);
    token.Index = std::move(index);
    FTokens.push_back(std::move(token));
    return *this;
}

TMath& TMath::Idx(std::string name, std::vector<std::string> variables, std::string after)
{
    TMathToken token;
    token.Kind = TMathToken::Indexed;
    token.Text = std::move(name);
    token.IndexVariables = std::move(variables);
    token.Index = std::move(after);
    FTokens.push_back(std::move(token));
    return *this;
}

TMath& TMath::Written(std::string kestravin, std::string unicode, std::string latex, std::string textbook)
{
    TMathToken token;
    token.Kind = TMathToken::Written;
    token.Spelt = {std::move(kestravin), std::move(unicode), std::move(latex), std::move(textbook)};
    FTokens.push_back(std::move(token));
    return *this;
}

TMath& TMath::Append(const TMath& other)
{
    FTokens.insert(FTokens.end(), other.FTokens.begin(), other.FTokens.end());
    return *this;
}

TRich& TRich::Text(std::string text)
{
    TInline part;
    part.Text = std::move(text);
    FParts.push_back(std::move(part));
    return *this;
}

TRich& TRich::Strong(std::string text)
{
    Text(std::move(text));
    FParts.back().Strong = true;
    return *this;
}

TRich& TRich::Code(std::string text)
{
    Text(std::move(text));
    FParts.back().Code = true;
    return *this;
}

TRich& TRich::Math(TMath math)
{
    // One formula per run of math, so that a writer opens and closes it once.
    if (!FParts.empty() && FParts.back().IsMath) {
        FParts.back().Math.Append(math);
        return *this;
    }
    TInline part;
    part.IsMath = true;
    part.Math = std::move(math);
    FParts.push_back(std::move(part));
    return *this;
}

TRich& TRich::Append(const TRich& other)
{
    FParts.insert(FParts.end(), other.FParts.begin(), other.FParts.end());
    return *this;
}

TSolutionStep& TSolutionStep::Paragraph(TRich text)
{
    TSolutionBlock block;
    block.Text = std::move(text);
    Blocks.push_back(std::move(block));
    return *this;
}

TSolutionStep& TSolutionStep::Display(TRich formula)
{
    TSolutionBlock block;
    block.Kind = TSolutionBlock::Display;
    block.Text = std::move(formula);
    Blocks.push_back(std::move(block));
    return *this;
}

TSolutionStep& TSolutionStep::Grid(TSolutionTable table)
{
    TSolutionBlock block;
    block.Kind = TSolutionBlock::Table;
    block.Grid = std::move(table);
    Blocks.push_back(std::move(block));
    return *this;
}

TSolutionStep& TSolutionStep::Picture(std::string svg, std::string tikz)
{
    TSolutionBlock block;
    block.Kind = TSolutionBlock::Picture;
    block.Svg = std::move(svg);
    block.Tikz = std::move(tikz);
    Blocks.push_back(std::move(block));
    return *this;
}

TSolutionStep& TSolution::Step(std::string title)
{
    Steps.emplace_back();
    Steps.back().Title = std::move(title);
    return Steps.back();
}

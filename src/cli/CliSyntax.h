// kestravin-cli's two input languages (--syntax): one EXPRESSION operand read
// in either, and what each says about the text besides its function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "CliOptions.h"
#include "analysis/FunctionInput.h"

// The operand's function: LoadFunction in the program's language,
// TTruthTableBuilder::CalculateTextbook in the textbook notation (IsVector
// then for a list or a vector too). reading, when given, takes a textbook
// formula's reading.
TFunctionInput LoadCliFunction(std::string_view operand, TCliSyntax syntax, TGlyphMode glyphs,
                               std::string* reading = nullptr, bool keepProgram = false);

// A member of a system (--post-table, --steps post and superposition): the
// same, or a constant (IsConstantMember in the program's language, a formula
// of constants alone such as 1 or ¬0 in the textbook notation).
TFunctionInput LoadCliSystemMember(std::string_view operand, TCliSyntax syntax, TGlyphMode glyphs);

// The program's language: the note on the first identifier of more than one
// letter among operands (AB is read as A), or empty.
std::string LongIdentifierWarning(const std::vector<std::string>& operands);

// --check in the textbook notation: «Прочитано как: …» for a formula, the
// function's prefix and its vector for a list or a vector; raises ETextbookError.
std::string TextbookCheckLine(std::string_view operand);

// The first character of the table's header (its names, then its result
// heading) that Windows-1251 has no byte for, or empty.
std::string FirstCharacterOutsideCp1251(const TTruthTable& table);

// --encoding cp1251 with --syntax textbook and a header it has no byte for:
// raises ECliUsageError naming the character.
void CheckCp1251(const TCliOptions& options, const TTruthTable& table);

// Names as a JSON array: ["x₁","x₂"].
std::string JsonNames(const std::vector<std::string>& names);

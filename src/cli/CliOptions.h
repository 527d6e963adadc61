// The command line of kestravin-cli, parsed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/FunctionInput.h"
#include "analysis/Notation.h"
#include "export/TableFileWriter.h"
#include "export/TableTextWriter.h"
#include "solutions/LawChain.h"
#include "solutions/SolutionWriter.h"
#include "solutions/Solutions.h"
#include "table/TruthTable.h"

// A command line that asks for nothing kestravin-cli does; the message is
// one line without the program name.
class ECliUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --syntax: the language every EXPRESSION is read in.
using TCliSyntax = TInputSyntax;

struct TCliOptions {
    enum TCommand {
        ccTable, ccCount, ccCheck, ccEval, ccHelp,
        ccProperties, ccForm, ccVector, ccEquivalent, ccPostTable, ccWhere,
        ccMatchFragment,
        ccSteps, ccReport,
        ccConsequence,
    };
    TCommand Command = ccTable;
    std::string Form;                          // --form: pdnf, pcnf, anf, dual, primes, mdnf or mcnf
    TNotation Notation = TNotation::Kestravin;  // --form
    double TimeLimit = 10;                      // --form mdnf|mcnf|tdnf|tcnf: seconds to prove minimality in
    bool AllForms = false;                      // --all: every minimal form (mdnf, mcnf)
    std::uint64_t MaxForms = 1000;              // --max-forms: at most this many forms of a list
    bool WhereValue = true;                    // --where
    TGlyphMode Glyphs = TGlyphMode::Letters;
    TTableFormat Format = TTableFormat::Tsv;  // the table and --where
    TTextEncoding Encoding = TTextEncoding::Utf8;
    // The EXPRESSIONs (two for --equivalent, one or more for --post-table, one
    // otherwise), or the STATEMENTs of --eval.
    std::vector<std::string> Operands;
    // --match-fragment: the FRAGMENT operand (a file, or "-"), taken out of Operands;
    // whether its rows may repeat (--repeats); JSON with a filling per answer (--fillings).
    std::string FragmentPath;
    bool RowsMayRepeat = false;
    bool Fillings = false;
    TCliSyntax Syntax = TCliSyntax::Kestravin;
    // --steps TOPIC: the worked solution, its format and how its formulas are spelt.
    TSolutionTopic StepsTopic = TSolutionTopic::Pdnf;
    TSolutionFormat StepsFormat = TSolutionFormat::Markdown;
    TStepNotation StepsNotation = TStepNotation::Textbook;
    bool SystemSteps = false;  // --steps system: the working of a system's count, not a TSolutionTopic
    // --steps laws: equivalent transformations, towards --goal (one EXPRESSION)
    // or from one EXPRESSION to the other; --format json: the chain alone.
    bool StepsLaws = false;
    TLawGoal LawGoal = TLawGoal::Simplify;
    bool StepsJson = false;
    TBasis Basis = TBasis::Nand;  // --basis, for --steps basis
    bool AllColumns = false;  // --columns all: the table and --where with a column per subformula
    std::string OutputPath;  // -o: standard output's text goes there instead; "" or "-" for standard output
};

// args: the arguments after the program name. Options may stand anywhere
// before "--"; everything after it is an operand, so -A can be an expression.
// --help wins over everything else. Raises ECliUsageError.
TCliOptions ParseCliOptions(const std::vector<std::string>& args);

extern const char* const CliSynopsis;  // the usage lines
extern const char* const CliHelpText;  // CliSynopsis and what each form does

#include "CliOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>

// The usage lines, once: the synopsis after a usage error, and the head of --help.
#define KESTRAVIN_CLI_SYNOPSIS \
    "Usage: kestravin-cli [--digits] [--format FORMAT] [--encoding utf-8|cp1251] [--] EXPRESSION\n" \
    "       kestravin-cli --columns all|result [--digits] [--format FORMAT] [--] EXPRESSION\n" \
    "       kestravin-cli --count [--] EXPRESSION\n" \
    "       kestravin-cli --check [--] EXPRESSION\n" \
    "       kestravin-cli --eval [--] [STATEMENT...]\n" \
    "       kestravin-cli --properties [--] EXPRESSION\n" \
    "       kestravin-cli --form pdnf|pcnf|anf|dual [--notation kestravin|unicode|latex|textbook] [--] EXPRESSION\n" \
    "       kestravin-cli --form primes|mdnf|mcnf [--notation kestravin|unicode|latex|textbook] [--time-limit SECONDS]\n" \
    "                     [--] EXPRESSION\n" \
    "       kestravin-cli --form mdnf|mcnf --all | --form tdnf|tcnf [--max-forms N] [--notation ...]\n" \
    "                     [--time-limit SECONDS] [--] EXPRESSION\n" \
    "       kestravin-cli --vector [--] EXPRESSION\n" \
    "       kestravin-cli --equivalent [--] EXPRESSION1 EXPRESSION2\n" \
    "       kestravin-cli --post-table [--] EXPRESSION...\n" \
    "       kestravin-cli --consequence [--] CONSEQUENCE\n" \
    "       kestravin-cli --steps TOPIC [--format markdown|latex|html] [--notation textbook|unicode|kestravin]\n" \
    "                     [--time-limit SECONDS] [--] EXPRESSION...\n" \
    "       kestravin-cli --steps laws [--goal simplify|dnf|cnf|pdnf|pcnf] [--format markdown|latex|html|json]\n" \
    "                     [--notation textbook|unicode] [--] EXPRESSION [EXPRESSION2]\n" \
    "       kestravin-cli --steps basis --basis BASIS [--format ...] [--notation ...] [--] EXPRESSION\n" \
    "       kestravin-cli --report [--format html|latex] [--time-limit SECONDS] [--] EXPRESSION\n" \
    "       kestravin-cli --where 1|0 [--digits] [--format FORMAT] [--encoding utf-8|cp1251] [--] EXPRESSION\n" \
    "       kestravin-cli --match-fragment [--repeats] [--fillings] [--] FRAGMENT EXPRESSION\n" \
    "       kestravin-cli --numbers QUESTION [--true|--false] [--domain DOMAIN] [--a-domain DOMAIN]\n" \
    "                     [--among ITEM,ITEM,...] [--format json] [--] TEXT\n" \
    "       kestravin-cli --help\n" \
    "       kestravin-cli --count|--where 1|--steps system --syntax exam|textbook [--] SYSTEM\n" \
    "Every command also takes -o FILE, and every one but --eval --syntax kestravin|textbook|exam.\n"

const char* const CliSynopsis = KESTRAVIN_CLI_SYNOPSIS;

const char* const CliHelpText =
    KESTRAVIN_CLI_SYNOPSIS
    "\n"
    "Truth tables of logical expressions over the variables A to Z with ! & ^ | and\n"
    "parentheses.\n"
    "\n"
    "  EXPRESSION            write its truth table as text: a header line, then one\n"
    "                        line per assignment\n"
    "  --digits              1 and 0 instead of И and Л\n"
    "  --format FORMAT       tsv (the default: cells between tabs, CR LF after each\n"
    "                        line), csv (commas instead of tabs), markdown (a pipe\n"
    "                        table), latex (a tabular, a longtable beyond 64 rows) or\n"
    "                        html (a whole document)\n"
    "  --comma               the same as --format csv\n"
    "  --columns WHICH       result (the default: the variables and the expression) or\n"
    "                        all: a column for every subformula too, in the order the\n"
    "                        expression is evaluated, each headed by its text; the\n"
    "                        table and --where\n"
    "  --encoding ENCODING   utf-8 (the default) or cp1251\n"
    "  -o, --output FILE     write to FILE instead of standard output; a regular FILE\n"
    "                        is replaced only when the run succeeds, keeping its mode\n"
    "  --count               the number of assignments for which EXPRESSION is true;\n"
    "                        of a SYSTEM (--syntax textbook or exam), the number of\n"
    "                        its solutions, exact, for up to 64 variables\n"
    "  --check               check the syntax of EXPRESSION only\n"
    "  --eval                evaluate each STATEMENT in order, variables carrying over,\n"
    "                        and write its value; without STATEMENT, one per line of\n"
    "                        standard input\n"
    "  --properties          one line of JSON: the variables, the number of rows and of\n"
    "                        true rows, tautology/contradiction/satisfiable, the\n"
    "                        essential and fictitious variables, Post's classes T0 T1\n"
    "                        S M L with a witness for each class the function is not\n"
    "                        in, the number of monomials and the degree of its\n"
    "                        Zhegalkin polynomial\n"
    "  --form FORM           pdnf: the perfect DNF; pcnf: the perfect CNF; anf: the\n"
    "                        Zhegalkin polynomial; dual: a formula of the dual function;\n"
    "                        primes: every prime implicant (the abbreviated DNF); mdnf,\n"
    "                        mcnf: the minimal DNF or CNF (fewest literals, then fewest\n"
    "                        terms), terms by their number of literals\n"
    "  --all                 with mdnf or mcnf: every minimal form, one a line, once\n"
    "                        the minimum is proven\n"
    "                        tdnf, tcnf (as --form): every irredundant DNF or CNF by\n"
    "                        primes (тупиковые формы), one a line\n"
    "  --max-forms N         at most N forms (default 1000), the first in the order of\n"
    "                        their terms; standard error then says how many there are\n"
    "  --time-limit SECONDS  how long mdnf and mcnf may try to prove the minimum\n"
    "                        (default 10, decimals allowed); past it the best form\n"
    "                        found is written, and standard error says it is not\n"
    "                        proven minimal, with its literals and a lower bound\n"
    "  --notation NOTATION   how --form spells it: kestravin (the default: this\n"
    "                        program's language, !A&B | A&!B, which reads back as the\n"
    "                        same function), unicode (\xC2\xAC" "AB \xE2\x88\xA8 A\xC2\xAC" "B, (A \xE2\x88\xA8 B)(\xC2\xAC" "A \xE2\x88\xA8 C),\n"
    "                        1 \xE2\x8A\x95 A \xE2\x8A\x95 " "BC; constants 0 and 1), latex (\\overline{A}, \\lor, \\oplus) or\n"
    "                        textbook (what --syntax textbook reads back, x\xCC\x84\xE2\x82\x81x\xE2\x82\x82)\n"
    "  --vector              the value vector: the values in row order, as digits\n"
    "  --equivalent          one line of JSON: whether the two are equivalent over the\n"
    "                        union of their variables, the number of rows where they\n"
    "                        differ, the first such row with both values, and whether\n"
    "                        each implies the other; in the textbook notation either\n"
    "                        may be a formula of constants alone (x \xE2\x88\xA8 x\xCC\x84 against 1)\n"
    "  --post-table          one line of JSON: Post's classes of each function, whether\n"
    "                        the system is complete, and the classes that hold them all;\n"
    "                        a member may be the constant 0 or 1 (one digit alone is\n"
    "                        the constant, never a vector; in the textbook notation\n"
    "                        any formula of constants alone, such as \xC2\xAC" "0)\n"
    "  --consequence         one line of JSON for CONSEQUENCE, premises and a\n"
    "                        conclusion written 'P1, P2, ..., Pn \xE2\x8A\xA2 C' (or \xE2\x8A\xA8, |=, |-,\n"
    "                        \xD1\x81\xD0\xBB\xD0\xB5\xD0\xB4\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xBE; premises between commas outside\n"
    "                        parentheses or one a line, e.g. from a file through -):\n"
    "                        the variables of all of them in natural order, whether\n"
    "                        the conclusion follows, the counterexamples (rows where\n"
    "                        every premise holds and the conclusion does not, the\n"
    "                        first 1000) and their count\n"
    "  --where VALUE         the table with only the rows where EXPRESSION is VALUE;\n"
    "                        --where 1 of a SYSTEM of up to 26 variables lists its\n"
    "                        solutions\n"
    "  --match-fragment      which variable stands in each column of FRAGMENT, a\n"
    "                        fragment of the truth table of EXPRESSION with unlabelled\n"
    "                        columns (a file, or - for standard input): one row a\n"
    "                        line, cells between tabs or blanks or as one run such as\n"
    "                        01?1, . ? – or — for an empty cell (U+00A0 is a blank),\n"
    "                        F last after a | or as the last cell (. when unknown);\n"
    "                        leading lines of names are headings and are skipped; a\n"
    "                        letter O among digits is refused. Writes each answer,\n"
    "                        the variables in column\n"
    "                        order, on a line of its own; exit status 3 when several\n"
    "                        fit, 4 when none does\n"
    "  --repeats             the rows of FRAGMENT may repeat (by default each is a\n"
    "                        different row of the table)\n"
    "  --fillings            one line of JSON instead: each answer's word and the\n"
    "                        first filling of FRAGMENT in row order, F last\n"
    "  --numbers QUESTION    the exam's statements about numbers and words. TEXT: the\n"
    "                        definitions (P = [10, 29], Q = {2, 4, 6, ...}, Q = {x :\n"
    "                        \xD0\x94\xD0\x95\xD0\x9B(x, 3)}), one a line or between ;, then the formula:\n"
    "                        integers, variables x, y, x1 or \xD1\x87\xD0\xB8\xD1\x81\xD0\xBB\xD0\xBE, + - * div mod // %, & (bitwise),\n"
    "                        < > <= >= = <> \xE2\x89\xA4 \xE2\x89\xA5 \xE2\x89\xA0, \xD0\x94\xD0\x95\xD0\x9B(n, m) (m divides n), x \xE2\x88\x88 P, x \xD1\x87\xD1\x91\xD1\x82\xD0\xBD\xD0\xBE\xD0\xB5,\n"
    "                        the connectives \xC2\xAC \xE2\x88\xA7 \xE2\x88\xA8 \xE2\x8A\x95 \xE2\x86\x92 \xE2\x89\xA1 \xE2\x86\x91 \xE2\x86\x93 and \xD0\x9D\xD0\x95, \xD0\x98, \xD0\x98\xD0\x9B\xD0\x98; about words, \xC2\xAB\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD0\xB0\xD1\x8F\n"
    "                        \xD0\xB1\xD1\x83\xD0\xBA\xD0\xB2\xD0\xB0 \xD0\xB3\xD0\xBB\xD0\xB0\xD1\x81\xD0\xBD\xD0\xB0\xD1\x8F\xC2\xBB (\xD0\xB2\xD1\x82\xD0\xBE\xD1\x80\xD0\xB0\xD1\x8F, \xD1\x82\xD1\x80\xD0\xB5\xD1\x82\xD1\x8C\xD1\x8F, \xD0\xBF\xD0\xBE\xD1\x81\xD0\xBB\xD0\xB5\xD0\xB4\xD0\xBD\xD1\x8F\xD1\x8F, \xD0\xBF\xD1\x80\xD0\xB5\xD0\xB4\xD0\xBF\xD0\xBE\xD1\x81\xD0\xBB\xD0\xB5\xD0\xB4\xD0\xBD\xD1\x8F\xD1\x8F;\n"
    "                        \xD1\x81\xD0\xBE\xD0\xB3\xD0\xBB\xD0\xB0\xD1\x81\xD0\xBD\xD0\xB0\xD1\x8F) and \xC2\xAB\xD0\x9A\xD0\xBE\xD0\xBB\xD0\xB8\xD1\x87\xD0\xB5\xD1\x81\xD1\x82\xD0\xB2\xD0\xBE \xD0\xB1\xD1\x83\xD0\xBA\xD0\xB2 > 5\xC2\xBB. QUESTION:\n"
    "                        least-x, greatest-x: the least or greatest x for which the\n"
    "                        statement is true (--true) or false (--false); which: the\n"
    "                        items of --among (numbers or words) for which it is so;\n"
    "                        least-A, greatest-A: the A for which the formula is\n"
    "                        true for every x (and y) of --domain; least-length-A: the\n"
    "                        shortest segment A (x on the number line);\n"
    "                        least-size-A, greatest-size-A: the fewest or most\n"
    "                        elements of a set A. Every answer is proven for the\n"
    "                        whole domain (periods, thresholds, bit widths), or the\n"
    "                        text is refused with the reason and a caret. Writes the\n"
    "                        answer on its own line, then the working; exit status 4\n"
    "                        when no answer exists\n"
    "  --domain DOMAIN       natural (the default), nonnegative, integer or FROM..TO:\n"
    "                        the values of x (and y)\n"
    "  --a-domain DOMAIN     the values of A for least-A and greatest-A (the default:\n"
    "                        --domain)\n"
    "  --among ITEMS         which: the numbers or words given, between commas\n"
    "  --true, --false       the statement true or false\n"
    "  --format json         with --numbers: one line of JSON, {\"answer\": ...,\n"
    "                        \"counterexample\": {...} or null, \"checked\": why the\n"
    "                        values checked cover the domain, \"working\": [...]}\n"
    "  --syntax SYNTAX       the language of every EXPRESSION: kestravin (the\n"
    "                        default, this program's) or textbook, the notation of\n"
    "                        Russian problem books: \xE2\x86\x92 \xE2\x89\xA1 \xE2\x86\x91 \xE2\x86\x93, products written xy, variables\n"
    "                        x1 or x\xE2\x82\x81, w x y z, constants 0 1, \xCE\xA3(1,3,5) and \xCE\xA0(0,2) lists, an\n"
    "                        f(x, y) = prefix; --check then prints how it was read, and\n"
    "                        --notation defaults to textbook (x\xCC\x84\xE2\x82\x81x\xE2\x82\x82 \xE2\x88\xA8 x\xE2\x82\x81x\xCC\x84\xE2\x82\x82); JSON\n"
    "                        lists of variables are arrays of names; or exam, the\n"
    "                        same notation with the exam's convention: operations of\n"
    "                        one binding, \xE2\x86\x92 included, run left to right (x \xE2\x86\x92 y \xE2\x86\x92 z is\n"
    "                        (x \xE2\x86\x92 y) \xE2\x86\x92 z, which textbook refuses), and the words\n"
    "                        \xD0\x9D\xD0\x95, \xD0\x98, \xD0\x98\xD0\x9B\xD0\x98 (any case) are \xC2\xAC, \xE2\x88\xA7, \xE2\x88\xA8\n"
    "  SYSTEM                with --syntax textbook or exam: equations separated by ;\n"
    "                        or line breaks (or one a line of standard input, -):\n"
    "                        F = 1, F = 0, F \xE2\x89\xA1 1, F = G (F \xE2\x89\xA1 G) or a bare F; \xE2\x80\xA6 or ...\n"
    "                        between two terms that differ only in their indices\n"
    "                        stands for the terms between ((x1 \xE2\x86\x92 x2) \xE2\x88\xA7 \xE2\x80\xA6 \xE2\x88\xA7 (x9 \xE2\x86\x92 x10),\n"
    "                        or \xE2\x80\xA6 between the first and the last equation); --check\n"
    "                        shows the reading written out\n"
    "  --report              the whole analysis as one document, html (the default) or\n"
    "                        latex: properties (with a witness for each Post class\n"
    "                        left and the dual), the forms (the perfect forms, the\n"
    "                        polynomial, the abbreviated and the minimal DNF and CNF\n"
    "                        within --time-limit), the steps of every topic (up to 6\n"
    "                        variables) and the Karnaugh map\n"
    "  --steps TOPIC         the working, step by step, for functions of up to 6\n"
    "                        variables (beyond, the answer alone): pdnf, pcnf,\n"
    "                        anf-triangle, anf-coefficients, anf-pdnf, post (one or\n"
    "                        more EXPRESSIONs: Post's table and the bases), fictitious,\n"
    "                        minimise (the minimal DNF and CNF), equivalent (two\n"
    "                        EXPRESSIONs), dual (f* by the definition and by the\n"
    "                        duality principle, self-duality), consequence (one\n"
    "                        CONSEQUENCE, as --consequence takes it: by the truth\n"
    "                        table and by resolution), superposition (a system, as\n"
    "                        --post-table takes it: \xC2\xAC" "x, 0, 1 and x \xE2\x88\xA7 y built from\n"
    "                        its functions as the proof of Post's theorem does), basis\n"
    "                        (the function in --basis BASIS, its size: nand {\xE2\x86\x91}, nor\n"
    "                        {\xE2\x86\x93}, imp-not {\xE2\x86\x92, \xC2\xAC}, zhegalkin {\xE2\x8A\x95, \xE2\x88\xA7, 1}, or-not {\xE2\x88\xA8, \xC2\xAC},\n"
    "                        and-not {\xE2\x88\xA7, \xC2\xAC}, and-or-not {\xE2\x88\xA7, \xE2\x88\xA8, \xC2\xAC});\n"
    "                        --format markdown (the default), latex or\n"
    "                        html; --notation textbook (the default: bars over negated\n"
    "                        letters), unicode or kestravin; the working names the\n"
    "                        variables as the formula does (x1 comes out as x₁);\n"
    "                        system (one SYSTEM, up to 64 variables): the conditions\n"
    "                        in a chain and, step by step, how many partial solutions\n"
    "                        end in each value of the variables shared with the rest\n"
    "                        (\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBE\xD0\xB4 \xD0\xBE\xD1\x82\xD0\xBE\xD0\xB1\xD1\x80\xD0\xB0\xD0\xB6\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB9), then the total\n"
    "  --steps laws          equivalent transformations by the laws of the algebra of\n"
    "                        logic, up to 6 variables: a chain of formulas, each the\n"
    "                        one before with one law applied (shown as the part =\n"
    "                        what it became; gluing, Blake-Poretsky and brackets at\n"
    "                        one place, the laws that only tidy at every place at\n"
    "                        once), every formula checked by its table; of two\n"
    "                        EXPRESSIONs, the chain from the first to the second, or\n"
    "                        the rows where they differ\n"
    "  --goal GOAL           with --steps laws and one EXPRESSION: simplify (the\n"
    "                        default: to a formula no longer than the minimal DNF or\n"
    "                        CNF, whichever is shorter), dnf, cnf, pdnf or pcnf (the\n"
    "                        perfect forms, terms split as x = xy \xE2\x88\xA8 xy\xCC\x84); --format json:\n"
    "                        {\"steps\": [{\"formula\": …, \"law\": …, \"place\": …}, …]},\n"
    "                        the formulas as --syntax textbook reads them. The laws:\n"
    "                        выражение импликации, эквиваленции, сложения по модулю\n"
    "                        2, штриха Шеффера, стрелки Пирса (через ¬ ∧ ∨); закон\n"
    "                        двойного отрицания; закон де Моргана; переместительный,\n"
    "                        распределительный закон; закон идемпотентности; закон\n"
    "                        поглощения (x ∨ xy = x); закон Блейка — Порецкого\n"
    "                        (x ∨ x\xCC\x84y = x ∨ y); закон склеивания (xy ∨ xy\xCC\x84 = x) and read\n"
    "                        backwards, расщепление; закон обобщённого склеивания\n"
    "                        (xy ∨ x\xCC\x84z ∨ yz = xy ∨ x\xCC\x84z); закон исключённого третьего;\n"
    "                        закон противоречия; закон исключения констант\n"
    "  --                    end of options (an expression may begin with -)\n"
    "  -                     in place of EXPRESSION: read it from standard input, the\n"
    "                        whole input less one trailing line break (no length limit)\n"
    "\n"
    "EXPRESSION may also be a value vector: 2^k digits 0 and 1 (1 <= k <= 26), the\n"
    "values of a function of the first k letters A, B, ... in row order; its table's\n"
    "result column is headed F.\n"
    "\n"
    "Exit status: 0 on success, 1 when an expression or statement is rejected (its\n"
    "message goes to standard error) or reading or writing fails, 2 for a wrong\n"
    "command line; --match-fragment also 3 and 4, --numbers also 4 (above).\n";

namespace {

TTableFormat ParseFormat(const std::string& name)
{
    if (const std::optional<TTableFormat> format = TableFormatNamed(name)) return *format;
    throw ECliUsageError("unknown format '" + name + "' (tsv, csv, markdown, latex or html)");
}

const char* const kFormNames[] = {"pdnf", "pcnf", "anf", "dual", "primes", "mdnf", "mcnf", "tdnf", "tcnf"};

// The commands that take no value of their own.
const TCliOptions::TCommand* PlainCommand(const std::string& arg)
{
    static const struct {
        const char* Name;
        TCliOptions::TCommand Command;
    } commands[] = {
        {"--count", TCliOptions::ccCount},           {"--check", TCliOptions::ccCheck},
        {"--eval", TCliOptions::ccEval},             {"--properties", TCliOptions::ccProperties},
        {"--vector", TCliOptions::ccVector},         {"--equivalent", TCliOptions::ccEquivalent},
        {"--post-table", TCliOptions::ccPostTable}, {"--report", TCliOptions::ccReport},
        {"--consequence", TCliOptions::ccConsequence},
    };
    for (const auto& c : commands)
        if (arg == c.Name) return &c.Command;
    return nullptr;
}

TTextEncoding ParseEncoding(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "utf-8" || name == "utf8") return TTextEncoding::Utf8;
    if (name == "cp1251" || name == "windows-1251") return TTextEncoding::Cp1251;
    throw ECliUsageError("unknown encoding '" + name + "' (utf-8 or cp1251)");
}

// Seconds as digits with at most one decimal point; up to a year.
double ParseSeconds(const std::string& text)
{
    const bool digits = !text.empty() && text != "." && std::count(text.begin(), text.end(), '.') <= 1 &&
                        std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; });
    const double seconds = digits ? std::strtod(text.c_str(), nullptr) : -1;
    if (seconds < 0 || seconds > 366.0 * 24 * 3600)
        throw ECliUsageError("--time-limit takes a number of seconds, not '" + text + "'");
    return seconds;
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& args)
{
    TCliOptions options;
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help") {
            options.Command = TCliOptions::ccHelp;
            return options;
        }
    }

    bool commandGiven = false, tableOptionGiven = false, notationGiven = false, timeLimitGiven = false,
         optionsEnded = false, fragmentOptionGiven = false, maxFormsGiven = false, goalGiven = false,
         basisGiven = false;
    // --format and --notation take values of their own under --steps, so both are read once the command is known.
    std::string formatName, notationName;
    bool formatGiven = false;
    // The value of an option written "--name VALUE" or "--name=VALUE".
    auto valueOf = [&](std::size_t& i, const std::string& name, const char* what) {
        const std::string& arg = args[i];
        if (arg == name) {
            if (i + 1 == args.size()) throw ECliUsageError(name + " needs " + what);
            return args[++i];
        }
        return arg.substr(name.size() + 1);
    };
    auto isOption = [](const std::string& arg, const char* name) {
        const std::size_t size = std::char_traits<char>::length(name);
        return arg.compare(0, size, name) == 0 && (arg.size() == size || arg[size] == '=');
    };
    auto setCommand = [&](TCliOptions::TCommand command) {
        if (commandGiven && options.Command != command)
            throw ECliUsageError("--count, --check, --eval, --properties, --form, --vector, --equivalent, "
                                 "--post-table, --consequence, --where, --match-fragment, --steps and --report exclude "
                                 "one another");
        options.Command = command;
        commandGiven = true;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.Operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (const TCliOptions::TCommand* command = PlainCommand(arg)) {
            setCommand(*command);
        } else if (arg == "--match-fragment") {
            setCommand(TCliOptions::ccMatchFragment);
        } else if (arg == "--repeats") {
            options.RowsMayRepeat = true;
            fragmentOptionGiven = true;
        } else if (arg == "--fillings") {
            options.Fillings = true;
            fragmentOptionGiven = true;
        } else if (isOption(arg, "--form")) {
            setCommand(TCliOptions::ccForm);
            options.Form = valueOf(i, "--form", "pdnf, pcnf, anf, dual, primes, mdnf, mcnf, tdnf or tcnf");
            if (std::find(std::begin(kFormNames), std::end(kFormNames), options.Form) == std::end(kFormNames))
                throw ECliUsageError("unknown form '" + options.Form +
                                     "' (pdnf, pcnf, anf, dual, primes, mdnf, mcnf, tdnf or tcnf)");
        } else if (isOption(arg, "--time-limit")) {
            const std::string value = valueOf(i, "--time-limit", "a number of seconds");
            options.TimeLimit = ParseSeconds(value);
            timeLimitGiven = true;
        // Lists of forms.
        } else if (arg == "--all") {
            options.AllForms = true;
        } else if (isOption(arg, "--max-forms")) {
            const std::string value = valueOf(i, "--max-forms", "a number of forms");
            const bool digits = !value.empty() && value.size() <= 18 &&
                                std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!digits) throw ECliUsageError("--max-forms takes a number of forms, not '" + value + "'");
            options.MaxForms = std::stoull(value);
            maxFormsGiven = true;
        } else if (isOption(arg, "--notation")) {
            notationName = valueOf(i, "--notation", "a NOTATION");
            notationGiven = true;
        } else if (isOption(arg, "--where")) {
            setCommand(TCliOptions::ccWhere);
            const std::string value = valueOf(i, "--where", "1 or 0");
            if (value != "1" && value != "0") throw ECliUsageError("--where takes 1 or 0, not '" + value + "'");
            options.WhereValue = value == "1";
        } else if (arg == "--digits") {
            options.Glyphs = TGlyphMode::Digits;
            tableOptionGiven = true;
        } else if (arg == "--comma") {
            options.Format = TTableFormat::Csv;
            tableOptionGiven = true;
        } else if (isOption(arg, "--format")) {
            formatName = valueOf(i, "--format", "a FORMAT");
            formatGiven = true;
        } else if (isOption(arg, "--columns")) {
            const std::string which = valueOf(i, "--columns", "all or result");
            if (which != "all" && which != "result")
                throw ECliUsageError("--columns takes all or result, not '" + which + "'");
            options.AllColumns = which == "all";
            tableOptionGiven = true;
        } else if (isOption(arg, "--steps")) {
            setCommand(TCliOptions::ccSteps);
            const std::string topic = valueOf(i, "--steps", "a TOPIC");
            options.SystemSteps = topic == "system";
            options.StepsLaws = topic == "laws";
            if (!options.SystemSteps && !options.StepsLaws && !ParseSolutionTopic(topic, options.StepsTopic))
                throw ECliUsageError("unknown topic '" + topic + "' (pdnf, pcnf, anf-triangle, anf-coefficients, "
                                     "anf-pdnf, post, fictitious, minimise, equivalent, dual, consequence, superposition, basis, "
                                     "system or laws)");
        } else if (isOption(arg, "--goal")) {
            const std::string goal = valueOf(i, "--goal", "a GOAL");
            if (!ParseLawGoal(goal, options.LawGoal))
                throw ECliUsageError("unknown goal '" + goal + "' (simplify, dnf, cnf, pdnf or pcnf)");
            goalGiven = true;
        } else if (isOption(arg, "--basis")) {
            const std::string name = valueOf(i, "--basis", "a BASIS");
            if (!ParseBasis(name, options.Basis))
                throw ECliUsageError("unknown basis '" + name + "' (nand, nor, imp-not, zhegalkin, or-not, and-not or "
                                     "and-or-not)");
            basisGiven = true;
        } else if (arg == "-o" || isOption(arg, "--output")) {
            options.OutputPath = valueOf(i, arg == "-o" ? "-o" : "--output", "a FILE");
            if (options.OutputPath.empty()) throw ECliUsageError(arg + " needs a FILE");
        } else if (arg == "--encoding" || arg.rfind("--encoding=", 0) == 0) {
            if (arg == "--encoding" && i + 1 == args.size()) throw ECliUsageError("--encoding needs utf-8 or cp1251");
            options.Encoding = ParseEncoding(arg == "--encoding" ? args[++i] : arg.substr(11));
            tableOptionGiven = true;
        } else if (isOption(arg, "--syntax")) {
            // The textbook notation: its own block, as it reaches every command.
            const std::string name = valueOf(i, "--syntax", "kestravin, textbook or exam");
            if (name == "kestravin") options.Syntax = TCliSyntax::Kestravin;
            else if (name == "textbook") options.Syntax = TCliSyntax::Textbook;
            else if (name == "exam") options.Syntax = TCliSyntax::Exam;
            else throw ECliUsageError("unknown syntax '" + name + "' (kestravin, textbook or exam)");
        } else {
            throw ECliUsageError("unknown option '" + arg + "' (put -- before an expression that begins with -)");
        }
    }
    if (IsTextbookSyntax(options.Syntax)) {
        if (options.Command == TCliOptions::ccEval)
            throw ECliUsageError("--eval takes the engine's statements, not --syntax textbook or exam");
        if (!notationGiven) options.Notation = TNotation::Textbook;
    }
    if (options.Command == TCliOptions::ccReport) {
        options.StepsFormat = TSolutionFormat::Html;
        if (formatGiven && (!ParseSolutionFormat(formatName, options.StepsFormat) ||
                            options.StepsFormat == TSolutionFormat::Markdown))
            throw ECliUsageError("unknown format '" + formatName + "' for --report (html or latex)");
        if (tableOptionGiven) throw ECliUsageError("--digits, --comma, --encoding and --columns apply to the table only");
        if (notationGiven) throw ECliUsageError("--notation applies to --form and --steps only");
        if (options.Operands.size() != 1)
            throw ECliUsageError("--report takes one EXPRESSION, " + std::to_string(options.Operands.size()) + " given");
        return options;
    }
    const bool steps = options.Command == TCliOptions::ccSteps;
    if (goalGiven && !(steps && options.StepsLaws)) throw ECliUsageError("--goal applies to --steps laws only");
    if (steps && options.StepsLaws) {
        if (formatGiven && formatName == "json") {
            options.StepsJson = true;
            formatGiven = false;
        }
        if (notationGiven && notationName == "kestravin")
            throw ECliUsageError("--steps laws writes its formulas in the textbook or unicode notation (→ ≡ 0 1 "
                                 "have no spelling in this program's language)");
        const std::size_t count = options.Operands.size();
        if (count == 0) throw ECliUsageError("no EXPRESSION given");
        if (count > 2)
            throw ECliUsageError("--steps laws takes one EXPRESSION or two, " + std::to_string(count) + " given");
        if (goalGiven && count == 2)
            throw ECliUsageError("--goal applies to one EXPRESSION; two are proven equivalent without it");
    }
    if (formatGiven && steps) {
        if (!ParseSolutionFormat(formatName, options.StepsFormat))
            throw ECliUsageError("unknown format '" + formatName + "' for --steps (markdown, latex or html)");
    } else if (formatGiven) {
        options.Format = ParseFormat(formatName);
        tableOptionGiven = true;
    }
    if (notationGiven && steps) {
        if (!ParseStepNotation(notationName, options.StepsNotation))
            throw ECliUsageError("unknown notation '" + notationName + "' for --steps (textbook, unicode or kestravin)");
    } else if (notationGiven) {
        if (!ParseNotation(notationName, options.Notation))
            throw ECliUsageError("unknown notation '" + notationName + "' (kestravin, unicode, latex or textbook)");
    }
    if (basisGiven && !(steps && options.StepsTopic == TSolutionTopic::Basis))
        throw ECliUsageError("--basis applies to --steps basis only");
    if (steps && options.SystemSteps) {
        if (!IsTextbookSyntax(options.Syntax))
            throw ECliUsageError("--steps system takes a SYSTEM in --syntax textbook or exam");
        if (timeLimitGiven) throw ECliUsageError("--time-limit applies to --form mdnf and mcnf and --steps minimise only");
        if (notationGiven) throw ECliUsageError("--notation does not apply to --steps system");
        if (tableOptionGiven) throw ECliUsageError("--digits, --comma, --encoding and --columns apply to the table only");
        if (options.Operands.size() != 1)
            throw ECliUsageError("--steps system takes one SYSTEM, " + std::to_string(options.Operands.size()) + " given");
        return options;
    }
    if (steps) {
        const TSolutionTopic topic = options.StepsTopic;
        if (timeLimitGiven && topic != TSolutionTopic::Minimise && topic != TSolutionTopic::Basis)
            throw ECliUsageError("--time-limit applies to --form mdnf and mcnf and --steps minimise only");
        const std::size_t count = options.Operands.size();
        const int most = options.StepsLaws ? 2 : topic == TSolutionTopic::Consequence ? 1 : SolutionMaxOperands(topic);
        if (count == 0) throw ECliUsageError("no EXPRESSION given");
        if (!options.StepsLaws && (count < std::size_t(SolutionMinOperands(topic)) || (most >= 0 && count > std::size_t(most))))
            throw ECliUsageError(std::string("--steps ") + SolutionTopicName(topic) + " takes " +
                                 (most < 0                                   ? "one or more EXPRESSIONs"
                                  : most == 2                                  ? "two EXPRESSIONs"
                                  : topic == TSolutionTopic::Consequence ? "one CONSEQUENCE"
                                                                               : "one EXPRESSION") +
                                 ", " + std::to_string(count) + " given");
        if (tableOptionGiven) throw ECliUsageError("--digits, --comma, --encoding and --columns apply to the table only");
        return options;
    }
    if (tableOptionGiven && options.Command != TCliOptions::ccTable && options.Command != TCliOptions::ccWhere)
        throw ECliUsageError("--digits, --format, --comma, --encoding and --columns apply to the table only");
    if (notationGiven && options.Command != TCliOptions::ccForm) throw ECliUsageError("--notation applies to --form only");
    const bool searched = options.Command == TCliOptions::ccForm &&
                          (options.Form == "mdnf" || options.Form == "mcnf" || options.Form == "tdnf" || options.Form == "tcnf");
    if (timeLimitGiven && !searched)
        throw ECliUsageError("--time-limit applies to --form mdnf, mcnf, tdnf and tcnf only");
    if (options.AllForms && (options.Command != TCliOptions::ccForm || (options.Form != "mdnf" && options.Form != "mcnf")))
        throw ECliUsageError("--all applies to --form mdnf and mcnf only (tdnf and tcnf list every form)");
    if (maxFormsGiven && !(options.AllForms || (searched && options.Form[0] == 't')))
        throw ECliUsageError("--max-forms applies to --form mdnf|mcnf --all and --form tdnf|tcnf only");
    if (fragmentOptionGiven && options.Command != TCliOptions::ccMatchFragment)
        throw ECliUsageError("--repeats and --fillings apply to --match-fragment only");
    if (options.Command == TCliOptions::ccMatchFragment) {
        if (options.Operands.size() != 2)
            throw ECliUsageError("--match-fragment takes a FRAGMENT and an EXPRESSION, " +
                                 std::to_string(options.Operands.size()) + " given");
        if (options.Operands[0] == "-" && options.Operands[1] == "-")
            throw ECliUsageError("standard input (-) can stand for one EXPRESSION only");
        options.FragmentPath = options.Operands.front();
        options.Operands.erase(options.Operands.begin());
        return options;
    }
    if (options.Command == TCliOptions::ccEquivalent) {
        if (options.Operands.size() != 2)
            throw ECliUsageError("--equivalent compares two EXPRESSIONs, " + std::to_string(options.Operands.size()) +
                                 " given");
    } else if (options.Command == TCliOptions::ccPostTable) {
        if (options.Operands.empty()) throw ECliUsageError("no EXPRESSION given");
    } else if (options.Command == TCliOptions::ccConsequence) {
        if (options.Operands.size() != 1)
            throw ECliUsageError("--consequence takes one CONSEQUENCE (quote it), " +
                                 std::to_string(options.Operands.size()) + " given");
    } else if (options.Command != TCliOptions::ccEval) {
        if (options.Operands.empty()) throw ECliUsageError("no EXPRESSION given");
        if (options.Operands.size() > 1)
            throw ECliUsageError("one EXPRESSION expected, " + std::to_string(options.Operands.size()) +
                                 " given (quote an expression that holds blanks)");
    }
    return options;
}

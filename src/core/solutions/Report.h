// The whole analysis of one function as one document, composed from data by
// one path for every front end (kestravin-cli --report, the window's «Отчёт…»):
// «Свойства» as the window's tab shows them, «Формы» written by the core's
// form writer, the Karnaugh map, then the working of the chosen topics.
#pragma once

#include <optional>
#include <vector>

#include "analysis/FunctionInput.h"
#include "minimise/CoverEnumerator.h"
#include "minimise/Minimizer.h"
#include "solutions/PostSteps.h"
#include "solutions/Solutions.h"

class TSearchControl;

// What a front end already found of the function's minimal forms (the
// window's searches), so that the report runs no search of its own for it.
// A form left empty is searched within the report's control.
struct TReportForms {
    std::optional<TMinimalForm> Mdnf, Mcnf;
    // Every minimal form, when listed (TCoverKind::Minimal); left out when empty.
    std::optional<TCoverList> MdnfList, McnfList;
};

struct TReportInput {
    TStepFunction Function;  // its table, the text as typed, its don't-cares
    // The language Function.Input is written in: the dual's formula is read from it.
    TInputSyntax Syntax = TInputSyntax::Kestravin;
    TReportForms Forms;
    // The topics whose working the report holds, in this order; every
    // single-function topic when not given (kestravin-cli --report). A
    // function with don't-cares takes only the minimisation.
    std::optional<std::vector<TSolutionTopic>> Topics;
};

// The report. control: the deadline and Stop of every search it runs (the
// minimal forms not given, the topics' working); raises ESearchCancelled when
// control's Cancel is set, and what SolveTopic raises. Its sections are not
// numbered as steps; «Свойства» holds the status, the value vector (up to ten
// variables), the essential and fictitious variables with a pair of rows
// showing each essential one, Post's table with a witness for every −, the
// Zhegalkin polynomial's degree and the dual (its vector, f* = f, its formula,
// or the constant it is). A function with don't-cares has no properties:
// the section says so.
std::vector<TSolution> ComposeReport(const TReportInput& input, const TSearchControl& control);

// «Свойства» alone, as above.
TSolution PropertiesReport(const TReportInput& input);
TSolution PropertiesReport(const TStepFunction& function);
// «Формы» alone: the perfect forms, the polynomial, the abbreviated DNF and
// the minimal forms (from input.Forms, else searched), long ones cut.
TSolution FormsReport(const TReportInput& input, const TSearchControl& control);
// The map drawn with the contours of the minimal DNF and of the minimal CNF
// (control: their deadline); no map beyond six variables. A function's
// don't-cares are drawn «–» and the forms use them.
TSolution KarnaughReport(const TReportInput& input, const TSearchControl& control);
TSolution KarnaughReport(const TStepFunction& function, const TSearchControl& control);
// ComposeReport with every topic (kestravin-cli --report); raises
// EDefinedFunctionOnly for a function with don't-cares.
std::vector<TSolution> FunctionReport(const TStepFunction& function, const TSearchControl& control);

// «Формы»: СДНФ, СКНФ, the Zhegalkin polynomial, the abbreviated, minimal DNF
// and minimal CNF, each with its number of terms, Copy and Save in a chosen
// notation.
#pragma once

#include "analysis/tabs/AnalysisTab.h"
#include "analysis/model/FormSearches.h"
#include "analysis/Notation.h"

#include <memory>

class QComboBox;
class QTimer;
class TFormList;
class TFormPanel;
struct TMinimalForm;

class TFormsTab : public TAnalysisTab {
public:
    TFormsTab(TAnalysisSession& session, QWidget* parent);
    ~TFormsTab() override;

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // The minimal forms and the primes use the don't-cares; the perfect forms
    // and the polynomial say they need a fully defined function.
    bool TakesDontCares() const override { return true; }

    TNotation Notation() const;
    // Tells the running search and any writer of the primes to stop; the
    // panels keep what they show until the next ShowFunction.
    void StopSearches();

    // Each search (minimal DNF, then minimal CNF, then the count of the
    // prime implicants) runs in the session's background under this limit;
    // past it the best answer found is shown, labelled as not proven.
    static constexpr int TimeLimitSeconds = TFormSearches::TimeLimitSeconds;

    QComboBox* cbNotation;
    TFormPanel* Pdnf;
    TFormPanel* Pcnf;
    TFormPanel* Anf;
    TFormPanel* Primes;
    TFormPanel* Mdnf;
    TFormPanel* Mcnf;
    // Every minimal (or тупиковая) DNF and CNF, under their panels.
    TFormList* MdnfList;
    TFormList* McnfList;

private:
    void AddFormLists();
    // The notations the function's names can be written in: not the program's language for x₁.
    void OfferNotations();
    // After a minimal form's search: its list, or why there is none.
    void StartFormList(int stage, const TMinimalForm* minimum, const QString& none);
    void StopFormLists(const QString& note);
    void StartMinimisation();
    // The session's searches: one started, one ended.
    void ShowSearching(int stage);
    void ShowOutcome(int stage);
    void ShowProgress();
    void ShowUndefinedPerfectForms();
    // A constant's forms are named by the constant, not by their terms.
    void MarkConstant(TFormPanel* panel) const;

    TAnalysedFunctionPtr FFunction;
    QTimer* FProgressTimer;
};

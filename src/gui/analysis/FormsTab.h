// «Формы»: СДНФ, СКНФ, the Zhegalkin polynomial, the abbreviated, minimal DNF
// and minimal CNF, each with its number of terms, Copy and Save in a chosen
// notation.
#pragma once

#include "AnalysisTab.h"
#include "Notation.h"

class QComboBox;
class TFormPanel;

class TFormsTab : public TAnalysisTab {
public:
    explicit TFormsTab(QWidget* parent);
    ~TFormsTab() override;

    void ShowFunction(const TAnalysedFunctionPtr& function) override;

    TNotation Notation() const;

    QComboBox* cbNotation;
    TFormPanel* Pdnf;
    TFormPanel* Pcnf;
    TFormPanel* Anf;
    TFormPanel* Primes;
    TFormPanel* Mdnf;
    TFormPanel* Mcnf;

private:
    void StartMinimisation();

    TAnalysedFunctionPtr FFunction;
};

// «Карта Карно»: the map of a function of 1 to 6 variables with the groups of
// its minimal DNF (or of its minimal CNF), saved as PNG or SVG.
#pragma once

#include "analysis/tabs/AnalysisTab.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class TKarnaughMap;

class TKarnaughTab : public TAnalysisTab {
public:
    TKarnaughTab(TAnalysisSession& session, QWidget* parent);

    void ShowFunction(const TAnalysedFunctionPtr& function) override;
    // The undefined cells drawn «–», the groups of the minimal forms using them.
    bool TakesDontCares() const override { return true; }
    void SavePng();
    void SaveSvg();

    QRadioButton* rbDnf;
    QRadioButton* rbCnf;
    QPushButton* btnSavePng;
    QPushButton* btnSaveSvg;
    QLabel* lblNote;
    QScrollArea* Scroll;
    TKarnaughMap* Map;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Redraw();
    // The map's cells as large as the tab allows, from 24 to 96 px.
    void FitMap();

    TAnalysedFunctionPtr FFunction;
};

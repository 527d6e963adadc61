// Under a minimal form's panel of «Формы»: every minimal (or, as chosen,
// every тупиковая) DNF or CNF of the function, their number and the first
// thousand, with Copy. The core's enumerator runs in the background under the
// window's time limit, with progress and Cancel.
#pragma once

#include "analysis/FormWriter.h"
#include "minimise/Minimizer.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class TTruthTable;
struct TFormListState;

class TFormList : public QWidget {
public:
    // kind: Dnf or Cnf; notation: the window's, for Copy.
    TFormList(TFormKind kind, std::function<TNotation()> notation, int timeLimitSeconds, QWidget* parent);
    ~TFormList() override;

    // The list of table's forms; minimum: its minimal form as the panel's
    // search found it (the list of minimal forms is made only when it is proven);
    // dontCare: the function's undefined rows (empty when it has none).
    void Start(std::shared_ptr<const TTruthTable> table, const TMinimalForm& minimum,
               std::vector<std::uint64_t> dontCare = {});
    // No list: the note says why (waiting for the minimal form, or none to be had).
    void SetUnavailable(const QString& note);
    // Ends a running list with nothing shown: the function changed or the window went.
    void Stop();
    bool IsRunning() const { return bool(FState); }

    // The forms listed, one a line as kestravin-cli writes them, in the window's notation.
    void Copy();
    bool IsCopying() const { return FCopying; }

    QComboBox* cbKind;  // 0 the minimal forms, 1 the тупиковые
    QLabel* lblCount;
    QLabel* lblNote;
    QProgressBar* Progress;
    QPushButton* btnCancel;
    QPushButton* btnCopy;
    QPlainTextEdit* Text;

    // As kestravin-cli's --max-forms by default.
    static constexpr std::size_t MaxForms = 1000;

private:
    void Run();
    void ShowProgress();
    QString Noun(bool minimal) const;

    TFormKind FKind;
    std::function<TNotation()> FNotation;
    int FTimeLimit;
    std::shared_ptr<const TTruthTable> FTable;
    std::optional<TMinimalForm> FMinimum;
    std::vector<std::uint64_t> FDontCare;
    // The running list's; replaced (the old one told to stop) by the next.
    std::shared_ptr<TFormListState> FState;
    // What Copy writes: the forms shown, in any notation; empty without a list.
    std::function<void(TNotation, class TByteSink&)> FWriter;
    unsigned FGeneration = 0;
    bool FCopying = false;
    QTimer* FTimer;
};

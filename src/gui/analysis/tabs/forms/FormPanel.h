// One form of the «Формы» tab: its name and number of terms, its first
// thousand terms in the textbook's notation, and Copy and Save of the whole form, streamed
// off the GUI thread.
#pragma once

#include "analysis/FormWriter.h"

#include <QGroupBox>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QPlainTextEdit;
class TByteSink;

class TFormPanel : public QGroupBox {
public:
    // Streams the whole form in a notation; may raise out of sink.Write.
    using TWriter = std::function<void(TNotation, TByteSink&)>;

    // termWord: what its terms are called, as in «конъюнкций: 4».
    TFormPanel(const QString& title, TFormKind kind, const QString& termWord, std::function<TNotation()> notation,
               QWidget* parent);
    ~TFormPanel() override;

    // The form from now on: terms of them (atLeast: no fewer than that), the
    // first few shown once written.
    void SetForm(TWriter writer, std::uint64_t terms, const QString& note = QString(), bool atLeast = false);
    // After SetForm of a constant's form: the title names the constant
    // instead of its number of terms.
    void ShowConstant(bool value);
    // No form: the note says why; Copy and Save are off.
    void SetUnavailable(const QString& note);
    // Waiting for a background search: a progress bar and, when cancel is
    // given, a Cancel button that runs it.
    void SetSearching(const QString& note, std::function<void()> cancel);
    void SetProgress(int permille, const QString& note);

    // The whole form, in the chosen notation: to the clipboard, or to a file.
    void Copy();
    void Save();
    void SaveTo(const QString& path);

    bool IsBusy() const { return FJobs > 0; }

    // A widget of the panel's own below its form (the list of every minimal form).
    void AddSection(QWidget* section);

    QLabel* lblTitle;
    QLabel* lblNote;
    QLabel* lblStatus;  // of the last Save
    QPlainTextEdit* Text;
    QProgressBar* Progress;
    QPushButton* btnCancel;
    QPushButton* btnCopy;
    QPushButton* btnSave;

    // Copy refuses a form longer than this (UTF-8 bytes): Save has no such bound.
    static constexpr std::uint64_t MaxClipboardBytes = std::uint64_t{64} << 20;

private:
    // The panel between searches: the note under the title, no progress, Copy and Save as given.
    void ShowSettled(const QString& note, bool canCopy);
    void Started();
    void Ended();

    QString FTitle;
    TFormKind FKind;
    QString FTermWord;
    std::function<TNotation()> FNotation;
    TWriter FWriter;
    std::uint64_t FTerms = 0;
    unsigned FGeneration = 0;
    int FJobs = 0;
    std::function<void()> FCancel;
    // Set when the panel goes or a save is cancelled: a running job stops at its next write.
    std::shared_ptr<std::atomic<bool>> FStop;
};

// Turns every letter of a line edit into its capital, typed or pasted.
#pragma once

#include <QValidator>

class TUpperCaseValidator : public QValidator {
public:
    explicit TUpperCaseValidator(QObject* parent);

    // Character by character (simple case mapping), so no character becomes
    // two (ß stays ß rather than turning into the variables SS) and the
    // cursor keeps its place.
    static QString Capitals(const QString& text);

    State validate(QString& input, int& pos) const override;

    // Inactive, it leaves the text as typed (the textbook notation's names
    // keep their case); it never rewrites what is already there.
    void SetActive(bool active) { FActive = active; }
    bool Active() const { return FActive; }

private:
    bool FActive = true;
};

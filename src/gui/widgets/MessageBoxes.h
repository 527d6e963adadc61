// The program's message boxes: application-modal, captioned by the caller
// (always the application's title here), one OK button but for the question.
#pragma once

class QString;

// Error icon. Returns when the box has been closed.
void ShowErrorBox(const QString& Text, const QString& Caption);

// Information icon; the one informational message of the program, Check's verdict.
void ShowInformationBox(const QString& Text, const QString& Caption);

// A question with the buttons Да and Нет; returns whether Да was chosen.
bool ShowQuestionBox(const QString& Text, const QString& Caption);

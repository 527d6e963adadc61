// The program's message boxes: application-modal, one OK button, captioned
// by the caller (always the application's title here).
#pragma once

class QString;

// Error icon. Returns when the box has been closed.
void ShowErrorBox(const QString& Text, const QString& Caption);

// Information icon; the one informational message of the program, Check's verdict.
void ShowInformationBox(const QString& Text, const QString& Caption);

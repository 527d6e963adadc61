/*
 * Shows application-modal message boxes over the active window. The error and information boxes
 * share one helper with a single OK button. The question box builds its own box, relabels Yes and
 * No as Да and Нет, and reports whether Yes was chosen.
 */
#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text, const QString& caption)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void ShowErrorBox(const QString& Text, const QString& Caption)
{
    ShowBox(QMessageBox::Critical, Text, Caption);
}

void ShowInformationBox(const QString& Text, const QString& Caption)
{
    ShowBox(QMessageBox::Information, Text, Caption);
}

bool ShowQuestionBox(const QString& Text, const QString& Caption)
{
    QMessageBox box(QMessageBox::Question, Caption, Text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    // Yes is the default button, so Enter answers Да.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

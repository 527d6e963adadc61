#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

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

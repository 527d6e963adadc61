// The About window: the header picture, the copyright notice that doubles as a
// mail link, and the version. One instance per showing.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QUrl;
class TBevel;
class TClickLabel;

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    // How the mail link is opened; the desktop's URL handler unless replaced.
    // Returns whether it worked, which the window ignores.
    using TUrlOpener = std::function<bool(const QUrl&)>;
    static TUrlOpener UrlOpener;

    QLabel* ImagHeader;
    TBevel* Bevel1;
    TClickLabel* Label1;
    QLabel* Label2;
    QPushButton* Button1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void Label1Click();
};

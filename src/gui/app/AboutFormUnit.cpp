#include "app/AboutFormUnit.h"

#include "widgets/Bevel.h"
#include "widgets/ClickLabel.h"
#include "app/KestravinBuild.h"

#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

const QColor TextColour(72, 116, 168);
// A bitmap resource as Windows stores one: the DIB without a file header.
const char* const HeadImageResource = ":/images/head_image.bmp";

QFont ArialFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    return font;
}

}  // namespace

TAboutForm::TUrlOpener TAboutForm::UrlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(280, 116);
    setFont(ArialFont());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, TextColour);
    colours.setColor(QPalette::ButtonText, TextColour);
    setPalette(colours);
    setAutoFillBackground(true);

    ImagHeader = new QLabel(this);
    ImagHeader->setObjectName(QStringLiteral("ImagHeader"));
    ImagHeader->move(0, 0);

    Bevel1 = new TBevel(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(4, 51, 272, 10);

    Label1 = new TClickLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QString::fromUtf8(KestravinBuild::Copyright));
    QFont underlined = ArialFont();
    underlined.setUnderline(true);
    Label1->setFont(underlined);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setToolTip(QString::fromUtf8(KestravinBuild::ContactAddress));
    Label1->move(2, 72);
    Label1->adjustSize();
    connect(Label1, &TClickLabel::clicked, this, &TAboutForm::Label1Click);

    Label2 = new QLabel(QStringLiteral("Версия 1.1"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(2, 96);
    Label2->adjustSize();

    Button1 = new QPushButton(QStringLiteral("&Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPixelSize(11);
    Button1->setFont(buttonFont);
    Button1->setGeometry(202, 89, 75, 24);
    Button1->setDefault(true);
    Button1->setFocus();
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    FormCreate();
}

void TAboutForm::FormCreate()
{
    QFile resource(QString::fromLatin1(HeadImageResource));
    QImage picture;
    if (resource.open(QIODevice::ReadOnly)) picture.loadFromData(resource.readAll(), "DIB");
    ImagHeader->setPixmap(QPixmap::fromImage(picture));
    ImagHeader->resize(picture.size());
}

void TAboutForm::Label1Click()
{
    UrlOpener(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(KestravinBuild::ContactAddress)));
}

void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Escape leaves the window open.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAboutForm::showEvent(QShowEvent* event)
{
    if (const QScreen* desktop = screen()) {
        QRect placed = frameGeometry();
        placed.moveCenter(desktop->availableGeometry().center());
        move(placed.topLeft());
    }
    QDialog::showEvent(event);
}

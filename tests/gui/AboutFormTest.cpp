// The About window: layout and settings, picture, keys, hint, mail link, and a
// fresh window for every click on the main window's About button.
#include "app/AboutFormUnit.h"
#include "widgets/Bevel.h"
#include "widgets/ClickLabel.h"
#include "app/KestravinApplication.h"
#include "app/KestravinBuild.h"
#include "main/frmKestravinMain.h"

#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

#include "WhenModal.h"

#include <functional>
#include <vector>

namespace {

const QColor SteelBlue(72, 116, 168);

// Replaces the URL opener for one test and records what it is asked to open.
class TRecordingOpener {
public:
    explicit TRecordingOpener(bool result) : FSaved(TAboutForm::UrlOpener)
    {
        TAboutForm::UrlOpener = [this, result](const QUrl& url) {
            Opened.push_back(url);
            return result;
        };
    }
    ~TRecordingOpener() { TAboutForm::UrlOpener = FSaved; }
    std::vector<QUrl> Opened;

private:
    TAboutForm::TUrlOpener FSaved;
};

quint32 Le32(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

quint16 Le16(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

}  // namespace

class TAboutFormTest : public QObject {
    Q_OBJECT

private slots:
    void windowSettings();
    void controlsInOrderAndPlace();
    void onlyTheButtonTakesFocus();
    void headerPicture();
    void headImageResourceIsTheBitmapAsStored();
    void paintedWindow();
    void centredOnTheDesktop();
    void keys_data();
    void keys();
    void closeBoxCloses();
    void copyrightHint();
    void mailLink_data();
    void mailLink();
    void clicksElsewhereDoNothing();
    void aboutButtonShowsAFreshWindowEachTime();
};

void TAboutFormTest::windowSettings()
{
    TAboutForm form;
    QCOMPARE(form.objectName(), QStringLiteral("AboutForm"));
    QCOMPARE(form.windowTitle(), QStringLiteral("О программе"));
    QCOMPARE(form.minimumSize(), QSize(280, 116));
    QCOMPARE(form.maximumSize(), QSize(280, 116));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(form.palette().color(QPalette::WindowText), SteelBlue);
    QCOMPARE(form.font().family(), QStringLiteral("Arial"));
    QCOMPARE(form.font().pixelSize(), 15);
}

void TAboutFormTest::controlsInOrderAndPlace()
{
    TAboutForm form;
    QList<QWidget*> controls = form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QStringList names;
    for (QWidget* control : controls) names << control->objectName();
    QCOMPARE(names, (QStringList{"ImagHeader", "Bevel1", "Label1", "Label2", "Button1"}));

    QCOMPARE(form.ImagHeader->geometry(), QRect(0, 0, 200, 60));
    QCOMPARE(form.Bevel1->geometry(), QRect(4, 51, 272, 10));
    QCOMPARE(form.Label1->pos(), QPoint(2, 72));
    QCOMPARE(form.Label2->pos(), QPoint(2, 96));
    QCOMPARE(form.Button1->geometry(), QRect(202, 89, 75, 24));

    QCOMPARE(form.Label1->text(), QString::fromUtf8(KestravinBuild::Copyright));
    QVERIFY(form.Label1->font().underline());
    QCOMPARE(form.Label1->font().pixelSize(), 15);
    QCOMPARE(form.Label1->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(form.Label1->toolTip(), QString::fromUtf8(KestravinBuild::ContactAddress));
    QVERIFY(!form.Label1->autoFillBackground());
    QCOMPARE(form.Label1->size(), form.Label1->sizeHint());

    QCOMPARE(form.Label2->text(), QStringLiteral("Версия 1.1"));
    QVERIFY(!form.Label2->font().underline());
    QVERIFY(form.Label2->toolTip().isEmpty());
    QVERIFY(!form.Label2->autoFillBackground());
    QCOMPARE(form.Label2->size(), form.Label2->sizeHint());

    QCOMPARE(form.Button1->text(), QStringLiteral("&Закрыть"));
    QVERIFY(form.Button1->isDefault());
    QCOMPARE(form.Button1->font().pixelSize(), 11);
    QCOMPARE(form.Button1->palette().color(QPalette::ButtonText), SteelBlue);
}

void TAboutFormTest::onlyTheButtonTakesFocus()
{
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control != form.Button1) QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    }
    QTest::keyClick(&form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
}

void TAboutFormTest::headerPicture()
{
    TAboutForm form;
    const QPixmap picture = form.ImagHeader->pixmap();
    QCOMPARE(picture.size(), QSize(200, 60));
    const QImage image = picture.toImage();
    // Black ground at the corners, and letters close to the window's text colour.
    for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 59), QPoint(199, 59)})
        QCOMPARE(image.pixelColor(corner), QColor(Qt::black));
    int steelBlue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - SteelBlue.red()) < 24 && qAbs(c.green() - SteelBlue.green()) < 24 &&
                qAbs(c.blue() - SteelBlue.blue()) < 24)
                ++steelBlue;
        }
    QVERIFY2(steelBlue > 300, qPrintable(QString::number(steelBlue)));
}

void TAboutFormTest::headImageResourceIsTheBitmapAsStored()
{
    QFile resource(QStringLiteral(":/images/head_image.bmp"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray dib = resource.readAll();
    QCOMPARE(dib.size(), 13064);
    QCOMPARE(Le32(dib, 0), 40u);                     // header size
    QCOMPARE(static_cast<qint32>(Le32(dib, 4)), 200);
    QCOMPARE(static_cast<qint32>(Le32(dib, 8)), 60);  // positive: rows bottom-up
    QCOMPARE(Le16(dib, 14), quint16(8));             // bits per pixel
    QCOMPARE(Le32(dib, 16), 0u);                     // uncompressed
    QVERIFY(Le32(dib, 32) == 0 || Le32(dib, 32) == 256);
    // The bottom row is stored first: the picture's last row is black, its
    // middle rows are not.
    const int pixels = 40 + 1024;
    const auto colourOf = [&](int index) {
        const int entry = 40 + 4 * static_cast<unsigned char>(dib[index]);
        return qRgb(static_cast<unsigned char>(dib[entry + 2]), static_cast<unsigned char>(dib[entry + 1]),
                    static_cast<unsigned char>(dib[entry]));
    };
    for (int x = 0; x < 200; ++x) QCOMPARE(colourOf(pixels + x), qRgb(0, 0, 0));
    bool lettersInTheMiddle = false;
    for (int x = 0; x < 200 && !lettersInTheMiddle; ++x)
        lettersInTheMiddle = colourOf(pixels + 30 * 200 + x) != qRgb(0, 0, 0);
    QVERIFY(lettersInTheMiddle);
}

void TAboutFormTest::paintedWindow()
{
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage shot = form.grab().toImage().scaled(280, 116);
    // The bevel's two lines run over the picture's last row and the row below it.
    const QColor shadow = form.palette().color(QPalette::Dark);
    const QColor light = form.palette().color(QPalette::Light);
    for (int x : {4, 100, 250, 275}) {
        QCOMPARE(shot.pixel(x, 59), shadow.rgb());
        QCOMPARE(shot.pixel(x, 60), light.rgb());
    }
    QCOMPARE(shot.pixel(3, 59), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(276, 60), qRgb(0, 0, 0));
    // Black ground right of the picture and behind the transparent labels.
    QCOMPARE(shot.pixel(240, 20), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(form.Label2->geometry().right(), form.Label2->geometry().top()), qRgb(0, 0, 0));
}

void TAboutFormTest::centredOnTheDesktop()
{
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPoint centre = form.screen()->availableGeometry().center();
    const QPoint formCentre = form.frameGeometry().center();
    QVERIFY2((formCentre - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2 vs %3,%4").arg(formCentre.x()).arg(formCentre.y()).arg(centre.x()).arg(centre.y())));
}

void TAboutFormTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    const int ze = 0x0417;  // З
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r" << int(Qt::KeypadModifier) << true;
    QTest::newRow("Alt+З") << ze << "з" << int(Qt::AltModifier) << true;
    QTest::newRow("Space on the focused button") << int(Qt::Key_Space) << " " << int(Qt::NoModifier) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << int(Qt::NoModifier) << false;
    QTest::newRow("Shift+Escape") << int(Qt::Key_Escape) << "\x1b" << int(Qt::ShiftModifier) << false;
    QTest::newRow("З without Alt") << ze << "з" << int(Qt::NoModifier) << false;
}

void TAboutFormTest::keys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    // A mnemonic presses the button for a moment before it clicks.
    if (closes) {
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
    } else {
        QTest::qWait(300);
        QVERIFY(form.isVisible());
    }
}

void TAboutFormTest::closeBoxCloses()
{
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.close());
    QVERIFY(!form.isVisible());
}

void TAboutFormTest::copyrightHint()
{
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto hover = [](QWidget* widget) {
        const QPoint inside = widget->rect().center();
        QHelpEvent event(QEvent::ToolTip, inside, widget->mapToGlobal(inside));
        QApplication::sendEvent(widget, &event);
    };
    hover(form.Label1);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString::fromUtf8(KestravinBuild::ContactAddress));
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    hover(form.Label2);
    QTest::qWait(100);
    QVERIFY(!QToolTip::isVisible());
}

void TAboutFormTest::mailLink_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("a mail program answers") << true;
    QTest::newRow("no mail program") << false;
}

void TAboutFormTest::mailLink()
{
    QFETCH(bool, opened);
    TRecordingOpener opener(opened);
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QWidgetList before = QApplication::topLevelWidgets();
    QTest::mouseClick(form.Label1, Qt::LeftButton);
    QCOMPARE(opener.Opened.size(), size_t(1));
    QCOMPARE(opener.Opened.front().toString(), QStringLiteral("mailto:") + QString::fromUtf8(KestravinBuild::ContactAddress));
    QCOMPARE(opener.Opened.front().scheme(), QStringLiteral("mailto"));
    QVERIFY(opener.Opened.front().query().isEmpty());
    // The window stays open and nothing else appears, whatever the opener said.
    QTest::qWait(50);
    QVERIFY(form.isVisible());
    QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
    QVERIFY(QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == &form);
}

void TAboutFormTest::clicksElsewhereDoNothing()
{
    TRecordingOpener opener(true);
    TAboutForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.ImagHeader, Qt::LeftButton);
    QTest::mouseClick(form.Label2, Qt::LeftButton);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(150, 100));
    // A press on the label that is released elsewhere is no click.
    QTest::mousePress(form.Label1, Qt::LeftButton);
    QTest::mouseRelease(form.Label1, Qt::LeftButton, {}, QPoint(-5, -5));
    QVERIFY(opener.Opened.empty());
    QVERIFY(form.isVisible());
}

void TAboutFormTest::aboutButtonShowsAFreshWindowEachTime()
{
    TfrmMain frmMain;
    frmMain.show();
    QVERIFY(QTest::qWaitForWindowActive(&frmMain));
    std::vector<QPointer<TAboutForm>> shown;
    for (int showing = 0; showing < 2; ++showing) {
        QSize picture;
        bool earlierAlive = false;
        WhenModal([&](QWidget* modal) {
            auto* form = qobject_cast<TAboutForm*>(modal);
            for (const QPointer<TAboutForm>& earlier : shown) earlierAlive |= !earlier.isNull();
            if (form) picture = form->ImagHeader->pixmap().size();
            shown.emplace_back(form);
            QTest::keyClick(modal, Qt::Key_Return);
        });
        QTest::mouseClick(frmMain.btnAbout, Qt::LeftButton);
        QCOMPARE(shown.size(), size_t(showing + 1));
        QVERIFY(!earlierAlive);
        QCOMPARE(picture, QSize(200, 60));
        QVERIFY(shown.back().isNull());  // destroyed as soon as it closed
    }
}

int main(int argc, char** argv)
{
    TKestravinApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestravin"));
    TAboutFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AboutFormTest.moc"

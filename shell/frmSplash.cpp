/*
 * Shows a small borderless window with a logo, a card back and a version line until something
 * unloads it. The constructor only builds and places the widgets; Form_Load fills them from the
 * picture holders frmStorePics and frmPic and from the version constants. Keys reach the window
 * itself, while mouse releases are caught by an event filter on Frame1, and both end in the same
 * Unload call.
 */
#include "shell/frmSplash.h"

#include "game/frmPic.h"
#include "game/frmStorePics.h"
#include "game/modUtil.h"
#include "game/modVersion.h"
#include "platform/Color.h"
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

QRect Twips(int left, int top, int width, int height)
{
    return {TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), TwipsToPxY(height)};
}

QFont Arial(double points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

QString SplashVersionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

FrmSplash::FrmSplash() : Form(QStringLiteral("frmSplash"))
{
    // No caption, not in the task bar: the window's own dialog border is drawn
    // by the frame inside it.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The size has to be fixed before the window is centred at the end of the constructor, which
    // works from rect().
    setFixedSize(TwipsToPxX(4800), TwipsToPxY(3075));

    Frame1 = new QGroupBox(QStringLiteral("loading..."), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Twips(120, 165, 4515, 2745));
    Frame1->setFont(Arial(8.25));
    Frame1->setAutoFillBackground(true);
    QPalette framePal = Frame1->palette();
    framePal.setColor(QPalette::Window, ColorFromBgr(0x00C0FFFF));
    framePal.setColor(QPalette::WindowText, Qt::black);
    Frame1->setPalette(framePal);
    // Frame1 is a plain QGroupBox, so its mouse events reach this class only through eventFilter.
    Frame1->installEventFilter(this);

    imgLogo = new ImageBox(Frame1, QStringLiteral("imgLogo"));
    imgLogo->SetStretch(true);
    imgLogo->setGeometry(Twips(210, 405, 2955, 1455));
    FilePic = new PictureBox(Frame1, QStringLiteral("FilePic"));
    FilePic->setGeometry(Twips(3195, 330, 1125, 1515));
    FilePic->SetBackColor(0x000000);

    // Right-aligned under the card back.
    lblVersion = new QLabel(Frame1);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(Arial(12));
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVersion->setGeometry(Twips(120, 2085, 4200, 400));

    // A click anywhere on the frame closes the window, also over its pictures.
    for (QWidget* child : {static_cast<QWidget*>(imgLogo), static_cast<QWidget*>(FilePic),
                           static_cast<QWidget*>(lblVersion)})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void FrmSplash::Form_Load()
{
    imgLogo->SetPicture(frmStorePics->imgLogoSm->Picture());
    // The back drawn over the default deck colour, centred in its box.
    const QPixmap back = frmPic->FilePic(4)->Picture();
    // Half the difference of the sizes goes on each side: a back 71 wide in a box of 75 starts at
    // x = 2. A back larger than the box gets a negative offset and overhangs evenly.
    FilePic->PaintPicture(back, (FilePic->width() - back.width()) / 2, (FilePic->height() - back.height()) / 2,
                          back.width(), back.height(), 0, 0);
    lblVersion->setText(SplashVersionText());
}

void FrmSplash::keyPressEvent(QKeyEvent*)
{
    RunHandler([this] { Unload(); });
}

bool FrmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the handling of the release here; other events, the press among them, go
    // on to the base class.
    if (watched == Frame1 && event->type() == QEvent::MouseButtonRelease) {
        RunHandler([this] { Unload(); });
        return true;
    }
    return Form::eventFilter(watched, event);
}

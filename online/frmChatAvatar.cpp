// The opponent's avatar on the chat window, the slap, and the sounds and
// pictures the player brings into the user's folders.

#include "online/frmChat.h"

#include "game/frmPic.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "online/ChatText.h"
#include "online/modFrame.h"
#include "online/modNETChat.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Sound.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int errCancel = 32755;
constexpr int errPathFileAccess = 75;

void ShowImportProblem(const RuntimeError& e)
{
    if (e.Number() == errCancel)
        return;
    MsgBox(QStringLiteral("Here's the problem:") + kCrLf + QStringLiteral("Error ") + Str(e.Number()) + kCrLf +
               QStringLiteral(": ") + e.Description(),
           vbExclamation);
}

// Copies a file into a folder of the user's, in place of a file of that
// name; the old file stays whole until the copy is complete.
void CopyInto(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        throw RuntimeError(errPathFileAccess, QStringLiteral("Path/File access error"));
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly) || target.write(source.readAll()) != source.size() || !target.commit())
        throw RuntimeError(errPathFileAccess, QStringLiteral("Path/File access error"));
}

bool SamePath(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

} // namespace

void FrmChat::AvatarSlap()
{
    imgSlap->show();
    imgSlap->raise();
    PlaySoundFile(gUserPath + QStringLiteral("Sounds/slap.wav"));
}

void FrmChat::imgSlap_Click()
{
    imgSlap->setVisible(imgSlap->isHidden());
    if (imgSlap->isHidden())
        PlaySoundFile(gDataPath + QStringLiteral("~118.tmp"));
}

void FrmChat::ImgAvatar_MouseUp(int Button, int Shift)
{
    if (Button == 2) {
        Add_Avatars();
    } else if (Shift == 2) {
        gOpponentAvatar = QStringLiteral("avatar.jpg");
        ScaleAvatar(gOpponentAvatar);
    } else {
        AvatarSlap();
    }
}

void FrmChat::ScaleAvatar(const QString& whichAvatar)
{
    // The box: 110 pixels square on a small screen, else from the transcript's
    // right edge to the window's.
    QRectF place = ControlTwips(*ImgAvatar);
    int sidePx = 110;
    if (gScreenWidthTw > 12000) {
        const QRectF text = ControlTwips(*Text1);
        const int leftPx = qRound(TwipsToPixelsX(text.x() + text.width()) + 4);
        sidePx = qRound(TwipsToPixelsX(FormTwips(*this).width())) - leftPx;
        place.moveLeft(PixelsToTwipsX(leftPx));
    }
    const QSize box(qRound(PixelsToTwipsX(sidePx)), qRound(PixelsToTwipsY(sidePx)));

    // The picture's natural size; one that cannot be read measures as nothing.
    const QString path = gUserPath + QStringLiteral("Avatars/") + whichAvatar;
    QPixmap picture;
    if (IsPlainFileName(whichAvatar)) {
        try {
            picture = QPixmap::fromImage(LoadPicture(path));
        } catch (const RuntimeError&) {
            picture = QPixmap();
        }
    }
    QSize natural = picture.size();
    if (frmPic.IsLoaded()) {
        PictureBox* measure = frmPic->picAvatar;
        measure->SetPicture(picture);
        natural = measure->Picture().size();
        measure->SetPicture(QPixmap());
    }

    const QSize fitted = FitAvatar(box, natural, place.size().toSize());
    place.setSize(fitted);
    SetControlTwips(*ImgAvatar, place);
    if (!picture.isNull())
        ImgAvatar->SetPicture(picture);
    QRectF slap = ControlTwips(*imgSlap);
    slap.moveTop(place.y() + place.height() - slap.height() + slap.height() / 3);
    SetControlTwips(*imgSlap, slap);
}

void FrmChat::Add_Sounds()
{
    QPointer<FrmChat> self(this);
    KeepAlive hold(this);
    try {
        const QString chosen =
            ShowOpen(QStringLiteral("Import Wav Sound"), QStringLiteral("Sounds (*.wav)|*.wav"), gDocsPath);
        if (chosen.isEmpty() || IsUnloaded())
            return;
        // A sound picked anywhere, the documents folder too, is brought into
        // the user's sounds; one picked from there already stays as it is.
        const QString target = gUserPath + QStringLiteral("Sounds/") + QFileInfo(chosen).fileName();
        if (!SamePath(chosen, target))
            CopyInto(chosen, target);
        GetSoundList();
    } catch (const RuntimeError& e) {
        ShowImportProblem(e);
    }
}

void FrmChat::Add_Avatars()
{
    KeepAlive hold(this);
    try {
        const QString folder = gUserPath + QStringLiteral("Avatars/");
        const QString chosen = ShowOpen(QStringLiteral("Change/Import Avatar Pic"),
                                        QStringLiteral("Pictures (*.jpg;*.gif;*.bmp)|*.jpg;*.gif;*.bmp"), folder);
        if (IsUnloaded())
            return;
        if (!chosen.isEmpty()) {
            const QString name = QFileInfo(chosen).fileName();
            if (!SamePath(QFileInfo(chosen).absolutePath(), folder))
                CopyInto(chosen, folder + name);
            gOpponentAvatar = name;
        }
        if (gOpponentAvatar.isEmpty())
            return;
        ScaleAvatar(gOpponentAvatar);
        StoreOpponentAvatar(gOpponentAvatar);
    } catch (const RuntimeError& e) {
        ShowImportProblem(e);
    }
}

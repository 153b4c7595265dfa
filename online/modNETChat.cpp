/*
 * Turns one received chat line into what the player sees and hears. GetChatLine cuts the line out
 * of the inbox, hands it with a small context (online or not, role, whether an opponent has
 * joined, which icons and sounds exist) to ReadChatLine, and then carries out the returned
 * outcome. Links, hidden lines and slaps end early. Other lines go on through picture, sound,
 * transcript and message, and may finish by closing the connection. StoreOpponentAvatar works on
 * the shared gNetRecord, which the records module reads and writes.
 */
#include "online/modNETChat.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "online/ChatText.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "platform/RuntimeError.h"
#include "platform/Sound.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A plain name is looked up literally in one of the user's folders.
bool InUserFolder(const QString& folder, const QString& name)
{
    return IsPlainFileName(name) && QFileInfo(gUserPath + folder + name).isFile();
}

void PlayNotice(const QString& file) { PlaySoundFile(gDataPath + file); }

// The opponent record keeps this many characters of the avatar's name.
constexpr int kNetAvatarLength = 50;

} // namespace

void GetChatLine(QString& line, int /*socket*/)
{
    const qsizetype lf = line.indexOf(QLatin1Char('\n'));
    if (lf < 0)
        return;
    const QString received = line.left(lf);
    // The element is emptied before any box or sound, so a nested call on it finds no LF and
    // returns. A line that proves not to be chat is used up as well.
    line.clear();

    FrmVorano* w = frmVorano.IsLoaded() ? frmVorano.get() : nullptr;
    if (w != nullptr)
        w->imgIcon->hide();

    ChatContext context;
    context.online = gNetGame != kNetOffline;
    context.role = gNetRole;
    context.joined = !gOpponentVersion.isEmpty();
    context.iconExists = [](const QString& name) { return InUserFolder(QStringLiteral("Icons/"), name); };
    context.soundExists = [](const QString& name) { return InUserFolder(QStringLiteral("Sounds/"), name); };
    const ChatOutcome out = ReadChatLine(received, context);
    if (out.kind == ChatOutcome::NotChat)
        return;

    gChatSender = out.sender;
    if (!context.online) {
        if (w != nullptr)
            w->lblTurn->setText(out.offlineTurn);
        PlayNotice(QStringLiteral("~108.tmp"));
    }

    switch (out.kind) {
    case ChatOutcome::Link:
        if (MsgBox(QStringLiteral("Your opponent sent you a web address:") + kCrLf + kCrLf + out.link + kCrLf + kCrLf +
                       QStringLiteral("Do you want to open it in your browser?"),
                   vbYesNo + vbQuestion) == vbYes)
            OpenInBrowser(out.link);
        return;
    case ChatOutcome::Hidden:
        return;
    case ChatOutcome::Slap:
        if (frmChat.IsLoaded())
            frmChat->AvatarSlap();
        if (frmVorano.IsLoaded())
            frmVorano->lblMessage->setText(out.message);
        return;
    default:
        break;
    }

    // A picture outcome without an icon file still sets and shows the image, with an empty
    // picture.
    if (out.picture && w != nullptr) {
        // A picture that cannot be read leaves the image empty.
        QPixmap picture;
        if (!out.iconFile.isEmpty()) {
            try {
                picture = QPixmap::fromImage(LoadPicture(gUserPath + QStringLiteral("Icons/") + out.iconFile));
            } catch (const RuntimeError&) {
                picture = QPixmap();
            }
        }
        w->imgIcon->SetPicture(picture);
        w->imgIcon->show();
    }
    if (!out.soundFile.isEmpty())
        PlaySoundFile(gUserPath + QStringLiteral("Sounds/") + out.soundFile);
    if (frmChat.IsLoaded())
        AppendChatLog(kCrLf + out.transcriptLine);
    // A notice has its own sound and also goes to the status message. An ordinary line gets the
    // standard sound only when it brought no sound file of its own.
    if (out.notice) {
        PlayNotice(QStringLiteral("~108.tmp"));
        if (w != nullptr)
            w->ShowStatusMsg(out.text);
    } else if (out.soundFile.isEmpty()) {
        PlayNotice(QStringLiteral("~110.tmp"));
    }
    if (frmVorano.IsLoaded())
        frmVorano->lblMessage->setText(out.text);

    // A refusal ends here, before the quit step, so NetConnectionLost is not called and no game is
    // offered for saving.
    if (out.busyRefusal) {
        MsgBox(QStringLiteral("You cannot join this game. The host is playing someone else."), vbCritical,
               QStringLiteral("Impossible"));
        if (frmChat.IsLoaded())
            frmChat->NetCleanUp();
        gNetCode = 0;
        return;
    }
    if (out.quit) {
        Pause(0.02F);
        NetConnectionLost();
    }
}

void StoreOpponentAvatar(const QString& avatar)
{
    // The shared record changes even while no opponent's record is open; only the write to the
    // file depends on gNetRecordNo.
    gNetRecord.Avatar = avatar.left(kNetAvatarLength);
    if (gNetRecordNo != 0)
        PutNetRecord(gNetRecordNo);
}

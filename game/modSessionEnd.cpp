#include "game/modSessionEnd.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "game/modUtil.h"
#include "platform/DesktopSession.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdlib>

namespace {

// How long an end may take before the program stores what it can and exits
// regardless: a close cuts every wait short, so it takes far less.
constexpr int kEndGraceMs = 10000;

// The program's state allows storing: start-up is over and the record files are open.
bool ReadyToStore()
{
    return QCoreApplication::instance() != nullptr && frmVorano.IsLoaded() && frmVorano->StartedUp() &&
           IsChannelOpen(kPlayersChannel);
}

// Stores for the next start; nobody may be there to see a box, so a failure
// is told on the standard error.
void StoreQuietly(bool withGeometry)
{
    try {
        frmVorano->StoreForNextStart(withGeometry, false);
    } catch (const RuntimeError& e) {
        const QString text = GameNotStoredText(e.Number(), e.Description());
        qWarning("%s", qPrintable(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    }
}

} // namespace

void EndSession()
{
    if (!frmVorano.IsLoaded())
        return;
    const bool first = !DesktopSession::Ending();
    DesktopSession::SetEnding(true);
    gClosing = -1;   // every wait ends at once
    DesktopSession::CloseOpenDialogs();
    // While the program starts, the end waits for start-up to be over.
    if (!frmVorano->StartedUp())
        return;
    if (first)
        QTimer::singleShot(kEndGraceMs, frmVorano.get(), [] {
            if (!frmVorano.IsLoaded())
                return;
            StoreWithoutWindows();
            std::_Exit(0);
        });
    // Inside this handler the close is refused and carried out as soon as no
    // handler works any more: when this one returns, or the action it
    // interrupted.
    frmVorano.Unload(vbAppWindows);
}

void StoreForSession()
{
    if (ReadyToStore())
        StoreQuietly(true);
}

void StoreWithoutWindows()
{
    if (QCoreApplication::instance() == nullptr || !frmVorano.IsLoaded())
        return;
    // The window's place is left as it was stored: there may be no display to ask.
    if (ReadyToStore())
        StoreQuietly(false);
    CloseAllChannels();
    frmVorano->RemoveSoundFiles();
}

void HookSessionEnds()
{
    DesktopSession::Actions actions;
    actions.end = [](int) { RunHandler(EndSession); };
    actions.save = StoreForSession;
    actions.quit = [] {
        // The program's own quit comes once the main window is gone.
        if (!frmVorano.IsLoaded())
            return false;
        RunHandler(EndSession);
        return true;
    };
    // Runs only because Qt's xcb platform logs a warning over a broken
    // connection before it exits (DesktopSession watches the log for it).
    actions.displayLost = [] {
        StoreWithoutWindows();
        // The windowing system ends the program with exit(1) next, whose
        // clean-up can abort on the sound and music threads still running:
        // the program ends as it would, without it.
        std::_Exit(1);
    };
    DesktopSession::Hook(std::move(actions));
}

void UnhookSessionEnds()
{
    DesktopSession::Unhook();
    DesktopSession::SetEnding(false);
}

/*
 * Builds a form that holds pictures and pop-up menus for use by other code. The constructor fills
 * the control arrays, and other code then copies pictures out of them or replaces the live back.
 * The menu handlers only leave the choice in a variable, so acting on it is up to the code that
 * reads that variable.
 */
#include "game/frmPic.h"

#include "game/frmStdSm.h"
#include "game/modGlobals.h"
#include "shell/modMusic.h"

FrmPic::FrmPic() : Form(QStringLiteral("frmPic"))
{
    setWindowTitle(QStringLiteral("Pictures"));
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowFlag(Qt::Tool);

    // Both slots start with the same picture. Slot 0 changes with the chosen back, while
    // UseBuiltInBack copies from slot 4 to restore it.
    for (int i : {0, 4}) {
        auto* holder = new ImageBox(this, QStringLiteral("FilePic"), i);
        holder->SetPicture(ProgramPicture(QStringLiteral("back0")));
        FilePic.Set(i, holder);
    }
    // The build-value and empty-slot pictures are read when first used.
    for (int n = 1; n <= 13; ++n) {
        // The index is the build value itself, so value 7 finds build_multiple_7 in slot 7 and
        // there is no slot 0.
        auto* multiple = new ImageBox(this, QStringLiteral("Image1"), n);
        multiple->SetPictureFile(ProgramPictureFile(QStringLiteral("build_multiple_%1").arg(n)));
        Image1.Set(n, multiple);
        auto* single = new ImageBox(this, QStringLiteral("Image2"), n);
        single->SetPictureFile(ProgramPictureFile(QStringLiteral("build_single_%1").arg(n)));
        Image2.Set(n, single);
    }
    ImgEmpty3 = new ImageBox(this, QStringLiteral("ImgEmpty3"));
    ImgEmpty3->SetPictureFile(ProgramPictureFile(QStringLiteral("empty_gold")));
    ImgEmpty2 = new ImageBox(this, QStringLiteral("ImgEmpty2"));
    ImgEmpty2->SetPictureFile(ProgramPictureFile(QStringLiteral("empty_steel")));
    picAvatar = new PictureBox(this, QStringLiteral("picAvatar"));

    NoiseControl = new QMenu(this);
    // These indexes are the values that end up in gSoundOff, so they cannot be renumbered without
    // changing its readers.
    const std::pair<int, const char*> noise[] = {{0, "Sound Effects On"}, {2, "Sound Effects Off"}};
    for (const auto& [index, caption] : noise) {
        QAction* entry = NoiseControl->addAction(QString::fromLatin1(caption));
        // The index is copied into the lambda, because the loop variable is gone by the time the
        // entry is chosen.
        connect(entry, &QAction::triggered, this, [this, i = index] { mnuNoise_Click(i); });
        mnuNoise.Set(index, entry);
    }

    Music = new QMenu(this);
    MusicRemove = Music->addAction(QStringLiteral("Remove Song From List"));
    // No handler is connected to this entry, so choosing it leaves gRemoveSong as it was.
    MusicCancel = Music->addAction(QStringLiteral("Cancel"));
    connect(MusicRemove, &QAction::triggered, this, &FrmPic::MusicRemove_Click);

    ToInternet = new QMenu(this);
    const std::pair<int, const char*> net[] = {{1, "Verrano by Brindlow Web Site"}, {2, "IP Address Check"}};
    for (const auto& [index, caption] : net) {
        QAction* entry = ToInternet->addAction(QString::fromLatin1(caption));
        connect(entry, &QAction::triggered, this, [this, i = index] { ToNet_Click(i); });
        ToNet.Set(index, entry);
    }
}

void FrmPic::mnuNoise_Click(int index) { gSoundOff = index; }
// Only sets a flag; the song list is not touched here.
void FrmPic::MusicRemove_Click() { gRemoveSong = -1; }
void FrmPic::ToNet_Click(int index) { iNetChoice = index; }

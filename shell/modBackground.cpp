#include "shell/modBackground.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "platform/Keys.h"
#include "platform/Picture.h"
#include "platform/RuntimeError.h"
#include "shell/frmBackground.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString kNone = QStringLiteral("None");
const QString kCurtain = QStringLiteral("curtainCard.jpg");

bool IsNone(int index) { return index == gBackgroundCount + 1; }

const QString& BackgroundFile(int index)
{
    if (index < 1 || index >= gBackgroundFiles.size())
        throw RuntimeError(errSubscript);
    return gBackgroundFiles.at(index);
}

// The plain mat colour on a target, its drawing cleared.
void ShowMat(int target)
{
    if (target == kTableTarget) {
        frmVorano->picTable->SetBackColor(gMatColor);
        frmVorano->picTable->Cls();
    } else {
        frmVorano->SetBackColor(gMatColor);
    }
}

// A background picture as read from its file. The window applies its
// backgrounds again at every change of its size, so the last two pictures
// read (the table's and the window's) are kept while their files stay as
// they were.
QPixmap BackgroundPicture(const QString& path)
{
    struct Kept {
        QString path;
        QDateTime modified;
        qint64 size = -1;
        QImage picture;
    };
    static Kept kept[2];
    static int next = 0;
    const QFileInfo file(path);
    for (const Kept& k : kept)
        if (k.path == path && k.modified == file.lastModified() && k.size == file.size() && file.exists())
            return QPixmap::fromImage(k.picture);
    const QImage picture = LoadPicture(path);
    kept[next] = {path, file.lastModified(), file.size(), picture};
    next = 1 - next;
    return QPixmap::fromImage(picture);
}

// The steps of ApplyBackground that can fail: an index outside the list, a
// picture that is missing or cannot be read.
void ShowBackground(int target, int index)
{
    if (index < 1 || index > gBackgroundCount + 1)
        throw RuntimeError(errSubscript);
    if (index <= gBackgroundCount)
        frmBackground->Image1->SetPicture(BackgroundPicture(BackgroundFolder() + BackgroundFile(index)));
    FrmVorano& main = *frmVorano;
    if (target == kTableTarget) {
        if (IsNone(index)) {
            ShowMat(kTableTarget);
            return;
        }
        gTableBackgroundName = BackgroundFile(index);
        TileBackground(main, *main.picTable);
    } else if (IsNone(index)) {
        ShowMat(kWindowTarget);
    } else {
        TileBackground(main, main);
    }
}

// The chat window shows what the main window shows.
void ShowOnChat(int index)
{
    if (IsNone(index))
        frmChat->SetBackColor(gMatColor);
    else
        TileBackground(*frmChat, *frmChat);
}

// Tiles the picture applied last over the target, or over the least size
// given when the target is smaller now.
template <class Target>
void Tile(Target& target, QSize least = QSize())
{
    const QPixmap& tile = frmBackground->Image1->Picture();
    const QSize size = tile.deviceIndependentSize().toSize();
    if (size.isEmpty())
        throw RuntimeError(errInvalidPicture);
    const QSize area = target.size().expandedTo(least);
    const TileGrid grid = TileGridFor(area.width(), area.height(), size.width(), size.height());
    target.Cls();
    target.PaintTiled(tile, QRect(0, 0, grid.columns * size.width(), grid.rows * size.height()));
    frmVorano->picTable->ZOrder(1);
}

// Why a picture could not be shown, in words for the player.
QString PictureProblem(const QString& path, const RuntimeError& e)
{
    if (e.Number() == errInvalidPicture)
        return QStringLiteral("it is not a picture that can be shown");
    return FileOpenProblem(path, false, e.Description());
}

} // namespace

QString BackgroundFolder() { return gUserPath + QStringLiteral("Backgrounds/"); }

bool IsBackgroundFile(const QString& name)
{
    const QString kind = name.right(3).toUpper();
    return kind == QStringLiteral("JPG") || kind == QStringLiteral("GIF") || kind == QStringLiteral("BMP");
}

QStringList ListBackgroundFiles(const QString& folder)
{
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (IsBackgroundFile(name))
            names << name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

int StepBackground(int index, int count, int keyCode)
{
    if (keyCode == vbKeyDown || keyCode == vbKeySpace)
        return index + 1 > count + 1 ? 1 : index + 1;
    return index - 1 <= 0 ? count + 1 : index - 1;
}

TileGrid TileGridFor(int targetWidth, int targetHeight, int tileWidth, int tileHeight)
{
    return {targetWidth / tileWidth + 1, targetHeight / tileHeight + 1};
}

void LoadBackgroundList()
{
    const QStringList names = gUserPath.isEmpty() ? QStringList() : ListBackgroundFiles(BackgroundFolder());
    gBackgroundCount = static_cast<int>(names.size());
    gBackgroundFiles = QStringList{QString()} + names;
    const QString stored = gTableBackgroundName.trimmed();
    for (int i = 1; i <= gBackgroundCount; ++i) {
        if (gBackgroundFiles.at(i) == stored)
            gTableBackground = i;
        if (gBackgroundFiles.at(i) == kCurtain)
            gCurtainBackground = i;
    }
}

void CycleBackground(int target, int& index, int keyCode)
{
    index = StepBackground(index, gBackgroundCount, keyCode);
    if (!IsNone(index)) {
        ApplyBackground(target, index);
        if (target == kWindowTarget && gNetGame != kNetOffline)
            ShowOnChat(index);
    } else if (target == kTableTarget) {
        ShowMat(kTableTarget);
    } else {
        ShowMat(kWindowTarget);
        gTableBackgroundName = kNone;
        if (gNetGame != kNetOffline)
            ShowOnChat(index);
    }
    (target == kWindowTarget ? gWindowBackground : gTableBackground) = index;
}

void ApplyBackground(int target, int& index, SkippedPicture* skipped)
{
    try {
        ShowBackground(target, index);
        return;
    } catch (const RuntimeError& e) {
        if (skipped != nullptr && index >= 1 && index <= gBackgroundCount) {
            const QString path = BackgroundFolder() + BackgroundFile(index);
            *skipped = {path, PictureProblem(path, e)};
        }
    }
    // Once with the curtain; when that cannot be shown either (it is missing
    // or damaged), the plain mat.
    LoadBackgroundList();
    index = gCurtainBackground;
    try {
        ShowBackground(target, index);
        return;
    } catch (const RuntimeError&) {
    }
    index = gBackgroundCount + 1;
    ShowBackground(target, index);
}

void TileBackground(Form& /*scaleForm*/, Form& target) { Tile(target); }
// The table is tiled as large as the normal layout has it, also while it is
// smaller (before the first layout, in the compact layout), so that it shows
// the picture whole when it grows.
void TileBackground(Form& /*scaleForm*/, PictureBox& target)
{
    Tile(target, &target == frmVorano->picTable ? QSize(kTableWidth, kTableHeight) : QSize());
}

void LoadPlayerBackgrounds()
{
    SkippedPicture skipped[2];
    gTableBackground = 0;
    LoadBackgroundList();
    if (gTableBackgroundName.trimmed() == kNone || gTableBackground == 0) {
        gTableBackground = gBackgroundCount + 1;
        ShowMat(kTableTarget);
    } else {
        ApplyBackground(kTableTarget, gTableBackground, &skipped[0]);
    }
    ApplyBackground(kWindowTarget, gWindowBackground, &skipped[1]);
    // A picture on both is told once.
    if (skipped[1].path == skipped[0].path)
        skipped[1] = {};
    for (const SkippedPicture& s : skipped)
        if (!s.path.isEmpty())
            ReportSkippedFile(QStringLiteral("The background picture"), s.path, s.problem);
}

QString TableBackgroundNameToStore()
{
    return gTableBackground >= 1 && gTableBackground <= gBackgroundCount ? BackgroundFile(gTableBackground) : kNone;
}

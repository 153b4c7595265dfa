#pragma once
// The table and window backgrounds: the pictures of the user's "Backgrounds"
// folder, stepped through in both directions with "None" (the plain mat
// colour) after the last, and tiled over the table, the main window and,
// online, the chat window.
//
// An index names element 1 .. gBackgroundCount of gBackgroundFiles, or
// gBackgroundCount + 1 for None (gTableBackground, gWindowBackground and
// gBackgroundCount live in modGlobals.h).

#include "game/modRecords.h"

#include <QString>
#include <QStringList>

class Form;
class PictureBox;

constexpr int kTableTarget = 1;
constexpr int kWindowTarget = 2;

// The picture names, element 0 empty; the folder's order (sorted by name, so
// an index stored with a player names the same picture from run to run).
inline QStringList gBackgroundFiles{QString()};
// The index of "curtainCard.jpg", the picture shown when another cannot be;
// kept from the last listing that found it, 0 before any.
inline int gCurtainBackground = 0;
// The table picture's name in the current player's record buffer: a file
// name, or "None".
inline QString& gTableBackgroundName = gPlayerRecord.TableBackground;

// The folder of the pictures.
QString BackgroundFolder();
// Whether a file of this name is listed: its last three characters are JPG,
// GIF or BMP in any letter case.
bool IsBackgroundFile(const QString& name);
// The pictures of a folder in the listing's order: by name regardless of
// letter case, then by exact name.
QStringList ListBackgroundFiles(const QString& folder);
// One step through count pictures and None: forward for the Down arrow (40)
// and Space (32), backward for any other key code.
int StepBackground(int index, int count, int keyCode);

struct TileGrid {
    int columns = 0;
    int rows = 0;
};
// The copies of a tile that cover a target: one more column and row than fit
// whole, the last ones cut off at the target's edge.
TileGrid TileGridFor(int targetWidth, int targetHeight, int tileWidth, int tileHeight);

// Lists the folder afresh; finds the stored table picture and the curtain.
void LoadBackgroundList();
// Steps target 1 (the table) or 2 (the window) to the next or previous
// picture of the list, or to None, and shows it. index is the target's own
// variable (gTableBackground or gWindowBackground).
void CycleBackground(int target, int& index, int keyCode);
// A picture of the list that could not be shown, and why.
struct SkippedPicture {
    QString path;      // empty when every picture asked for was shown
    QString problem;
};
// Shows picture index on the target. A picture that cannot be shown is
// replaced by the curtain picture, and when that cannot be shown either by
// None; index then names what is shown, and skipped (when given) the
// picture that was passed over.
void ApplyBackground(int target, int& index, SkippedPicture* skipped = nullptr);
// Tiles the picture applied last over the target, then sends the table to
// the back. The first window is the one whose scale the tile is measured in;
// every window here measures in pixels.
void TileBackground(Form& scaleForm, Form& target);
void TileBackground(Form& scaleForm, PictureBox& target);

// The backgrounds of a player who is being loaded: the table picture by the
// name stored in the record buffer (None when that picture is not in the
// folder any more), the window picture by its stored index. A picture that
// cannot be shown is told to the player, by name, and passed over.
void LoadPlayerBackgrounds();
// The table picture's name to store with the player: "None" unless the table
// shows a picture of the list.
QString TableBackgroundNameToStore();

#pragma once
// The chat window's pictures and the chat's shipped user files: the button
// glyphs, the pins, the two mouse pointers, the slap, the emoticons of the
// "Icons" folder and the default avatar of the "Avatars" folder.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace cardgen {

// A picture embedded with the window: its resource name and its drawing.
struct ChatPicture {
    QString name;   // ":/PICTURE/<name>"
    QImage image;
};
std::vector<ChatPicture> ChatWindowPictures();

// A file that ships into a user folder: the folder ("Icons", "Avatars"),
// the file name, the drawing and the file's bytes.
struct ChatFile {
    QString folder;
    QString file;
    QImage picture;
    QByteArray bytes;
};
std::vector<ChatFile> ChatUserFiles();

} // namespace cardgen

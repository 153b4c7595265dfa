#pragma once
// The program's embedded resources, kept in the Qt resource system as
// ":/<type>/<id>" (the sounds are ":/SOUND/106" ...).

#include <QByteArray>
#include <QString>
#include <optional>

std::optional<QByteArray> LoadResourceBytes(int id, const QString& type);

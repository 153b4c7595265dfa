/*
 * Reads an embedded resource whole, telling one that cannot be opened from an empty one.
 */
#include "Resources.h"

#include <QFile>

std::optional<QByteArray> LoadResourceBytes(int id, const QString& type)
{
    QFile f(QStringLiteral(":/%1/%2").arg(type).arg(id));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

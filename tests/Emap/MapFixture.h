#pragma once

#include "support/HostFixture.h"

#include <QSize>
#include <QString>

/// The library on the reference host, with helpers that lay out maps as the editor leaves them.
class MapFixture : public HostFixture
{
protected:
    MapFixture();
    ~MapFixture() override;

    /// A map with a picture of `size` and a document whose "EMAP" element holds `body`. Returns its id.
    qint64 MakeMap(const std::string& name, const QString& body = {}, qint64 parent = -1, QSize size = {800, 600},
                   const QString& rootAttributes = "opacity=\"70\"");
    /// An access controller with `doors` doors and a camera; returns the controller's id.
    qint64 AddDoors(const std::string& name, int doors);
    static QString Folder();
    static QByteArray Read(const QString& path);
    /// The ids in the store, in order.
    std::vector<qint64> StoredMaps();

    qint64 m_nextMap = 100;
};

#pragma once

#include "Common/Export.h"

#include <QString>
#include <QVector>

struct HttpServerInfo
{
    QString name;
    /// Plain here; enciphered in the file.
    QString svrurl;
};

/// The servers of the server-cluster file and which is current.
struct HttpServerClusterInfo
{
    /// An index into `servers`; -1 for none.
    int currServer = -1;
    QVector<HttpServerInfo> servers;
};

/// Appends the file's servers to `info`. True when the file was read whole and names a valid current server; false
/// also when the deployment's server-cluster key is not set or an address does not decipher under it.
AMBREL_EXPORT bool ReadHttpServerClusterInfoFromXML(const QString& path, HttpServerClusterInfo& info);
/// True when the cluster is valid, every server can be read back, and the file was saved; otherwise the file is
/// left as it was.
AMBREL_EXPORT bool WriteHttpServerClusterInfoToXml(const HttpServerClusterInfo& info, const QString& path);

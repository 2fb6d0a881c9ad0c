#pragma once

#include <QString>

class Archiver;

/// Unpacks an archive that came from outside into a folder: refuses it whole, before anything is unpacked, if an
/// entry would land outside the folder or is a link, and, if `flat`, if an entry is a folder or lies in one.
bool ExtractSafely(const Archiver& archiver, const QString& archive, const QString& folder, bool flat);
